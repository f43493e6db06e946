#include "config_file/config_file_reader.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "config_file/strict_xml.h"
#include "config_file/xml_wrappers.h"
#include "tests/config_file/config_file_fixture.h"
#include "tests/config_file/scratch_folder.h"

namespace {

// What one reading pass leaves behind.
struct ReadResult {
  int code = 0;
  std::vector<ConfigData> slots;
  // The starting values differ from what the test files hold, so a test can tell an output the
  // reader left alone from one it set.
  double days = -7.0;
  uint32_t space = 77;
  std::string unit = "unset";
};

// Takes the slots by value, so a caller can hand in filled records and see which values survive;
// the length of the vector is the count given to the reader.
ReadResult Read(const std::string& path, std::vector<ConfigData> slots) {
  ReadResult result;
  result.slots = std::move(slots);
  result.code = ReadConfigFile(result.slots.data(), static_cast<uint32_t>(result.slots.size()),
                               result.days, result.space, result.unit, path);
  return result;
}

ReadResult ReadText(const std::string& text, size_t slotCount = 1) {
  const ScratchFolder folder;
  return Read(folder.Write("c.xml", text), std::vector<ConfigData>(slotCount));
}

// Gives each number field its own distance from the seed, so two fields swapped on the way to the
// file and back would show. Seed 1 uses 1 to 11 and seed 20 uses 20 to 30, which keeps the records
// apart as well.
ConfigData Unusual(const std::string& name, uint32_t seed) {
  ConfigData c;
  c.ConfigName = name;
  c.NumberOfCamera = seed;
  c.VidResolution = "3840 x 2160 (8.3 MP)";
  c.FrameRate = seed + 1;
  c.VidEncoding = "H.265";
  c.AutoCalBitRate = false;
  // Beyond the signed 32-bit range for the seeds used here: seed 1 gives 4294967294, which travels
  // through the file as -2 and must come back unsigned.
  c.VideoBitRate = 4294967295u - seed;
  c.RecordingMode = "Rule Based - Scheduled and On Alarm both";
  c.HoursPerDay = seed + 2;
  c.PreAlarmDuration = seed + 3;
  c.PostAlarmDuration = seed + 4;
  c.AlarmsPerHours = seed + 5;
  c.SaveAlarmImageEnabled = "Yes";
  c.SaveImageForPercentAlarms = seed + 6;
  c.MetaDataRecordingEnabled = "Yes";
  c.MetaDataRecordFrameRate = seed + 7;
  c.ObjExistancePercent = seed + 8;
  c.AvgNumOfObjects = seed + 9;
  c.MotionRecordEnabled = "Yes";
  c.MotionRecordFrameRate = seed + 10;
  c.MotionRecordGridSize = "256 X 256";
  return c;
}

// Slots 0, 2 and 5 out of six are in use; the reader gets three slots and fills them without gaps,
// in the same order.
TEST(ConfigFileReader, WriteThenReadGivesTheConfigurationsInUse) {
  std::vector<ConfigData> slots(6);
  slots[0] = Unusual("Gate & <Yard>", 1);
  slots[2] = Unusual("Caméra Großhof 東門", 20);
  slots[5] = Unusual("", 300);
  for (uint32_t i : {0u, 2u, 5u}) slots[i].InUse = true;
  slots[3].ConfigName = "not in use";

  for (double days : {30.0, 0.5}) {
    SCOPED_TRACE(days);
    const ScratchFolder folder;
    const std::string path = folder.File("ConfigData.xml");
    ASSERT_TRUE(WriteConfigFile(slots.data(), 6, 3000000000u, "GB", path, days));
    // The count has to be right before the read, because a slot array of another length is
    // refused.
    ASSERT_EQ(CountConfigsInFile(path), 3);
    const ReadResult read = Read(path, std::vector<ConfigData>(3));
    ASSERT_EQ(read.code, 1);
    EXPECT_EQ(read.slots[0], slots[0]);
    EXPECT_EQ(read.slots[1], slots[2]);
    EXPECT_EQ(read.slots[2], slots[5]);
    EXPECT_EQ(read.days, days);
    EXPECT_EQ(read.space, 3000000000u);
    EXPECT_EQ(read.unit, "GB");
  }
}

TEST(ConfigFileReader, ReadingRules) {
  struct Case {
    const char* name;
    const char* leaf;
    const char* text;
    std::function<void(const ReadResult&)> check;
  };
  auto autoCal = [](bool expected) {
    return [expected](const ReadResult& r) { EXPECT_EQ(r.slots[0].AutoCalBitRate, expected); };
  };
  auto cameras = [](uint32_t expected) {
    return [expected](const ReadResult& r) {
      EXPECT_EQ(r.slots[0].NumberOfCamera, expected);
      EXPECT_TRUE(r.slots[0].NumbersAsWritten.empty());
    };
  };
  // A text that no count holds is kept as written, the count 0.
  auto camerasAsWritten = [](const char* expected) {
    return [expected](const ReadResult& r) {
      EXPECT_EQ(r.slots[0].NumberOfCamera, 0u);
      EXPECT_EQ(r.slots[0].NumberShown(&ConfigData::NumberOfCamera), expected);
    };
  };
  auto space = [](uint32_t expected) {
    return [expected](const ReadResult& r) { EXPECT_EQ(r.space, expected); };
  };
  auto days = [](double expected) {
    return [expected](const ReadResult& r) { EXPECT_EQ(r.days, expected); };
  };
  auto name = [](const char* expected) {
    return [expected](const ReadResult& r) { EXPECT_EQ(r.slots[0].ConfigName, expected); };
  };
  auto unit = [](const char* expected) {
    return [expected](const ReadResult& r) { EXPECT_EQ(r.unit, expected); };
  };
  const Case cases[] = {
      {"FlagOne", "AutoCalBitRate", "1", autoCal(true)},
      {"FlagLeadingZero", "AutoCalBitRate", "01", autoCal(true)},
      {"FlagLeadingBlank", "AutoCalBitRate", " 1", autoCal(true)},
      {"FlagTwo", "AutoCalBitRate", "2", autoCal(false)},
      {"FlagTrue", "AutoCalBitRate", "true", autoCal(false)},
      {"FlagYes", "AutoCalBitRate", "yes", autoCal(false)},
      {"IntegerNoDigits", "NumberOfCamera", "abc", camerasAsWritten("abc")},
      {"IntegerLeadingNumber", "NumberOfCamera", "12 cameras", camerasAsWritten("12 cameras")},
      {"IntegerMinusOne", "NumberOfCamera", "-1", camerasAsWritten("-1")},
      {"IntegerTooSmall", "NumberOfCamera", "-99999999999", camerasAsWritten("-99999999999")},
      {"IntegerFraction", "NumberOfCamera", "2.5", camerasAsWritten("2.5")},
      {"IntegerEmpty", "NumberOfCamera", "", camerasAsWritten("")},
      {"IntegerTwentyDigits", "NumberOfCamera", "12345678901234567890",
       camerasAsWritten("12345678901234567890")},
      {"IntegerExponent", "NumberOfCamera", "1e3", cameras(1000)},
      {"IntegerExponentOutOfRange", "NumberOfCamera", "1e9", camerasAsWritten("1e9")},
      {"IntegerOutOfRange", "NumberOfCamera", "70000", cameras(70000)},
      {"IntegerAround", "NumberOfCamera", " 12 ", cameras(12)},
      {"IntegerLargest", "NumberOfCamera", "4294967295", cameras(4294967295u)},
      {"SpaceNegative", "AvailableStorageSpace", "-1294967296", space(0)},
      {"SpaceExponent", "AvailableStorageSpace", "1e9", space(1000000000u)},
      {"SpaceTooLarge", "AvailableStorageSpace", "99999999999", space(0)},
      {"DecimalExponent", "ExpectedRecordDurationDays", "1e3", days(1000.0)},
      {"DecimalComma", "ExpectedRecordDurationDays", "7,5", days(0.0)},
      {"DecimalNone", "ExpectedRecordDurationDays", "days", days(0.0)},
      {"UnitAsWritten", "AvailableStorageSpaceUnit", "tb", unit("tb")},
      {"TextEntity", "ConfigName", "A &amp; B", name("A & B")},
      {"TextCharacterReference", "ConfigName", "&#x6771;&#38;", name("東&")},
      {"TextCData", "ConfigName", "<![CDATA[<Lobby>]]>", name("<Lobby>")},
      {"TextOfDescendants", "ConfigName", "North<i>ern <b>Gate</b></i>s", name("Northern Gates")},
      {"TextOnlyBlanks", "ConfigName", "  ", name("  ")},
      {"TextOutsideVocabulary", "ConfigName", "anything", name("anything")},
  };
  const std::string base = FileOf({ConfigData()});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ReadResult read = ReadText(WithLeaf(base, c.leaf, c.text));
    ASSERT_EQ(read.code, 1);
    c.check(read);
  }
  const ReadResult vocabulary = ReadText(WithLeaf(base, "VidResolution", "8K"));
  EXPECT_EQ(vocabulary.slots[0].VidResolution, "8K");
}

