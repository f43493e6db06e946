/*
 * Feeds small documents to the strict XML checks and compares the verdict, the byte offset and the
 * wording of the first fault. The tables cover faulty documents, characters at the edges of what a
 * name may hold, and documents that must pass. FindStrictXmlFault and PassesStrictXmlChecks are
 * run on the same rows where both matter, so they cannot drift apart unnoticed. The later tests
 * take the single pass as the reference for the check in parts, then run a document long enough to
 * be split.
 */
#include "config_file/strict_xml.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// The offset counts bytes from zero, not characters, and includes a byte order mark. In
// "<a>x\xFFy</a>" the bad byte follows four others, so its offset is 4.
struct FaultCase {
  const char* name;
  std::string document;
  size_t offset;
  const char* description;
};

// Each row: the first byte the fault is found at, and what is said about it.
TEST(StrictXmlFault, SaysWhereAndWhy) {
  // An unterminated construct is reported where it opens: the comment in "<a><!-- x" at 3. A
  // document that ends too early is reported at its length: "<a><b/>" at 7. A duplicate attribute
  // is reported at the start of the repeated name, 15 in the first such row. Some literals are
  // split after a hex escape because a following a or b would be read as another of its digits.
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
      {"InstructionTargetWithSlash", "<a><?a/b?></a>", 6, "malformed processing instruction"},
      {"InstructionTargetNotAName", "<a><?\xC3\x97 x?></a>", 5,
       "processing instruction without a target"},
      {"InstructionTargetStartsWithHyphen", "<?-pi?><a/>", 2,
       "processing instruction without a target"},
      {"ElementNameWithTimesSign", "<a\xC3\x97/>", 2, "character not allowed in a name"},
      {"ElementNameStartsWithCombiningMark", "<\xCC\x80/>", 1, "character not allowed in a name"},
      {"ElementNameBeyondPlaneFourteen", "<\xF3\xB0\x80\x80" "a/>", 1,
       "character not allowed in a name"},
      {"AttributeNameStartsWithMiddleDot", "<a \xC2\xB7" "b=\"1\"/>", 3,
       "character not allowed in a name"},
      {"EndTagName", "<a></a\xC3\x97>", 6, "character not allowed in a name"},
      {"DuplicateAttribute", "<a b=\"1\" c='2' b=\"3\"/>", 15, "duplicate attribute"},
      {"DuplicateAttributeSpacedOut", "<a b = \"1\"\n b='2'>x</a>", 12, "duplicate attribute"},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto fault = FindStrictXmlFault(c.document);
    // The lines below dereference the fault. A failure here leaves the test, so the rows after it
    // are not run.
    ASSERT_TRUE(fault.has_value());
    EXPECT_EQ(fault->offset, c.offset);
    EXPECT_EQ(fault->description, c.description);
    // The yes-or-no check must refuse whatever the fault search reports.
    EXPECT_FALSE(PassesStrictXmlChecks(c.document));
  }
}

