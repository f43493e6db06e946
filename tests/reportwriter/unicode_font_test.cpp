// Documents drawn in a Unicode font: every script comes back as typed, lines break between
// characters and fit their cells, bad UTF-8 is shown rather than trusted, and documents
// without the font stay as they were.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/reportwriter/pdf_inspector.h"
#include "tests/reportwriter/report_fixture.h"
#include "tests/reportwriter/test_fonts.h"

namespace report_writer_test {
namespace {

// The name goes into the test name and must be plain ASCII; the text is UTF-8.
struct ScriptCase {
  const char* name;
  std::string text;
};

void PrintTo(const ScriptCase& c, std::ostream* out) { *out << c.name; }

// A local static, so the list exists by the time the test suites ask for it during static
// initialisation. CombiningMark uses separate accents, which must not come back merged into one
// character. In the last entry 不 is U+4E0D, whose low byte is a carriage return, and 乜 is U+4E5C,
// whose low byte is a backslash.
const std::vector<ScriptCase>& Scripts() {
  static const std::vector<ScriptCase> scripts = {
      {"Western", "Café Zürich – Ærøskøbing"},
      {"CentralEuropean", "Łódź Sp. z o.o. Žluťoučký kůň Győr"},
      {"Vietnamese", "Tiếng Việt cổng chính"},
      {"Greek", "Κάμερα εισόδου Ω"},
      {"Cyrillic", "Камера Москва"},
      {"Chinese", "中文 摄像机东门"},
      {"Japanese", "東京 カメラ ひらがな"},
      {"Korean", "서울 카메라 한국어"},
      {"CombiningMark", "Cafe\xCC\x81 nin\xCC\x83o"},
      // Codes holding the bytes of a carriage return, a line feed, "(", ")" and "\".
      {"BytesThatStringsEscape", "不上 小乜 丨丩 (a)\\b"},
  };
  return scripts;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // Leaves out blank lines, a lone form feed, which marks the end of a page, and page numbers. A
    // test text starting with "Page " would be dropped too.
    if (!line.empty() && line != "\f" && line.rfind("Page ", 0) != 0) lines.push_back(line);
  }
  return lines;
}

// Compares whole lines, so a text that was wrapped or gained a character does not count as found.
bool HasLine(const std::string& text, const std::string& line) {
  const std::vector<std::string> lines = Lines(text);
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class UnicodeFont : public ReportFixture {
 protected:
  void SetUp() override {
    ReportFixture::SetUp();
    font_ = InstalledFontFile("WenQuanYi Micro Hei");
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with an empty
    // font path.
    ASSERT_FALSE(font_.empty()) << "the package's CJK font is not installed";
  }

  // A document in the font with one one-column table of texts, as header and text cells;
  // characters, when given, are those named for the font's cut.
  PdfContent WriteTable(const std::vector<std::string>& texts, int widthPercent = 100,
                        const char* characters = nullptr) {
    // The checks below are EXPECT because ASSERT cannot be used in a function that returns a
    // value. A second call in one test overwrites report.pdf, so whatever is needed from the first
    // must be read before.
    zkPDFCreatorLibrary writer;
    // Set before Open because initPDFFile is the call that loads the font.
    EXPECT_EQ(writer.setUnicodeFont(font_.c_str(), 0), 1);
    EXPECT_EQ(writer.setUnicodeFontCharacters(characters), 1);
    Open(writer);
    // The sum is 100 either way: 100 gives {100, 0} with one column used, and 20 gives {20, 80}
    // with two.
    int widths[] = {widthPercent, 100 - widthPercent};
    EXPECT_EQ(writer.createTable(widthPercent == 100 ? 1 : 2, widths, true), 1);
    for (const std::string& text : texts) {
      EXPECT_EQ(writer.addTableHeader(text.c_str(), 0), 1);
      EXPECT_EQ(writer.moveToNextRow(), 1);
    }
    EXPECT_EQ(writer.endTable(), 1);
    EXPECT_EQ(writer.saveAndClosePDFFile(), 1);
    return ReadPdf(File("report.pdf"));
  }

  std::string font_;
};

class EveryScript : public UnicodeFont, public ::testing::WithParamInterface<ScriptCase> {};

// The prefix letter says which kind of text a match comes from; without it, one kind that works
// would hide another that does not.
TEST_P(EveryScript, ComesBackAsTypedInEveryKindOfText) {
  const std::string& text = GetParam().text;
  zkPDFCreatorLibrary writer;
  ASSERT_EQ(writer.setUnicodeFont(font_.c_str(), 0), 1);
  Open(writer);
  ASSERT_EQ(writer.addReportTitle(("T " + text).c_str()), 1);
  ASSERT_EQ(writer.addHeader(("H " + text).c_str(), false), 1);
  ASSERT_EQ(writer.addFooter(("F " + text).c_str(), true), 1);
  ASSERT_EQ(writer.startReportDescriptionTable(), 1);
  ASSERT_EQ(writer.addReportDescription(("D " + text).c_str()), 1);
  ASSERT_EQ(writer.endReportDescriptionTable(), 1);
  int widths[] = {50, 50};
  // Half-width columns still have to hold each text on one line, since the search below does not
  // look across line breaks.
  ASSERT_EQ(writer.createTable(2, widths, true), 1);
  ASSERT_EQ(writer.addTableHeader(("C " + text).c_str(), 0), 1);
  ASSERT_EQ(writer.addColumnHyperlink(("L " + text).c_str(), 1), 1);
  ASSERT_EQ(writer.moveToNextRow(), 1);
  ASSERT_EQ(writer.endTable(), 1);
  ASSERT_EQ(writer.saveAndClosePDFFile(), 1);

  const std::string read = ExtractText(File("report.pdf"));
  for (const char* kind : {"T ", "H ", "F ", "D ", "C ", "L "}) {
    EXPECT_NE(read.find(kind + text), std::string::npos) << kind << "in:\n" << read;
  }
  const PdfContent pdf = ReadPdf(File("report.pdf"));
  // Title, header, footer, description and cells share one embedded font.
  EXPECT_EQ(pdf.embeddedFontFiles, 1);
  ASSERT_EQ(pdf.fontNames.size(), 2U);  // the composite font and its descendant
  // The plus sign ends the tag that PDF puts before the name of a subset font.
  EXPECT_NE(pdf.fontNames[0].find("+WenQuanYiMicroHei"), std::string::npos) << pdf.fontNames[0];
}

INSTANTIATE_TEST_SUITE_P(Scripts, EveryScript, ::testing::ValuesIn(Scripts()),
                         [](const auto& info) { return std::string(info.param.name); });

// Mixing the scripts in one document must neither embed the font again for another script nor pull
// in the whole of it.
TEST_F(UnicodeFont, AllScriptsInOneDocumentEmbedOneSubsetFont) {
  std::vector<std::string> texts;
  for (const ScriptCase& script : Scripts()) texts.push_back(script.text);
  const PdfContent pdf = WriteTable(texts);
  const std::string read = ExtractText(File("report.pdf"));
  for (const std::string& text : texts) EXPECT_TRUE(HasLine(read, text)) << text << " in\n" << read;
  EXPECT_EQ(pdf.embeddedFontFiles, 1);
  // The collection holds some 50,000 glyphs in 5 MB; the document keeps the few it uses.
  EXPECT_LT(std::filesystem::file_size(File("report.pdf")), std::filesystem::file_size(font_) / 4);
}

// One text and the lines it must break into. The number of lines also gives the expected height of
// the row.
struct WrapCase {
  const char* name;
  std::string text;
  std::vector<std::string> lines;
};

void PrintTo(const WrapCase& c, std::ostream* out) { *out << c.name; }

class Wrapping : public UnicodeFont, public ::testing::WithParamInterface<WrapCase> {};

// Column 0 of a 20/80 table holds 98 points of text: twelve ideographs at size 8 (a header
// cell at size 10: nine).
TEST_P(Wrapping, BreaksBetweenCharactersAndKeepsEveryLineInItsCell) {
  const WrapCase& c = GetParam();
  const PdfContent pdf = WriteTable({c.text}, 20);
  const PageContent& page = pdf.pages.at(0);
  ASSERT_FALSE(page.rectangles.empty());
  // Four lines, for example, make 10 + 12 * 4 = 58 points.
  EXPECT_EQ(page.rectangles[0].height, 10 + 12 * static_cast<double>(c.lines.size()));
  // Compared with the spaces at the line ends: "Entrée Łódź Północ " keeps its last one.
  EXPECT_EQ(Lines(ExtractText(File("report.pdf"))), c.lines);
  // The text starts 5 points in and wraps at the column width less 5: at most the cell's
  // right border at 143.
  for (const Word& word : ExtractWords(File("report.pdf"))) {
    // Word positions count from the top of the page, where the table is, so larger values belong
    // to the bottom.
    if (word.yMin > 200) continue;  // the page number
    // 45 + 98 = 143, with a hundredth of a point left for rounding.
    EXPECT_LE(word.xMax, 143.01) << word.text;
  }
}

// Thirty ideographs break as 9, 9, 9 and 3. Latin text breaks at spaces, but a line may also end
// before an ideograph, so "Camera" shares its line with seven of them. A word of 24 letters that
// does not fit is halved into 12 and 12.
INSTANTIATE_TEST_SUITE_P(
    Texts, Wrapping,
    ::testing::Values(
        WrapCase{"IdeographsBreakAnywhere",
                 "東京駅前広場北口監視カメラ第一東京駅前広場北口監視カメラ第二",
                 {"東京駅前広場北口監", "視カメラ第一東京駅", "前広場北口監視カメ", "ラ第二"}},
        WrapCase{
            "LatinWordsStayWhole", "Entrée Łódź Północ Wschód", {"Entrée Łódź Północ", "Wschód"}},
        WrapCase{"MixedBreaksBeforeIdeographs",
                 "Camera 東京駅前広場北口",
                 {"Camera 東京駅前広場", "北口"}},
        WrapCase{"LongWordIsCutAtAHalvingBetweenCharacters",
                 "ŁódźŁódźŁódźŁódźŁódźŁódź",
                 {"ŁódźŁódźŁódź", "ŁódźŁódźŁódź"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The label is far too long for its place, so it must be shortened to a true beginning of itself
// plus an ellipsis.
TEST_F(UnicodeFont, ChartLabelIsCutBetweenCharactersWithAnEllipsis) {
  zkPDFCreatorLibrary writer;
  ASSERT_EQ(writer.setUnicodeFont(font_.c_str(), 0), 1);
  Open(writer);
  const std::string label = "東京駅前広場北口監視カメラ第一東京駅前広場北口監視カメラ第二";
  const char* labels[] = {label.c_str()};
  const double values[] = {2};
  const char* valueTexts[] = {"2 GB"};
  ASSERT_EQ(writer.addHorizontalBarChart("GB", 1, labels, values, valueTexts), 1);
  ASSERT_EQ(writer.saveAndClosePDFFile(), 1);
  std::string shown;
  for (const std::string& line : Lines(ExtractText(File("report.pdf")))) {
    // The ellipsis takes three bytes in UTF-8. The size check comes first because the subtraction
    // would wrap around for shorter lines.
    if (line.size() > 3 && line.compare(line.size() - 3, 3, "…") == 0) shown = line;
  }
  ASSERT_FALSE(shown.empty());
  const std::string kept = shown.substr(0, shown.size() - 3);
  // More than eight characters of three bytes each, so a label cut down to almost nothing also
  // fails.
  EXPECT_GT(kept.size(), 3U * 8);
  // A cut inside a character would leave bytes that do not match the start of the label.
  EXPECT_EQ(label.compare(0, kept.size(), kept), 0) << shown;
}

// Dark pixels of the first page, rendered in grey by poppler.
long InkOf(const std::filesystem::path& pdf) {
  const std::filesystem::path image = pdf.parent_path() / "ink";
  const std::string command = "pdftoppm -gray -r 144 -singlefile '" + pdf.string() + "' '" +
                              image.string() + "' 2>/dev/null";
  if (std::system(command.c_str()) != 0) return -1;
  std::ifstream in(image.string() + ".pgm", std::ios::binary);
  std::string magic;
  int width = 0, height = 0, maximum = 0;
  in >> magic >> width >> height >> maximum;
  // Skips the single whitespace between the PGM header and the pixels; otherwise it would be
  // counted as a dark pixel.
  in.get();
  long ink = 0;
  // The cast matters where char is signed: a light grey of 200 would be read as -56 and counted as
  // dark.
  for (char pixel; in.get(pixel);) ink += static_cast<unsigned char>(pixel) < 128 ? 1 : 0;
  return ink;
}

// A pair of titles that differ by the parts a composite glyph adds, so the difference in ink shows
// whether those parts were drawn.
struct GlyphCase {
  const char* name;
  const char* family;
  std::string composite;  // drawn from other glyphs of the font
  std::string base;       // the same without what the components add
};

void PrintTo(const GlyphCase& c, std::ostream* out) { *out << c.name; }

// Builds on ReportFixture and not on UnicodeFont because each case names its own font family.
class CompositeGlyphs : public ReportFixture, public ::testing::WithParamInterface<GlyphCase> {
 protected:
  // The page number is on the page in both measurements, so it cancels out when two titles are
  // compared.
  long InkOfTitle(const std::string& font, const std::string& title) {
    zkPDFCreatorLibrary writer;
    EXPECT_EQ(writer.setUnicodeFont(font.c_str(), 0), 1);
    Open(writer);
    EXPECT_EQ(writer.addReportTitle(title.c_str()), 1);
    EXPECT_EQ(writer.saveAndClosePDFFile(), 1);
    return InkOf(File("report.pdf"));
  }
};

// libharu alone leaves out the parts of composite glyphs: the page would show "e" for "ễ".
TEST_P(CompositeGlyphs, AreDrawnWithEveryPart) {
  const GlyphCase& c = GetParam();
  const std::string font = InstalledFontFile(c.family);
  ASSERT_FALSE(font.empty());
  // Both measurements use report.pdf, so the first is counted before the second overwrites it.
  const long composite = InkOfTitle(font, c.composite);
  const long base = InkOfTitle(font, c.base);
  // -1 means that the page could not be rendered, and a comparison with it would prove nothing.
  ASSERT_GE(base, 0);
  // The margin of 100 pixels keeps small differences in shape from passing as missing parts that
  // were drawn.
  EXPECT_GT(composite, base + 100) << composite << " dark pixels against " << base;
}

INSTANTIATE_TEST_SUITE_P(
    Glyphs, CompositeGlyphs,
    ::testing::Values(GlyphCase{"VietnameseInDejaVu", "DejaVu Sans", "ễổễổễổ", "eoeoeo"},
                      GlyphCase{"VietnameseInMicroHei", "WenQuanYi Micro Hei", "ễổễổễổ", "eoeoeo"},
                      GlyphCase{"CyrillicInMicroHei", "WenQuanYi Micro Hei", "йййййй", "ииииии"},
                      GlyphCase{"ChineseInMicroHei", "WenQuanYi Micro Hei", "京社摄驿", ""},
                      GlyphCase{"KoreanInMicroHei", "WenQuanYi Micro Hei", "서울한국", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The page as poppler draws it in grey, byte for byte.
std::string Rendering(const std::filesystem::path& pdf) {
  const std::filesystem::path image = pdf.parent_path() / "rendering";
  const std::string command = "pdftoppm -gray -r 144 -singlefile '" + pdf.string() + "' '" +
                              image.string() + "' 2>/dev/null";
  if (std::system(command.c_str()) != 0) return {};
  std::ifstream in(image.string() + ".pgm", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The characters of Scripts() are named in addition to these, so a case lists just what goes
// beyond them.
struct CutCase {
  const char* name;
  std::string named;            // the characters named for the cut
  std::string added;            // a text beyond them, written after the others
  int embeddedFontFiles;        // the cut alone, or the cut and then the whole font
};

void PrintTo(const CutCase& c, std::ostream* out) { *out << c.name; }

class FontCut : public UnicodeFont, public ::testing::WithParamInterface<CutCase> {};

// Every script, composite glyphs among them (Vietnamese, "й", many ideographs): the cut font
// draws what the whole font draws, and a character left out of the cut still prints.
TEST_P(FontCut, DrawsThePageAsTheWholeFontDoes) {
  const CutCase& c = GetParam();
  std::vector<std::string> texts;
  for (const ScriptCase& script : Scripts()) texts.push_back(script.text);
  texts.push_back(c.added);
  WriteTable(texts);
  // Taken now because the second WriteTable replaces the PDF and the next Rendering replaces the
  // image.
  const std::string whole = Rendering(File("report.pdf"));
  const auto wholeBytes = std::filesystem::file_size(File("report.pdf"));
  // Two failed renderings would both be empty and would compare as equal further down.
  ASSERT_FALSE(whole.empty());

  std::string named = c.named;
  for (const ScriptCase& script : Scripts()) named += script.text;
  const PdfContent pdf = WriteTable(texts, 100, named.c_str());
  EXPECT_EQ(Rendering(File("report.pdf")), whole);
  const std::string read = ExtractText(File("report.pdf"));
  for (const std::string& text : texts) EXPECT_TRUE(HasLine(read, text)) << text << " in\n" << read;
  EXPECT_EQ(pdf.embeddedFontFiles, c.embeddedFontFiles);
  // Size is compared just when the cut is the sole font; with a second one embedded, the saving is
  // not expected.
  if (c.embeddedFontFiles == 1) {
    EXPECT_LT(std::filesystem::file_size(File("report.pdf")), wholeBytes / 2);
  }
}

// 西 is in neither the named characters nor the scripts, so it brings in a second font file. The
// Latin letters and the ellipsis of the last case are not named either, yet the cut covers them
// and one file is enough.
INSTANTIATE_TEST_SUITE_P(
    Cuts, FontCut,
    ::testing::Values(CutCase{"EveryCharacterNamed", "Zusatz 東", "Zusatz 東", 1},
                      CutCase{"OneCharacterLeftOut", "Zusatz", "Zusatz 西", 2},
                      CutCase{"LatinLeftOutIsInTheCutAnyway", "", "Zusatz ÄÖÜ …", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UnicodeFont, MalformedTextIsShownAsReplacementCharacters) {
  // In turn: a byte that cannot occur in UTF-8, a three-byte character missing its last byte, a
  // well-formed character of four bytes, and an overlong encoding. Each sequence gives one
  // replacement character, not one per byte, and the text around it is kept.
  const std::string bad = "bad \xFF end \xE4\xB8 x \xF0\x9F\x98\x80 y \xC0\xAF z";
  WriteTable({bad});
  EXPECT_TRUE(HasLine(ExtractText(File("report.pdf")), "bad � end � x � y � z"))
      << ExtractText(File("report.pdf"));
}

TEST_F(UnicodeFont, LongTextIsCutBetweenCharacters) {
  std::string text;
  // 259 / 3 leaves one byte over, which must be dropped rather than shown as a broken character.
  for (int i = 0; i < 100; ++i) text += "東";  // 300 bytes, kept to 259: 86 characters
  const PdfContent pdf = WriteTable({text});
  std::string read;
  // The text wraps over several lines in the cell, so they are joined again before comparing.
  for (const std::string& line : Lines(ExtractText(File("report.pdf")))) read += line;
  EXPECT_EQ(read, text.substr(0, 86 * 3));
}

// The second half uses the same writer to show that a null path takes back a font set before,
// leaving the next document as if none had been set.
TEST_F(UnicodeFont, DocumentsWithoutItKeepTheStandardFont) {
  zkPDFCreatorLibrary writer;
  Open(writer);
  ASSERT_EQ(writer.addReportTitle("Caf\xE9"), 1);
  ASSERT_EQ(writer.saveAndClosePDFFile(), 1);
  const PdfContent before = ReadPdf(File("report.pdf"));
  EXPECT_EQ(before.embeddedFontFiles, 0);
  // The sole font is the standard one, which is named but not embedded.
  EXPECT_EQ(before.fontNames, std::vector<std::string>{"Helvetica"});

  ASSERT_EQ(writer.setUnicodeFont(font_.c_str(), 0), 1);
  ASSERT_EQ(writer.setUnicodeFont(nullptr, 0), 1);
  Open(writer);
  ASSERT_EQ(writer.addReportTitle("Caf\xE9"), 1);
  ASSERT_EQ(writer.saveAndClosePDFFile(), 1);
  const PdfContent after = ReadPdf(File("report.pdf"));
  EXPECT_EQ(after.embeddedFontFiles, 0);
  // The text in the page is still the single byte E9, not UTF-8.
  EXPECT_EQ(after.pages.at(0).texts.at(0).text, "Caf\xE9");
  EXPECT_NE(ExtractText(File("report.pdf")).find("Café"), std::string::npos);
}

// setUnicodeFont checks the index at once but not the file. The file is read by initPDFFile, which
// refuses with -107 and leaves the writer closed.
TEST_F(UnicodeFont, FontThatCannotBeReadRefusesTheDocument) {
  zkPDFCreatorLibrary writer;
  EXPECT_EQ(writer.setUnicodeFont(font_.c_str(), -1), -104);
  ASSERT_EQ(writer.setUnicodeFont(PathText("missing.ttf").c_str(), 0), 1);
  EXPECT_EQ(writer.initPDFFile(PathText("report.pdf").c_str(), true), -107);
  EXPECT_EQ(writer.addReportTitle("x"), -100);
  // Accepted although report.pdf does not exist yet; it is written on the next line, before
  // initPDFFile reads it.
  ASSERT_EQ(writer.setUnicodeFont(PathText("report.pdf").c_str(), 0), 1);  // not a font
  std::ofstream(File("report.pdf")) << "not a font";
  EXPECT_EQ(writer.initPDFFile(PathText("other.pdf").c_str(), true), -107);
  // Setting a readable font is enough to recover; the two refusals leave nothing behind in the
  // writer.
  ASSERT_EQ(writer.setUnicodeFont(font_.c_str(), 0), 1);
  EXPECT_EQ(writer.initPDFFile(PathText("other.pdf").c_str(), true), 1);
  EXPECT_EQ(writer.saveAndClosePDFFile(), 1);
}

}  // namespace
}  // namespace report_writer_test
