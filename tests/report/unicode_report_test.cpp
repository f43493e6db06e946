// Names and project details in every script print as typed: the report read back, the font it
// chose, the names it cannot show, and reports that fit Windows-1252 left as they were.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "report/report_font.h"
#include "report/storage_report_composer.h"
#include "tests/report/report_folder_fixture.h"
#include "tests/report/recording_writer.h"
#include "tests/report/sample_content.h"
#include "tests/reportwriter/pdf_inspector.h"

namespace {

using report_writer_test::ExtractText;
using report_writer_test::PageContent;
using report_writer_test::TextRun;
using report_writer_test::PdfContent;
using report_writer_test::ReadPdf;

// A UTF-8 text of the Basic Multilingual Plane as the writer puts it into the page: the two
// bytes of each character's UTF-16 code.
std::string Utf16Bytes(const std::string& utf8) {
  std::string bytes;
  for (const char32_t c : Utf8CodePoints(utf8)) {
    bytes += static_cast<char>(c >> 8);
    bytes += static_cast<char>(c & 0xFF);
  }
  return bytes;
}

// One name per script, as a customer would type them.
const std::vector<std::string>& ScriptNames() {
  // The list is built on the first call and shared by reference afterwards. The entry marked
  // combining spells its last letter as e plus U+0301, not as the single character é, so a report
  // that normalised its texts would fail the byte-for-byte search.
  static const std::vector<std::string> names = {
      "Café Entrée Nord",
      "Łódź Brama Północna",
      "Žluťoučký kůň – Brno",
      "Győr Kapu",
      "Cổng chính Hà Nội",
      "Είσοδος Αθήνα",
      "Камера Москва",
      "Київ Вхід",
      "东门摄像机",
      "東京駅 北口カメラ",
      "ひらがな カタカナ",
      "서울 정문 카메라",
      "Cafe\xCC\x81 combining",
      "Ærøskøbing Süd",
  };
  return names;
}

// The notes hold three lines, which the test below looks for one by one, so it makes no assumption
// about how the reader joins them.
const ProjectDetails kDetails = {"Projekt Łódź – 東京支社", "ООО «Северный порт»", "Nguyễn Văn An",
                                 "Σημειώσεις για τον πελάτη\n서울 지점 카메라\n日本語のメモ"};

class UnicodeReport : public ReportFolderTest {
 protected:
  // Apart from its name, each configuration keeps its default values, and the order of the names
  // is kept.
  static std::vector<ConfigData> Named(const std::vector<std::string>& names) {
    std::vector<ConfigData> configs(names.size());
    for (size_t i = 0; i < names.size(); ++i) configs[i].ConfigName = names[i];
    return configs;
  }
};

TEST_F(UnicodeReport, EveryNameAndDetailComesBackExactlyInOneEmbeddedFontUnderAMegabyte) {
  const std::vector<ConfigData> configs = Named(ScriptNames());
  StorageReportContent content = SampleContent(configs);
  content.Project = kDetails;
  const std::filesystem::path path = Write(content);

  const std::string text = ExtractText(path);
  // The heading before the name ties the match to the details table; the name alone could also be
  // found in a summary table.
  for (const std::string& name : ScriptNames()) {
    EXPECT_NE(text.find("Camera Configuration Details: " + name), std::string::npos) << name;
  }
  // A braced list in a range-based for must have a single element type. The sums are std::string
  // already, so the plain literals are wrapped to match them. Only the first line of the notes
  // carries the label "Notes: ".
  for (const std::string& line :
       {"Project: " + kDetails.Name, "Customer: " + kDetails.Customer,
        "Prepared By: " + kDetails.PreparedBy, std::string("Notes: Σημειώσεις για τον πελάτη"),
        std::string("서울 지점 카메라"), std::string("日本語のメモ")}) {
    EXPECT_NE(text.find(line), std::string::npos) << line;
  }
  // One embedded file means that a single font served all scripts, with no second one added for
  // the names the first could not show. The size limit is 1,000,000 bytes and guards the cutting
  // of that font to the characters in use.
  const PdfContent pdf = ReadPdf(path);
  EXPECT_EQ(pdf.embeddedFontFiles, 1);
  EXPECT_LT(std::filesystem::file_size(path), 1000U * 1000U);
  std::cout << "14 configurations in every script: " << pdf.pages.size() << " pages, "
            << std::filesystem::file_size(path) << " bytes\n";
}

TEST_F(UnicodeReport, TextsThatFitWindows1252KeepTheStandardFontAndTheirPages) {
  struct Case {
    const char* name;
    std::vector<std::string> names;
    ProjectDetails details;
  };
  const std::vector<Case> cases = {
      {"Ascii", {"Entrance", "Car Park"}, {"Harbour", "Northwind", "J. L.", "Notes"}},
      {"Windows1252", {"Café Süd", "Ærø – “Nord”"}, {"Zürich", "Société", "Ñuñez", "€ 5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<ConfigData> configs = Named(c.names);
    StorageReportContent content = SampleContent(configs);
    content.Project = c.details;
    RecordingWriter recorder;
    ComposeStorageReport(recorder, content, "unused.pdf");
    EXPECT_TRUE(recorder.unicodeFonts.empty());
    EXPECT_TRUE(ReportTextStyleOf(content).namesNotShown.empty());

    const PdfContent pdf = ReadPdf(Write(content));
    EXPECT_EQ(pdf.embeddedFontFiles, 0);
    EXPECT_EQ(pdf.fontNames, std::vector<std::string>{"Helvetica"});
    // Today's bytes: Windows-1252 in the content stream.
    EXPECT_NE(pdf.pages.at(0).FindText(Utf8ToWindows1252(c.names[0])), nullptr);
  }
}

struct FontCase {
  const char* name;
  std::string text;
  const char* fontFile;  // the file name the choice lands on
};

// GoogleTest finds this function through the namespace of FontCase and uses it to show the
// parameter. Without it a failure would print the raw bytes of the struct.
void PrintTo(const FontCase& c, std::ostream* out) { *out << c.name; }

// Choosing a font writes no report, so these tests do without the folder fixture.
class FontChoice : public ::testing::TestWithParam<FontCase> {};

// One font where one shows every text: DejaVu Sans for what it shows, as its Latin, Greek and
// Cyrillic are drawn for them and its file is the smaller; WenQuanYi Micro Hei, which shows
// every script here, for the rest.
TEST_P(FontChoice, IsTheSansSerifThatShowsEveryCharacter) {
  std::vector<ConfigData> configs(1);
  configs[0].ConfigName = GetParam().text;
  const ReportTextStyle style = ReportTextStyleOf(SampleContent(configs));
  ASSERT_EQ(style.unicodeFonts.size(), 1U);
  EXPECT_EQ(std::filesystem::path(style.unicodeFonts[0].file).filename(), GetParam().fontFile);
  EXPECT_TRUE(style.namesNotShown.empty());
}

// The last case shows that one font is chosen for the whole text: "Łódź" alone gets DejaVu Sans,
// but next to "东门" it moves to the font that shows both. The lambda turns each case name into the
// test name, so the names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Scripts, FontChoice,
                         ::testing::Values(FontCase{"CentralEuropean", "Łódź", "DejaVuSans.ttf"},
                                           FontCase{"Vietnamese", "Hà Nội", "DejaVuSans.ttf"},
                                           FontCase{"Greek", "Αθήνα", "DejaVuSans.ttf"},
                                           FontCase{"Cyrillic", "Москва", "DejaVuSans.ttf"},
                                           FontCase{"Chinese", "东门", "wqy-microhei.ttc"},
                                           FontCase{"Japanese", "カメラ", "wqy-microhei.ttc"},
                                           FontCase{"Korean", "서울", "wqy-microhei.ttc"},
                                           FontCase{"LatinWithChinese", "Łódź 东门",
                                                    "wqy-microhei.ttc"}),
                         [](const auto& info) { return std::string(info.param.name); });

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool HasLine(const std::string& text, const std::string& line) {
  const std::vector<std::string> lines = Lines(text);
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

struct ScriptsCase {
  const char* name;
  std::vector<std::string> names;  // of the configurations
  std::string notes;
  std::vector<std::string> fonts;  // the font files chosen, in order; none: Helvetica
  std::vector<std::string> lines;  // of the report as pdftotext reads it back
  // Texts as the page's content holds them, each with the font it is drawn in.
  std::vector<std::pair<std::string, std::string>> drawn;
  std::vector<std::string> namesNotShown;
};

void PrintTo(const ScriptsCase& c, std::ostream* out) { *out << c.name; }

class ReportScripts : public ReportFolderTest, public ::testing::WithParamInterface<ScriptsCase> {};

// Each text finds a font that shows it, whatever the other texts of the report need; what no
// font shows is left out and named, and a line break is no character to show.
TEST_P(ReportScripts, EachTextPrintsInAFontThatShowsIt) {
  const ScriptsCase& c = GetParam();
  std::vector<ConfigData> configs(c.names.size());
  for (size_t i = 0; i < c.names.size(); ++i) configs[i].ConfigName = c.names[i];
  StorageReportContent content = SampleContent(configs);
  content.Project.Notes = c.notes;

  const ReportTextStyle style = ReportTextStyleOf(content);
  std::vector<std::string> fonts;
  for (const ReportFont& font : style.unicodeFonts)
    fonts.push_back(std::filesystem::path(font.file).filename().string());
  EXPECT_EQ(fonts, c.fonts);
  EXPECT_EQ(style.namesNotShown, c.namesNotShown);

  const std::filesystem::path path = Write(content);
  const std::string text = ExtractText(path);
  for (const std::string& line : c.lines) EXPECT_TRUE(HasLine(text, line)) << line << " in\n" << text;
  // Every character of the names shown comes back, also those of a right-to-left script, which
  // the reader puts in its own order.
  for (const std::string& name : c.names) {
    if (std::count(c.namesNotShown.begin(), c.namesNotShown.end(), name) != 0) continue;
    for (const char32_t character : Utf8CodePoints(name)) {
      const std::string one = Utf8FromCodePoints(std::u32string(1, character));
      EXPECT_NE(text.find(one), std::string::npos) << one << " of " << name;
    }
  }
  EXPECT_EQ(text.find("\uFFFD"), std::string::npos) << text;

  const PdfContent pdf = ReadPdf(path);
  EXPECT_EQ(pdf.embeddedFontFiles, static_cast<int>(c.fonts.size()));
  if (c.fonts.empty()) {
    EXPECT_EQ(pdf.fontNames, std::vector<std::string>{"Helvetica"});
  }
  for (const auto& [shown, font] : c.drawn) {
    bool found = false;
    for (const PageContent& page : pdf.pages) {
      for (const TextRun& run : page.texts) {
        if (run.text != Utf16Bytes(shown)) continue;
        found = true;
        EXPECT_NE(run.font.find(font), std::string::npos) << shown << " in " << run.font;
      }
    }
    EXPECT_TRUE(found) << shown;
  }
}

const std::string kArabic = "بوابة الشمال";  // north gate

INSTANTIATE_TEST_SUITE_P(
    Scripts, ReportScripts,
    ::testing::Values(
        ScriptsCase{"Latin1252Only",
                    {"Café Süd", "Ærø – Nord"},
                    "Zürich\nzweite Zeile",
                    {},
                    {"Camera Configuration Details: Café Süd", "Notes: Zürich", "zweite Zeile"},
                    {},
                    {}},
        ScriptsCase{"Greek",
                    {"Είσοδος Αθήνα", "Gate"},
                    "",
                    {"DejaVuSans.ttf"},
                    {"Camera Configuration Details: Είσοδος Αθήνα"},
                    {{"Camera Configuration Details: Είσοδος Αθήνα", "DejaVuSans"}},
                    {}},
        ScriptsCase{"ArabicBesideChinese",
                    {kArabic, "东门摄像机", "北口停车场"},
                    "",
                    {"wqy-microhei.ttc", "DejaVuSans.ttf"},
                    {"Camera Configuration Details: 东门摄像机"},
                    {{"Camera Configuration Details: 东门摄像机", "WenQuanYiMicroHei"},
                     {"Camera Configuration Details: " + kArabic, "DejaVuSans"},
                     {kArabic, "DejaVuSans"},
                     {"Storage Space Calculation Report", "WenQuanYiMicroHei"}},
                    {}},
        ScriptsCase{"ArabicAndChineseInOneText",
                    {kArabic + " 东门", "Gate"},
                    kArabic + " 东门",
                    {"DejaVuSans.ttf", "wqy-microhei.ttc"},
                    {"Camera Configuration Details: Gate"},
                    {{"Camera Configuration Details: " + kArabic + " ", "DejaVuSans"},
                     {"东门", "WenQuanYiMicroHei"}},
                    {}},
        ScriptsCase{"Emoji",
                    {"Lobby 😀", "东门"},
                    "",
                    {"wqy-microhei.ttc"},
                    {"Camera Configuration Details: Lobby", "Camera Configuration Details: 东门"},
                    {{"Camera Configuration Details: Lobby ", "WenQuanYiMicroHei"}},
                    {"Lobby 😀"}},
        ScriptsCase{"NotesWithALineBreak",
                    {"Κάμερα"},
                    "Σημειώσεις\nδεύτερη γραμμή",
                    {"DejaVuSans.ttf"},
                    {"Notes: Σημειώσεις", "δεύτερη γραμμή"},
                    {{"δεύτερη γραμμή", "DejaVuSans"}},
                    {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A recording's file name prints in the configuration's table: it counts among the texts
// that choose the font, and its characters among those the font is cut to.
TEST_F(UnicodeReport, ARecordingsFileNameChoosesTheFontAndPrintsAsTyped) {
  std::vector<ConfigData> configs = Named({"Gate"});
  MeasuredRecording recording;
  recording.FileName = "东门 Łódź.mp4";
  recording.Hours = 24;
  configs[0].Measurement = {{recording}, 2000, 4500, std::nullopt};
  const StorageReportContent content = SampleContent(configs);
  RecordingWriter recorder;
  ComposeStorageReport(recorder, content, "unused.pdf");
  EXPECT_FALSE(recorder.unicodeFonts.empty());
  for (const char* character : {"东", "门", "Ł", "ó", "ź", "G"}) {
    EXPECT_NE(recorder.unicodeFontCharacters.find(character), std::string::npos) << character;
  }

  const std::filesystem::path path = Write(content);
  EXPECT_NE(ExtractText(path).find("Bit-rate measured from 1 recording (东门 Łódź 24 h)"),
            std::string::npos);
  EXPECT_EQ(ReadPdf(path).embeddedFontFiles, 1);  // the cut held every character
}

TEST_F(UnicodeReport, NamesWithCharactersNoFontShowsAreNamedAndTheReportStillWrites) {
  std::vector<ConfigData> configs = Named({"Lobby 😀", "东门", "กล้อง หน้า", "Москва"});
  StorageReportContent content = SampleContent(configs);
  content.Project = {"Site", "", "", "Gate 😀"};  // beyond the Basic Multilingual Plane
  const ReportTextStyle style = ReportTextStyleOf(content);
  EXPECT_EQ(style.namesNotShown, (std::vector<std::string>{"Gate 😀", "Lobby 😀", "กล้อง หน้า"}));

  const std::string text = ExtractText(Write(content));
  EXPECT_NE(text.find("Camera Configuration Details: 东门"), std::string::npos);
  EXPECT_NE(text.find("Camera Configuration Details: Москва"), std::string::npos);
  EXPECT_NE(text.find("Camera Configuration Details: Lobby\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Camera Configuration Details:\n"), std::string::npos) << text;  // Thai
  EXPECT_EQ(text.find("�"), std::string::npos) << text;
}

// The warning quotes each text on one line, a long one cut.
TEST(NamesNotShownText, QuotesEachTextOnOneLineCutWhereItIsLong) {
  EXPECT_EQ(NamesNotShownText({"Gate 😀", "Notes 😀\nsecond line"}),
            "No installed font shows every character of \"Gate 😀\", \"Notes 😀 second line\"; "
            "the report is written without those characters.");
  const std::string quoted = NamesNotShownText({"😀" + std::string(1000000, 'x')});
  EXPECT_NE(quoted.find("\"😀" + std::string(39, 'x') + "…\";"), std::string::npos) << quoted;
}

}  // namespace