// An absent group leaves the slot's previous values in place, while a leaf missing from a present
// group ends the read with -100. VidEncoding is the exception: without its leaf the read succeeds
// with H.264, even though the slot held H.265.
TEST(ConfigFileReader, GroupsMayBeAbsentButNotTheirLeaves) {
  ConfigData kept;
  kept.ConfigName = "Kept";
  kept.VidEncoding = "H.265";
  kept.NumberOfCamera = 9;
  kept.HoursPerDay = 5;
  ConfigData written;
  written.ConfigName = "Written";
  written.HoursPerDay = 11;
  const std::string base = FileOf({written});

  struct Case {
    const char* name;
    std::string text;
    int code;
    std::function<void(const ReadResult&)> check;
  };
  // In the last row the erased FrameRate is put back in front of CameraProperties. The offset
  // taken from base still fits after the erase, because it lies before the erased line. The leaf
  // is then outside its group and counts as missing.
  const Case cases[] = {
      {"NoVidEncoding", WithoutLeaf(base, "VidEncoding"), 1,
       [](const ReadResult& r) { EXPECT_EQ(r.slots[0].VidEncoding, "H.264"); }},
      {"NoCameraProperties", WithoutGroup(base, "CameraProperties"), 1,
       [](const ReadResult& r) {
         // Name and camera number stay from the slot, the hours come from the file, and the slot
         // is marked as in use all the same.
         EXPECT_EQ(r.slots[0].ConfigName, "Kept");
         EXPECT_EQ(r.slots[0].NumberOfCamera, 9u);
         EXPECT_EQ(r.slots[0].HoursPerDay, 11u);
         EXPECT_TRUE(r.slots[0].InUse);
       }},
      {"NoRecordingModeGroup", WithoutGroup(base, "RecordingMode"), 1,
       [](const ReadResult& r) {
         EXPECT_EQ(r.slots[0].ConfigName, "Written");
         EXPECT_EQ(r.slots[0].HoursPerDay, 5u);
       }},
      {"NoStorageCapacity", WithoutGroup(base, "StorageCapacity"), 1,
       [](const ReadResult& r) {
         EXPECT_EQ(r.days, -7.0);
         EXPECT_EQ(r.space, 77u);
         EXPECT_EQ(r.unit, "unset");
       }},
      {"NoObjectsGroup", WithoutGroup(base, "Objects"), 1, nullptr},
      {"NoFrameRate", WithoutLeaf(base, "FrameRate"), -100, nullptr},
      {"NoRecordingModeLeaf", WithoutLeaf(base, "RecordingMode"), -100, nullptr},
      {"NoAvgNumOfObjects", WithoutLeaf(base, "AvgNumOfObjects"), -100, nullptr},
      {"NoMotionRecordGridSize", WithoutLeaf(base, "MotionRecordGridSize"), -100, nullptr},
      {"NoUnit", WithoutLeaf(base, "AvailableStorageSpaceUnit"), -100, nullptr},
      {"NoAvailableStorageSpace", WithoutLeaf(base, "AvailableStorageSpace"), -100,
       [](const ReadResult& r) { EXPECT_EQ(r.space, 77u); }},
      {"NoExpectedDuration", WithoutLeaf(base, "ExpectedRecordDurationDays"), -100, nullptr},
      {"LeafOutsideItsGroup",
       WithoutLeaf(base, "FrameRate")
           .insert(base.find("<CameraProperties>"), "<FrameRate>5</FrameRate>"),
       -100, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ScratchFolder folder;
    const ReadResult read = Read(folder.Write("c.xml", c.text), {kept});
    EXPECT_EQ(read.code, c.code);
    if (c.check) c.check(read);
  }
}

// The root's name, line breaks, indentation and the order of groups do not matter to the reader.
// Of two leaves with one name in a group the first counts, and an unknown element is passed over
// with its contents.
TEST(ConfigFileReader, ElementsAreFoundByNameWhateverTheLayout) {
  ConfigData first;
  first.ConfigName = "First";
  first.FrameRate = 7;
  std::string text = FileOf({first});
  // Another root name, everything on one line, an unknown element, and a second FrameRate.
  text.replace(text.find("ostrelStorageSpaceCalculatorConfig"), 34, "anyRoot");
  text.replace(text.rfind("ostrelStorageSpaceCalculatorConfig"), 34, "anyRoot");
  std::string oneLine;
  for (char c : text) {
    if (c != '\r' && c != '\n') oneLine += c;
  }
  // The later FrameRate of 8 must lose against 7, and the ConfigName nested in Unknown must not
  // replace First.
  const std::string tail = "<FrameRate>8</FrameRate><Unknown><ConfigName>x</ConfigName></Unknown>";
  oneLine.insert(oneLine.find("</CameraProperties>"), tail);
  // Groups in another order, indented.
  const size_t alarms = oneLine.find("<Alarms>");
  const std::string alarmsGroup = oneLine.substr(alarms, oneLine.find("</Alarms>") + 9 - alarms);
  oneLine.erase(alarms, alarmsGroup.size());
  oneLine.insert(oneLine.find("<CameraProperties>"), "\n   " + alarmsGroup + "\n\t");

  const ReadResult read = ReadText(oneLine);
  ASSERT_EQ(read.code, 1);
  // FileOf sets InUse on its own copy, so the expected record needs it set here.
  first.InUse = true;
  EXPECT_EQ(read.slots[0], first);
}

// A count of 0 stands for an unreadable or missing file as well as for one without configurations.
// Only elements directly below CameraConfigs count, not a ConfigData one level deeper, nor a
// comment or processing instruction of that name.
TEST(ConfigFileReader, CountsOnlyConfigDataUnderCameraConfigs) {
  const std::string three = FileOf({ConfigData(), ConfigData(), ConfigData()});
  struct Case {
    const char* name;
    std::string text;
    int32_t count;
  };
  // The truncated text still holds a complete ConfigData before the cut, yet counts 0, because the
  // elements around it are not closed.
  const Case cases[] = {
      {"Three", three, 3},
      {"Empty", "", 0},
      {"NotXml", "Camera list\n1. Gate\n", 0},
      {"Truncated", three.substr(0, three.size() / 2), 0},
      {"NoCameraConfigs", "<a><ConfigData/></a>", 0},
      {"EmptyCameraConfigs", "<a><CameraConfigs/><StorageCapacity/></a>", 0},
      {"ElsewhereNotCounted",
       "<a><CameraConfigs><ConfigData/><x><ConfigData/></x><!--ConfigData--></CameraConfigs></a>",
       1},
      {"ProcessingInstructionNotCounted",
       "<a><CameraConfigs><?ConfigData?><ConfigData/></CameraConfigs></a>", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ScratchFolder folder;
    EXPECT_EQ(CountConfigsInFile(folder.Write("c.xml", c.text)), c.count);
  }
  const ScratchFolder folder;
  EXPECT_EQ(CountConfigsInFile(folder.File("missing.xml")), 0);
}

// The text uses one entity that points to another file and one with its value inline. The file is
// refused for its document type declaration, so neither is expanded and the slot keeps its default
// name.
TEST(ConfigFileReader, DocumentTypeDeclarationsAreRefused) {
  std::string text = WithLeaf(FileOf({ConfigData()}), "ConfigName", "&outside;&inside;");
  text.insert(
      text.find("\r\n") + 2,
      "<!DOCTYPE r [<!ENTITY outside SYSTEM \"/etc/hostname\"><!ENTITY inside \"expanded\">]>\r\n");
  const ScratchFolder folder;
  EXPECT_EQ(CountConfigsInFile(folder.Write("c.xml", text)), 0);
  const ReadResult read = ReadText(text);
  EXPECT_EQ(read.code, -101);
  EXPECT_EQ(read.slots[0].ConfigName, "Config1");
}

// Plain text is checked several bytes at a time: a byte that matters is found at any offset.
TEST(StrictXml, EveryOffsetOfALongTextIsChecked) {
  const std::string plain(40, 'a');
  for (size_t at = 0; at < 20; ++at) {
    SCOPED_TRACE(at);
    const auto in = [&](const std::string& inner) {
      return plain.substr(0, at) + inner + plain.substr(at);
    };
    EXPECT_TRUE(PassesStrictXmlChecks("<a t=\"" + in("&amp;") + "\">" + in("&lt;]") + "</a>"));
    EXPECT_TRUE(PassesStrictXmlChecks("<a>" + in("\r\n\t\xC3\xA9") + "</a>"));
    EXPECT_FALSE(PassesStrictXmlChecks("<a>" + in("&nbsp;") + "</a>"));
    EXPECT_FALSE(PassesStrictXmlChecks("<a>" + in("\x01") + "</a>"));
    EXPECT_FALSE(PassesStrictXmlChecks("<a>" + in("]]>") + "</a>"));
    // An overlong encoding of the slash, which UTF-8 forbids.
    EXPECT_FALSE(PassesStrictXmlChecks("<a>" + in("\xC0\xAF") + "</a>"));
    EXPECT_FALSE(PassesStrictXmlChecks("<a t=\"" + in("<") + "\"/>"));
    EXPECT_FALSE(PassesStrictXmlChecks("<" + in("\x7F\x01") + "/>"));
    EXPECT_FALSE(PassesStrictXmlChecks("<a><!--" + in("--") + "--></a>"));
    EXPECT_FALSE(PassesStrictXmlChecks("<a/>" + in("") + "<b/>"));
  }
}

// Many rows sit on both sides of a limit: U+D7FF and U+E000 pass while the surrogates between them
// fail, and U+10FFFF passes while U+110000 fails. Character references obey the same limits as
// characters written out.
TEST(StrictXml, Utf8AtItsBoundaries) {
  struct Case {
    const char* name;
    // A std::string because the Nul row holds a zero byte; built from a plain literal, the text
    // would end there and be empty.
    std::string text;
    bool passes;
  };
  const Case cases[] = {
      {"Tab", "\t", true},
      {"Delete", "\x7F", true},
      {"U0080", "\xC2\x80", true},
      {"U07FF", "\xDF\xBF", true},
      {"U0800", "\xE0\xA0\x80", true},
      {"UD7FF", "\xED\x9F\xBF", true},
      {"UE000", "\xEE\x80\x80", true},
      {"UFFFD", "\xEF\xBF\xBD", true},
      {"U10000", "\xF0\x90\x80\x80", true},
      {"U10FFFF", "\xF4\x8F\xBF\xBF", true},
      {"U0001", "\x01", false},
      {"U001F", "\x1F", false},
      {"Nul", std::string(1, '\0'), false},
      {"Overlong2Nul", "\xC0\x80", false},
      {"Overlong2", "\xC1\xBF", false},
      {"Overlong3", "\xE0\x9F\xBF", false},
      {"Overlong4", "\xF0\x8F\xBF\xBF", false},
      {"SurrogateFirst", "\xED\xA0\x80", false},
      {"SurrogateLast", "\xED\xBF\xBF", false},
      {"UFFFE", "\xEF\xBF\xBE", false},
      {"UFFFF", "\xEF\xBF\xBF", false},
      {"U110000", "\xF4\x90\x80\x80", false},
      {"LeadF5", "\xF5\x80\x80\x80", false},
      {"LoneContinuation", "\x80", false},
      {"CutShort", "\xE2\x82", false},
      {"ReferenceU10FFFF", "&#x10FFFF;", true},
      {"ReferenceTab", "&#9;", true},
      {"ReferenceU110000", "&#x110000;", false},
      {"ReferenceSurrogate", "&#55296;", false},
      {"ReferenceUFFFE", "&#xFFFE;", false},
      {"ReferenceZero", "&#0;", false},
      {"ReferenceHuge", "&#99999999999999999999999;", false},
      {"ReferenceNoDigits", "&#x;", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PassesStrictXmlChecks("<a>" + c.text + "</a>"), c.passes);
    EXPECT_EQ(PassesStrictXmlChecks("<a t=\"" + c.text + "\"/>"), c.passes);
    // References are not resolved in comments, processing instructions or CDATA sections, where
    // &#0; is just four ordinary characters, so those rows are tried only in content and
    // attributes.
    if (c.text[0] != '&') {
      EXPECT_EQ(PassesStrictXmlChecks("<a><!--" + c.text + "--></a>"), c.passes);
      EXPECT_EQ(PassesStrictXmlChecks("<a><?pi " + c.text + "?><![CDATA[" + c.text + "]]></a>"),
                c.passes);
      // Which characters make a name is the names' test; what is no character fails here too.
      if (!c.passes) {
        EXPECT_FALSE(PassesStrictXmlChecks("<a><?p" + c.text + "i?></a>"));
      }
    }
  }
}

// Counting and reading are separate calls, so the file may change in between. Two records fit
// neither one slot nor three, and both are refused with the same code as an unreadable file.
TEST(ConfigFileReader, CountThatNoLongerMatchesIsRefused) {
  const std::string two = FileOf({ConfigData(), ConfigData()});
  EXPECT_EQ(ReadText(two, 1).code, -101);
  EXPECT_EQ(ReadText(two, 3).code, -101);
  EXPECT_EQ(ReadText("not xml", 2).code, -101);  // replaced by something unreadable
  EXPECT_EQ(ReadText("<a><StorageCapacity/></a>", 2).code, -101);

  double days = 0;
  uint32_t space = 0;
  std::string unit;
  const ScratchFolder folder;
  // The count matches here, so the null slot array alone is the reason for the refusal.
  EXPECT_EQ(ReadConfigFile(nullptr, 2, days, space, unit, folder.Write("c.xml", two)), -101);
}

// Lookups on a null node give null nodes, empty text and empty lists, so calls can be chained
// without a check after each step. A document that failed to load has a null root in the same way.
TEST(XmlWrappers, NullNodesAndListsAreHarmless) {
  const CXmlNodeWrapper null;
  EXPECT_TRUE(null.IsNull());
  EXPECT_TRUE(CXmlNodeWrapper(null.FindChild("x")).IsNull());
  EXPECT_EQ(null.ReadText(), "");
  CXmlNodeListWrapper list = null.FindChildren("x");
  EXPECT_EQ(list.GetLength(), 0);
  EXPECT_FALSE(list.NextItem());

  CXmlDocumentWrapper document;
  EXPECT_FALSE(document.LoadFromFile("no such file"));
  EXPECT_FALSE(document.GetRootElement());
}

// Three n elements lie directly below r; the text x and the m element are left out of the list.
// The n inside the third one is not listed itself, but its text is read through its parent, which
// gives the final 3.
TEST(XmlWrappers, ListIteratesChildElementsOnce) {
  const ScratchFolder folder;
  CXmlDocumentWrapper document;
  ASSERT_TRUE(
      document.LoadFromFile(folder.Write("c.xml", "<r><n>1</n>x<m/><n>2</n><n><n>3</n></n></r>")));
  CXmlNodeWrapper root(document.GetRootElement());
  CXmlNodeListWrapper list = root.FindChildren("n");
  EXPECT_EQ(list.GetLength(), 3);
  std::string texts;
  for (CXmlNodeWrapper node(list.NextItem()); !node.IsNull(); node = list.NextItem())
    texts += node.ReadText();
  EXPECT_EQ(texts, "123");
  EXPECT_FALSE(list.NextItem());
}

}  // namespace