// Beyond ASCII, names are checked by the strict checks alone: at their start and further on,
// in every place a name stands.
TEST(StrictXml, NameCharactersAtTheirBoundaries) {
  // Several rows sit on either side of a limit: U+EFFFF may stand in a name and U+F0000 may not,
  // U+3001 may and U+3000 may not. The middle dot, the combining grave and the undertie may
  // continue a name but not start one, which is why there are two flags.
  const struct {
    const char* name;
    std::string character;
    bool starts;    // may start a name
    bool continues;  // may stand further on in a name
  } cases[] = {
      {"MiddleDot", "\xC2\xB7", false, true},
      {"AGrave", "\xC3\x80", true, true},
      {"Times", "\xC3\x97", false, false},
      {"Divide", "\xC3\xB7", false, false},
      {"CombiningGrave", "\xCC\x80", false, true},
      {"GreekQuestionMark", "\xCD\xBE", false, false},
      {"ZeroWidthNonJoiner", "\xE2\x80\x8C", true, true},
      {"Undertie", "\xE2\x80\xBF", false, true},
      {"IdeographicSpace", "\xE3\x80\x80", false, false},
      {"IdeographicComma", "\xE3\x80\x81", true, true},
      {"UFDD0", "\xEF\xB7\x90", false, false},
      {"UFFFD", "\xEF\xBF\xBD", true, true},
      {"U10000", "\xF0\x90\x80\x80", true, true},
      {"UEFFFF", "\xF3\xAF\xBF\xBF", true, true},
      {"UF0000", "\xF3\xB0\x80\x80", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string& x = c.character;
    // The character alone is the whole name here, in both the start and the end tag, so a pass
    // needs both to accept it.
    EXPECT_EQ(PassesStrictXmlChecks("<" + x + "></" + x + ">"), c.starts);
    EXPECT_EQ(PassesStrictXmlChecks("<a" + x + "/>"), c.continues);
    // Attribute names and instruction targets follow the same two flags as element names. With the
    // combining grave, a name made of it alone is refused and one with a letter before it passes.
    EXPECT_EQ(PassesStrictXmlChecks("<a " + x + "='1'/>"), c.starts);
    EXPECT_EQ(PassesStrictXmlChecks("<a b" + x + "='1'/>"), c.continues);
    EXPECT_EQ(PassesStrictXmlChecks("<a><?" + x + "?></a>"), c.starts);
    EXPECT_EQ(PassesStrictXmlChecks("<a><?p" + x + " x?></a>"), c.continues);
  }
}

TEST(StrictXmlFault, NoneInWellFormedDocuments) {
  // These rows guard against refusing too much: a declaration directly after a byte order mark,
  // utf-8 in lower case, "<" inside CDATA, and a line end after the root. In
  // SimilarAttributeNames, b, bb and p:b are different names, and the b="1" inside the value of c
  // is text, not a repeated attribute.
  const struct {
    const char* name;
    std::string document;
  } cases[] = {
      {"EverythingOnce",
       "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\r\n"
       "<!-- c --><?pi x?><a t='&amp;&#x41;'><![CDATA[<]]>\xC3\xA9</a>\n"},
      {"NamesBeyondAscii", "<\xC3\x80\xC2\xB7\xCC\x80 \xE2\x80\x8Cx=\"1\"></\xC3\x80\xC2\xB7\xCC\x80>"},
      {"InstructionTargetBeyondAscii", "<a><?\xE4\xB8\xAD-1 x?></a>"},
      {"SimilarAttributeNames", "<a b='1' bb=\"2\" p:b='3' c='b=\"1\"'/>"},
      {"ManyDistinctAttributes", "<a a='' b='' c='' d='' e='' f='' g='' h='' i='' j=''/>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FindStrictXmlFault(c.document), std::nullopt);
    EXPECT_TRUE(PassesStrictXmlChecks(c.document));
  }
}

// Returns an empty string for zero times.
std::string Repeated(const std::string& text, size_t times) {
  std::string all;
  for (size_t i = 0; i < times; ++i) all += text;
  return all;
}

// A part begins at the first "<" at or after its share of the length: each row puts such a "<"
// in another place (between elements, inside markup, outside the root, beyond the depth the
// part counts) or a fault on either side of it, and the verdict in two, three, four or seven
// parts is that of one pass.
TEST(StrictXmlFault, InPartsTheSameAsInOnePass) {
  // Each element is 16 bytes, so this run is 640 bytes long. In FaultJustBeforeTheSplit the
  // document has 1292 bytes and its half is 646; the next "<" is at 648, so the fault at 643 falls
  // to the first part.
  const std::string elements = Repeated("<x a='1'>v</x>\r\n", 40);
  // With the 5000 end tags and the "x" after them, half the length is 17500, which is the "<" of
  // the 626th end tag. The second part therefore meets 4375 end tags whose start tags it has not
  // seen, and the fault must still be reported at 35000.
  const std::string opened = Repeated("<a>", 5000);
  const struct {
    const char* name;
    std::string document;
  } cases[] = {
      {"BetweenElements", "<?xml version=\"1.0\"?>\r\n<r>" + elements + "</r>\r\n"},
      {"FaultInSecondHalf", "<r>" + elements + "&nbsp;" + elements + "</r>"},
      {"FaultsInBothHalves", "<r>\x01" + elements + elements + "\x01</r>"},
      {"FaultJustBeforeTheSplit", "<r>" + elements + "\x01<x/>" + elements + "</r>"},
      {"InsideAComment", "<r><!--" + Repeated("<", 400) + "--></r>"},
      {"InsideACommentWithAFault", "<r><!--" + Repeated("<", 400) + "---></r>"},
      {"InsideCData", "<r><![CDATA[" + Repeated("<", 400) + "]]></r>"},
      {"InsideAnInstruction", "<r><?p " + Repeated("<", 400) + "?></r>"},
      {"InsideAnAttributeValue", "<r a='" + Repeated("<", 400) + "'/>"},
      {"OutsideTheRoot", "<r/>" + Repeated("<!-- c -->", 40)},
      {"TextAfterTheRoot", "<r>" + elements + "</r>text"},
      {"SecondRoot", "<r>" + elements + "</r><s/>"},
      {"EndTagAfterTheRoot", "<r>" + elements + "</r></r>"},
      {"EndsInsideTheRoot", "<r>" + elements + elements},
      {"ClosesWhatTheFirstHalfOpened",
       "<r><a><b>" + elements + "</b></a>" + elements + "</r>\n<!-- end -->"},
      {"DeeperThanTheSecondHalfCounts", opened + Repeated("</a>", 5000) + "x"},
      {"DeepAndWellFormed", opened + Repeated("</a>", 5000)},
      {"NoRoot", Repeated("<!-- c -->", 40)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The expected result is computed rather than written in the table, so a row needs only a
    // document. In FaultsInBothHalves this makes the earlier fault, at 3, the one that every split
    // has to report.
    const std::optional<StrictXmlFault> inOnePass = FindStrictXmlFault(c.document);
    for (size_t parts : {2, 3, 4, 7}) {
      SCOPED_TRACE(parts);
      const std::optional<StrictXmlFault> inParts = FindStrictXmlFaultInParts(c.document, parts);
      // Both must agree on whether there is a fault before either is dereferenced; a document
      // without one has nothing more to compare.
      ASSERT_EQ(inParts.has_value(), inOnePass.has_value());
      if (inOnePass) {
        EXPECT_EQ(inParts->offset, inOnePass->offset);
        EXPECT_EQ(inParts->description, inOnePass->description);
      }
    }
  }
}

// A large document is read in parts: a fault near its end is found where it is.
TEST(StrictXmlFault, FoundInALargeDocument) {
  const std::string element = "<x a='1'>v</x>\r\n";
  // The division rounds down, so one more element makes the body longer than the limit: with a
  // limit of 100 bytes and 16 per element, 100 / 16 + 1 is 7 elements, or 112 bytes.
  const std::string body = Repeated(element, kStrictXmlPartsBytes / element.size() + 1);
  // Shows that the body itself has no fault, so the one found next can come only from the entity.
  EXPECT_EQ(FindStrictXmlFault("<r>" + body + "</r>"), std::nullopt);
  const auto fault = FindStrictXmlFault("<r>" + body + "&nbsp;</r>");
  ASSERT_TRUE(fault.has_value());
  // The 3 is the length of "<r>"; the offset is that of the "&" directly after the body, counted
  // from the start of the document and not of a part.
  EXPECT_EQ(fault->offset, 3 + body.size());
  EXPECT_EQ(fault->description, "undefined entity reference");
}

}  // namespace
