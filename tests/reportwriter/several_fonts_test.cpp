// Documents drawn in several Unicode fonts: each text in the first font that shows it, measured
// and wrapped in that font, and what its font does not show left out rather than drawn as a
// blank, a box or U+FFFD.
#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "tests/reportwriter/pdf_inspector.h"
#include "tests/reportwriter/report_fixture.h"
#include "tests/reportwriter/test_fonts.h"

namespace report_writer_test {
namespace {

constexpr const char* kDejaVu = "DejaVu Sans";
constexpr const char* kMicroHei = "WenQuanYi Micro Hei";

// The two bytes of each character's UTF-16 code, as the writer puts a text into the page.
std::string Utf16Bytes(const std::u16string& text) {
  std::string bytes;
  for (const char16_t c : text) {
    bytes += static_cast<char>(c >> 8);
    bytes += static_cast<char>(c & 0xFF);
  }
  return bytes;
}

// The BaseFont of a family as libharu names it (without the subset tag).
std::string PostScriptName(const std::string& family) {
  return family == kDejaVu ? "DejaVuSans" : "WenQuanYiMicroHei";
}

class SeveralFonts : public ReportFixture {
 protected:
  void SetUp() override {
    ReportFixture::SetUp();
    for (const char* family : {kDejaVu, kMicroHei}) {
      ASSERT_FALSE(InstalledFontFile(family).empty()) << family << " is not installed";
    }
  }

