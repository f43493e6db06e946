#include "config_file/strict_xml.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct FaultCase {
  const char* name;
  std::string document;
  size_t offset;
  const char* description;
};

// Each row: the first byte the fault is found at, and what is said about it.
TEST(StrictXmlFault, SaysWhereAndWhy) {
  const FaultCase cases[] = {
      {"BadLeadByte", "<a>x\xFFy</a>", 4, "invalid UTF-8"},
      {"Overlong", "<a>\xC0\xAF</a>", 3, "invalid UTF-8"},
      {"CutShort", "<a>\xE2\x82", 3, "invalid UTF-8"},
      {"Surrogate", "<a>\xED\xA0\x80</a>", 3, "invalid UTF-8"},
      {"ControlCharacter", "<a>ab\x01</a>", 5, "character not allowed in XML"},
      {"NonCharacter", "<a>\xEF\xBF\xBE</a>", 3, "character not allowed in XML"},
      {"ControlInName", "<a\x01/>", 2, "character not allowed in XML"},
      {"UndefinedEntity", "<a>x&nbsp;</a>", 4, "undefined entity reference"},
      {"NoDigits", "<a t=\"&#x;\"/>", 6, "malformed character reference"},
      {"NoSemicolon", "<a>&#65</a>", 3, "malformed character reference"},
      {"ReferenceToNul", "<a>&#0;</a>", 3, "reference to a character not allowed in XML"},
      {"DocumentType", "<!DOCTYPE a><a/>", 0, "document type declaration"},
      {"DocumentTypeAfterDeclaration", "<?xml version=\"1.0\"?>\n<!DOCTYPE a><a/>", 22,
       "document type declaration"},
      {"OtherMarkup", "<a><!ELEMENT a></a>", 3, "malformed markup"},
      {"OtherEncoding", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a/>", 29,
       "encoding other than UTF-8"},
      {"VersionTwo", "<?xml version=\"2.0\"?><a/>", 14, "unsupported XML version"},
      {"DeclarationWithoutVersion", "<?xml encoding=\"UTF-8\"?><a/>", 6,
       "malformed XML declaration"},
      {"DeclarationUnclosed", "<?xml version=\"1.0\" ><a/>", 20, "malformed XML declaration"},
      {"DeclarationLater", "<a/><?xml version=\"1.0\"?>", 4, "XML declaration not at the start"},
      {"DeclarationAfterBom", "\xEF\xBB\xBF <?xml version=\"1.0\"?><a/>", 4,
       "XML declaration not at the start"},
      {"InstructionWithoutTarget", "<a><? x?></a>", 5, "processing instruction without a target"},
      {"InstructionUnterminated", "<a><?pi x", 3, "unterminated processing instruction"},
      {"TextBeforeRoot", "x<a/>", 0, "text outside the root element"},
      {"TextAfterRoot", "<a/>\r\nx", 6, "text outside the root element"},
      {"CDataBeforeRoot", "<![CDATA[x]]><a/>", 0, "CDATA section outside the root element"},
      {"CDataEndInText", "<a>x]]>y</a>", 4, "\"]]>\" in text"},
      {"DoubleHyphenInComment", "<a><!-- x -- y --></a>", 10, "\"--\" in a comment"},
      {"CommentUnterminated", "<a><!-- x", 3, "unterminated comment"},
      {"CDataUnterminated", "<a><![CDATA[x", 3, "unterminated CDATA section"},
      {"LessThanInValue", "<a t=\"x<\"/>", 7, "\"<\" in an attribute value"},
      {"ValueUnterminated", "<a t=\"x", 5, "unterminated attribute value"},
      {"LessThanInTag", "<a <b/>", 3, "\"<\" in a tag"},
      {"TagUnterminated", "<a><b", 3, "unterminated tag"},
      {"EndTagFirst", "</a>", 0, "end tag without a start tag"},
      {"SecondRoot", "<a/> <b/>", 5, "second root element"},
      {"Empty", "", 0, "no root element"},
      {"OnlyComment", "<!-- x -->", 10, "no root element"},
      {"Truncated", "<a><b/>", 7, "document ends inside an element"},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto fault = FindStrictXmlFault(c.document);
    ASSERT_TRUE(fault.has_value());
    EXPECT_EQ(fault->offset, c.offset);
    EXPECT_EQ(fault->description, c.description);
    EXPECT_FALSE(PassesStrictXmlChecks(c.document));
  }
}

TEST(StrictXmlFault, NoneInAWellFormedDocument) {
  const std::string document =
      "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\r\n"
      "<!-- c --><?pi x?><a t='&amp;&#x41;'><![CDATA[<]]>\xC3\xA9</a>\n";
  EXPECT_EQ(FindStrictXmlFault(document), std::nullopt);
  EXPECT_TRUE(PassesStrictXmlChecks(document));
}

}  // namespace