  // Names the fonts of families, in that order, for the next document of writer.
  static long SetFonts(zkPDFCreatorLibrary& writer, const std::vector<std::string>& families) {
    std::vector<std::string> files;
    for (const std::string& family : families) files.push_back(InstalledFontFile(family));
    std::vector<const char*> names;
    for (const std::string& file : files) names.push_back(file.c_str());
    const std::vector<int> faces(files.size(), 0);
    return writer.setUnicodeFonts(static_cast<int>(names.size()), names.data(), faces.data());
  }
};

struct TextsCase {
  const char* name;
  std::vector<std::string> families;  // the fonts, in the order given
  std::vector<std::string> texts;
  // Each line drawn, as UTF-16, with the family it is drawn in.
  std::vector<std::pair<std::u16string, std::string>> drawn;
};

void PrintTo(const TextsCase& c, std::ostream* out) { *out << c.name; }

class EachText : public SeveralFonts, public ::testing::WithParamInterface<TextsCase> {};

// The texts side by side in one row, then as description rows and chart labels: every line of
// them is drawn in its own font, and nothing is drawn that they do not hold.
TEST_P(EachText, IsDrawnInTheFirstFontThatShowsIt) {
  const TextsCase& c = GetParam();
  zkPDFCreatorLibrary writer;
  ASSERT_EQ(SetFonts(writer, c.families), 1);
  Open(writer);
  const int columns = static_cast<int>(c.texts.size());
  std::vector<int> widths(c.texts.size(), 100 / columns);
  widths[0] += 100 - columns * (100 / columns);
  ASSERT_EQ(writer.createTable(columns, widths.data(), true), 1);
  for (int i = 0; i < columns; ++i) ASSERT_EQ(writer.addColumnText(c.texts[i].c_str(), i), 1);
  ASSERT_EQ(writer.moveToNextRow(), 1);
  ASSERT_EQ(writer.endTable(), 1);
  ASSERT_EQ(writer.startReportDescriptionTable(), 1);
  for (const std::string& text : c.texts) ASSERT_EQ(writer.addReportDescription(text.c_str()), 1);
  ASSERT_EQ(writer.endReportDescriptionTable(), 1);
  std::vector<const char*> labels, valueTexts;
  for (const std::string& text : c.texts) labels.push_back(text.c_str());
  valueTexts.assign(labels.size(), "1 GB");
  const std::vector<double> values(labels.size(), 1);
  ASSERT_EQ(
      writer.addHorizontalBarChart("GB", columns, labels.data(), values.data(), valueTexts.data()),
      1);
  ASSERT_EQ(writer.saveAndClosePDFFile(), 1);

  const PdfContent pdf = ReadPdf(File("report.pdf"));
  std::u16string shown = u" .GBPage0123456789of";
  for (const auto& [text, family] : c.drawn) {
    shown += text;
    int found = 0;
    for (const TextRun& run : pdf.pages.at(0).texts) {
      if (run.text != Utf16Bytes(text)) continue;
      ++found;
      EXPECT_NE(run.font.find(PostScriptName(family)), std::string::npos) << run.font;
    }
    // In the row, in its description row and, on one line, as a chart label.
    EXPECT_GE(found, 2) << family;
  }
  // Beside them, only the writer's own texts: page number, scale marks, value texts.
  for (const TextRun& run : pdf.pages.at(0).texts) {
    for (std::size_t i = 0; i + 1 < run.text.size(); i += 2) {
      const auto code = static_cast<char16_t>(static_cast<unsigned char>(run.text[i]) << 8 |
                                              static_cast<unsigned char>(run.text[i + 1]));
      EXPECT_NE(shown.find(code), std::u16string::npos)
          << "U+" << std::hex << static_cast<int>(code) << " drawn in " << run.font;
    }
  }
  EXPECT_EQ(ExtractText(File("report.pdf")).find("\uFFFD"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, EachText,
    ::testing::Values(TextsCase{"Latin1252OnlyInTheFirstFont",
                                {kMicroHei, kDejaVu},
                                {"Café Zürich – Ærø"},
                                {{u"Café Zürich – Ærø", kMicroHei}}},
                      TextsCase{"Greek",
                                {kDejaVu, kMicroHei},
                                {"Κάμερα εισόδου"},
                                {{u"Κάμερα εισόδου", kDejaVu}}},
                      TextsCase{"ArabicBesideChinese",
                                {kMicroHei, kDejaVu},
                                {"بوابة الشمال", "东门摄像机"},
                                {{u"بوابة الشمال", kDejaVu}, {u"东门摄像机", kMicroHei}}},
                      TextsCase{"EmojiLeftOut",
                                {kDejaVu, kMicroHei},
                                {"Lobby \U0001F600", "东门 \U0001F600"},
                                {{u"Lobby ", kDejaVu}, {u"东门 ", kMicroHei}}},
                      TextsCase{"NoFontShowsThaiTheEarlierWinsTheTie",
                                {kDejaVu, kMicroHei},
                                {"กล้อง Gate"},
                                {{u" Gate", kDejaVu}}},
                      TextsCase{"LineBreakIsNoCharacter",
                                {kMicroHei, kDejaVu},
                                {"Σημειώσεις\nδεύτερη"},
                                {{u"Σημειώσεις", kMicroHei}, {u"δεύτερη", kMicroHei}}}),
    [](const auto& info) { return std::string(info.param.name); });

struct RunsCase {
  const char* name;
  std::string text;
  // Each run drawn, as UTF-16, with the family it is drawn in.
  std::vector<std::pair<std::u16string, std::string>> runs;
  std::vector<std::string> words;  // as pdftotext reads the line back
};

void PrintTo(const RunsCase& c, std::ostream* out) { *out << c.name; }

class InRuns : public SeveralFonts, public ::testing::WithParamInterface<RunsCase> {};

// With runs on, a text that no one font shows whole prints whole: in the title, a cell, a
// description row and a chart label each run is in the first font that shows it, and only what
// no font shows is left out. A text that one font shows whole keeps that font.
TEST_P(InRuns, EachRunIsInTheFirstFontThatShowsIt) {
  const RunsCase& c = GetParam();
  zkPDFCreatorLibrary writer;
  ASSERT_EQ(SetFonts(writer, {kDejaVu, kMicroHei}), 1);
  ASSERT_EQ(writer.setUnicodeFontRuns(true), 1);
  Open(writer);
  ASSERT_EQ(writer.addReportTitle(c.text.c_str()), 1);
  int width[] = {100};
  ASSERT_EQ(writer.createTable(1, width, true), 1);
  ASSERT_EQ(writer.addColumnText(c.text.c_str(), 0), 1);
  ASSERT_EQ(writer.moveToNextRow(), 1);
  ASSERT_EQ(writer.endTable(), 1);
  ASSERT_EQ(writer.startReportDescriptionTable(), 1);
  ASSERT_EQ(writer.addReportDescription(c.text.c_str()), 1);
  ASSERT_EQ(writer.endReportDescriptionTable(), 1);
  const char* labels[] = {c.text.c_str()};
  const char* valueTexts[] = {"1 GB"};
  const double values[] = {1};
  ASSERT_EQ(writer.addHorizontalBarChart("GB", 1, labels, values, valueTexts), 1);
  ASSERT_EQ(writer.saveAndClosePDFFile(), 1);

  const PdfContent pdf = ReadPdf(File("report.pdf"));
  for (const auto& [run, family] : c.runs) {
    int found = 0;
    for (const TextRun& drawn : pdf.pages.at(0).texts) {
      if (drawn.text != Utf16Bytes(run)) continue;
      ++found;
      EXPECT_NE(drawn.font.find(PostScriptName(family)), std::string::npos) << drawn.font;
    }
    EXPECT_EQ(found, 4) << family;  // title, cell, description, label
  }
  const std::string text = ExtractText(File("report.pdf"));
  for (const std::string& word : c.words) {
    std::size_t count = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
      ++count;
    EXPECT_EQ(count, 4U) << word << " in\n" << text;
  }
  EXPECT_EQ(text.find("\uFFFD"), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, InRuns,
    ::testing::Values(
        RunsCase{"ArabicAndChinese",
                 "بوابة 东门",
                 {{u"بوابة ", kDejaVu}, {u"东门", kMicroHei}},
                 {"东门"}},
        RunsCase{"LatinGreekArabicAndChinese",
                 "Gate Αθήνα بوابة 东门",
                 {{u"Gate Αθήνα بوابة ", kDejaVu}, {u"东门", kMicroHei}},
                 {"Gate Αθήνα", "东门"}},
        RunsCase{"EmojiNoFontShows",
                 "Lobby \U0001F600 بوابة 东门",
                 {{u"Lobby  بوابة ", kDejaVu}, {u"东门", kMicroHei}},
                 {"Lobby", "东门"}},
        RunsCase{"LatinGreekAndChineseInTheFontThatShowsThemAll",
                 "Gate Αθήνα 东门",
                 {{u"Gate Αθήνα 东门", kMicroHei}},
                 {"Gate Αθήνα 东门"}},
        RunsCase{"OneFontShowsItWhole",
                 "Κάμερα εισόδου",
                 {{u"Κάμερα εισόδου", kDejaVu}},
                 {"Κάμερα εισόδου"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A long mixed text in runs wraps at the widths of each character's font: every word stays
// inside its cell, the Chinese ones broken between characters.
TEST_F(SeveralFonts, TextInRunsWrapsInsideItsCell) {
  const std::string mixed =
      "بوابة الشمال 东京駅前広場北口監視カメラ Gate Αθήνα 东京駅前広場北口監視カメラ بوابة";
  zkPDFCreatorLibrary writer;
  ASSERT_EQ(SetFonts(writer, {kDejaVu, kMicroHei}), 1);
  ASSERT_EQ(writer.setUnicodeFontRuns(true), 1);
  Open(writer);
  int widths[] = {20, 80};
  ASSERT_EQ(writer.createTable(2, widths, true), 1);
  ASSERT_EQ(writer.addColumnText(mixed.c_str(), 0), 1);
  ASSERT_EQ(writer.addColumnText("Gate", 1), 1);
  ASSERT_EQ(writer.moveToNextRow(), 1);
  ASSERT_EQ(writer.endTable(), 1);
  ASSERT_EQ(writer.saveAndClosePDFFile(), 1);

  const PdfContent pdf = ReadPdf(File("report.pdf"));
  ASSERT_EQ(pdf.pages.at(0).rectangles.size(), 2U);
  EXPECT_GE(pdf.pages[0].rectangles[0].height, 10 + 12 * 4);
  for (const Word& word : ExtractWords(File("report.pdf"))) {
    if (word.yMin > 700 || word.text == "Gate") continue;  // the page number, the other cell
    EXPECT_GE(word.xMin, 40) << word.text;
    EXPECT_LE(word.xMax, 143.01) << word.text;
  }
}

// A row of an Arabic, a Chinese and a Latin cell in 20/20/60 columns: each cell wraps in the
// widths of its own font (98 points hold twelve ideographs at size 8), the row is as high as
// its tallest cell, and a row that does not fit moves to the next page whole.
TEST_F(SeveralFonts, ARowOfMixedFontsWrapsEachCellInItsFont) {
  const std::string arabic = "بوابة الشمال الرئيسية للموقف";
  const std::string chinese = "東京駅前広場北口監視カメラ第一東京駅前広場北口監視カメラ第二";
  zkPDFCreatorLibrary writer;
  ASSERT_EQ(SetFonts(writer, {kDejaVu, kMicroHei}), 1);
  Open(writer);
  int widths[] = {20, 20, 60};
  ASSERT_EQ(writer.createTable(3, widths, true), 1);
  // Rows of one line (22 points) down to just above the bottom: the row of three lines does
  // not fit there.
  for (int row = 0; row < 30; ++row) {
    ASSERT_EQ(writer.addColumnText("filler", 0), 1);
    ASSERT_EQ(writer.moveToNextRow(), 1);
  }
  ASSERT_EQ(writer.addColumnText(arabic.c_str(), 0), 1);
  ASSERT_EQ(writer.addColumnText(chinese.c_str(), 1), 1);
  ASSERT_EQ(writer.addColumnText("Gate", 2), 1);
  ASSERT_EQ(writer.moveToNextRow(), 1);
  ASSERT_EQ(writer.endTable(), 1);
  ASSERT_EQ(writer.saveAndClosePDFFile(), 1);

  const PdfContent pdf = ReadPdf(File("report.pdf"));
  ASSERT_EQ(pdf.pages.size(), 2U);
  const PageContent& page = pdf.pages[1];
  ASSERT_EQ(page.rectangles.size(), 3U);
  for (const Rectangle& cell : page.rectangles) {
    EXPECT_EQ(cell.height, 10 + 12 * 3);  // the Chinese cell's three lines
    EXPECT_EQ(cell.y + cell.height, 781);
  }
  std::vector<std::u16string> arabicLines, chineseLines;
  for (const TextRun& run : page.texts) {
    std::u16string line;
    for (std::size_t i = 0; i + 1 < run.text.size(); i += 2) {
      line += static_cast<char16_t>(static_cast<unsigned char>(run.text[i]) << 8 |
                                    static_cast<unsigned char>(run.text[i + 1]));
    }
    if (run.x < 143 && run.font.find("DejaVuSans") != std::string::npos) {
      arabicLines.push_back(line);
    } else if (run.x < 246 && run.font.find("WenQuanYiMicroHei") != std::string::npos) {
      chineseLines.push_back(line);
    }
  }
  EXPECT_EQ(arabicLines, (std::vector<std::u16string>{u"بوابة الشمال ", u"الرئيسية للموقف"}));
  EXPECT_EQ(chineseLines,
            (std::vector<std::u16string>{u"東京駅前広場北口監視カメ", u"ラ第一東京駅前広場北口監",
                                         u"視カメラ第二"}));
  // Every word inside its cell, the Arabic ones wrapped at DejaVu's widths.
  const double edges[] = {40, 143, 246, 555};
  for (const Word& word : ExtractWords(File("report.pdf"))) {
    if (word.yMin > 100) continue;  // the page numbers
    const bool inACell = std::any_of(
        std::begin(edges), std::end(edges) - 1,
        [&](const double& left) { return word.xMin >= left && word.xMax <= (&left)[1] + 0.01; });
    EXPECT_TRUE(inACell) << word.text << " from " << word.xMin << " to " << word.xMax;
  }
}

TEST_F(SeveralFonts, AreCheckedAsTheyAreGiven) {
  const std::string dejaVu = InstalledFontFile(kDejaVu);
  const char* files[] = {dejaVu.c_str(), dejaVu.c_str()};
  const int faces[] = {0, 0};
  const int negative[] = {0, -1};
  zkPDFCreatorLibrary writer;
  EXPECT_EQ(writer.setUnicodeFonts(-1, files, faces), -104);
  EXPECT_EQ(writer.setUnicodeFonts(1, nullptr, faces), -114);
  EXPECT_EQ(writer.setUnicodeFonts(1, files, nullptr), -114);
  EXPECT_EQ(writer.setUnicodeFonts(2, files, negative), -104);
  const char* withNull[] = {dejaVu.c_str(), nullptr};
  EXPECT_EQ(writer.setUnicodeFonts(2, withNull, faces), -114);

  // A font named twice is one font of the document.
  ASSERT_EQ(writer.setUnicodeFonts(2, files, faces), 1);
  Open(writer);
  ASSERT_EQ(writer.addReportTitle("Κάμερα"), 1);
  ASSERT_EQ(writer.saveAndClosePDFFile(), 1);
  EXPECT_EQ(ReadPdf(File("report.pdf")).embeddedFontFiles, 1);

  const std::string missing = PathText("missing.ttf");
  const char* unreadable[] = {dejaVu.c_str(), missing.c_str()};
  ASSERT_EQ(writer.setUnicodeFonts(2, unreadable, faces), 1);
  EXPECT_EQ(writer.initPDFFile(PathText("other.pdf").c_str(), true), -107);

  // None: Helvetica and Windows-1252 again.
  ASSERT_EQ(writer.setUnicodeFonts(0, nullptr, nullptr), 1);
  Open(writer);
  ASSERT_EQ(writer.addReportTitle("Caf\xE9"), 1);
  ASSERT_EQ(writer.saveAndClosePDFFile(), 1);
  EXPECT_EQ(ReadPdf(File("report.pdf")).fontNames, std::vector<std::string>{"Helvetica"});
}

}  // namespace
}  // namespace report_writer_test
