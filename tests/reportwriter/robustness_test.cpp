// Bad input and failures outside the library: the document survives or the failure is
// reported, and nothing hangs.
#include <fstream>
#include <string>

#include "tests/reportwriter/jpeg_fixture.h"
#include "tests/reportwriter/pdf_inspector.h"
#include "tests/reportwriter/report_fixture.h"

namespace report_writer_test {
namespace {

namespace fs = std::filesystem;

using Robustness = ReportFixture;

// A file with the right extension but unusable content is accepted when the cell is set. The
// failure shows when the row is drawn, and then as text in the cell instead of an error code.
TEST_F(Robustness, UnreadablePictureShowsAsTextAndTheRestOfTheDocumentSurvives) {
  std::ofstream(File("broken.jpg")) << "not a picture at all";
  WriteJpeg(File("good.jpg"), 40, 20);
  zkPDFCreatorLibrary writer;
  Open(writer);
  int widths[] = {50, 50};
  ASSERT_EQ(writer.createTable(2, widths, false), 1);
  // Returns 1 because this call does not look into the file's content; the row below still
  // succeeds too.
  ASSERT_EQ(writer.addColumnJPEGImage(PathText("broken.jpg").c_str(), 0), 1);
  writer.addColumnText("first", 1);
  ASSERT_EQ(writer.moveToNextRow(), 1);
  // Turns column 1 from a text cell into a picture cell, which the following 80 rows then draw
  // again.
  ASSERT_EQ(writer.addColumnJPEGImage(PathText("good.jpg").c_str(), 1), 1);
  for (int i = 0; i < 80; ++i) {
    ASSERT_EQ(writer.moveToNextRow(), 1);
  }
  ASSERT_EQ(writer.saveAndClosePDFFile(), 1);

  const PdfContent pdf = ReadPdf(File("report.pdf"));
  ASSERT_GE(pdf.pages.size(), 3U);
  // The cell stayed a text cell: later rows show the text again, up to the last page.
  const std::string invalid = "Invalid Image-" + PathText("broken.jpg");
  for (const PageContent& page : pdf.pages) {
    std::string shown;
    for (const TextRun& run : page.texts) {
      // x == 45 picks the first column. The text may be wrapped over several lines, so runs are
      // joined until its full length is reached, which compares the first row of the page and
      // ignores the repeats below it.
      if (run.x == 45 && shown.size() < invalid.size()) {
        shown += run.text;
      }
    }
    EXPECT_EQ(shown, invalid);
  }
  EXPECT_FALSE(pdf.pages.back().images.empty());
  const std::string count = std::to_string(pdf.pages.size());
  EXPECT_NE(pdf.pages.back().FindText("Page " + count + " of " + count), nullptr);
}

// The picture is opened when a row is drawn, not when the cell is set. After a failed drawing the
// cell is a text cell for good, even if the file comes back.
TEST_F(Robustness, PictureRemovedBeforeTheRowIsDrawnShowsAsText) {
  WriteJpeg(File("gone.jpg"), 8, 8);
  zkPDFCreatorLibrary writer;
  Open(writer);
  int widths[] = {100};
  ASSERT_EQ(writer.createTable(1, widths, false), 1);
  ASSERT_EQ(writer.addColumnJPEGImage(PathText("gone.jpg").c_str(), 0), 1);
  fs::remove(File("gone.jpg"));
  ASSERT_EQ(writer.moveToNextRow(), 1);
  // The file is valid again before the second row, yet that row must still show the text.
  WriteJpeg(File("gone.jpg"), 8, 8);
  ASSERT_EQ(writer.moveToNextRow(), 1);
  ASSERT_EQ(writer.saveAndClosePDFFile(), 1);
  const PageContent page = ReadPdf(File("report.pdf")).pages.at(0);
  const std::string invalid = "Invalid Image-" + PathText("gone.jpg");
  // One text per row and the page number. The message has to fit on a single line for this count
  // and for the comparisons below.
  ASSERT_EQ(page.texts.size(), 3U);
  EXPECT_EQ(page.texts[0].text, invalid);
  EXPECT_EQ(page.texts[1].text, invalid);
  EXPECT_TRUE(page.images.empty());
  // A row with one line of text would be 10 + 12 = 22 high; this one has no height for the message
  // that replaced the picture.
  EXPECT_EQ(page.rectangles.at(0).height, 10);
}

// initPDFFile does not notice the missing folder. The save reports it with -107 and closes the
// document all the same, so the writer can start another one.
TEST_F(Robustness, WriteIntoAMissingFolderIsReportedAndClosesTheDocument) {
  zkPDFCreatorLibrary writer;
  const std::string path = PathText("missing/report.pdf");
  ASSERT_EQ(writer.initPDFFile(path.c_str(), false), 1);
  writer.addReportTitle("lost");
  EXPECT_EQ(writer.saveAndClosePDFFile(), -107);
  EXPECT_EQ(writer.addReportTitle("closed"), -100);
  EXPECT_EQ(writer.initPDFFile(PathText("report.pdf").c_str(), false), 1);
  EXPECT_EQ(writer.saveAndClosePDFFile(), 1);
}

// Texts are cut at 259 bytes, but a path must not be: a shortened one would name another file, and
// counting pages under the full name would fail.
TEST_F(Robustness, LongFilePathIsUsedWhole) {
  fs::path folder = folder_;
  // Grows by 41 characters a level, a separator and 40 letters, which keeps single names well
  // below the usual file name limit.
  while (folder.string().size() < 260) {
    folder /= std::string(40, 'd');
  }
  fs::create_directories(folder);
  // Appending an empty component adds the trailing separator.
  std::string path = (folder / "").string();
  path += std::string(300 - path.size() - 4, 'f') + ".pdf";
  ASSERT_EQ(path.size(), 300U);
  zkPDFCreatorLibrary writer;
  ASSERT_EQ(writer.initPDFFile(path.c_str(), false), 1);
  ASSERT_EQ(writer.saveAndClosePDFFile(), 1);
  EXPECT_EQ(CountPages(path), 1);
}

TEST_F(Robustness, LongTextsAreCutAt259Bytes) {
  std::string words;
  while (words.size() < 300) {
    // Pieces of six characters with changing digits, so a lost or repeated piece would show in the
    // comparison.
    words += "word" + std::to_string(words.size() % 10) + " ";
  }
  // 261 bytes. A cut at 259 keeps the 258 'h' and the 'X' and drops "YZ".
  const std::string header = std::string(258, 'h') + "XYZ";
  zkPDFCreatorLibrary writer;
  Open(writer);
  writer.addHeader(header.c_str(), false);
  int widths[] = {100};
  ASSERT_EQ(writer.createTable(1, widths, false), 1);
  ASSERT_EQ(writer.addColumnText(words.c_str(), 0), 1);
  ASSERT_EQ(writer.moveToNextRow(), 1);
  ASSERT_EQ(writer.saveAndClosePDFFile(), 1);
  const PageContent page = ReadPdf(File("report.pdf")).pages.at(0);
  std::string cell;
  std::string shownHeader;
  for (const TextRun& run : page.texts) {
    // Sorts the runs by position: above 780 is the header, and size 8 above 100 is the cell, which
    // leaves out the page number at the bottom.
    if (run.y > 780) {
      shownHeader += run.text;
    } else if (run.fontSize == 8 && run.y > 100) {
      cell += run.text;
    }
  }
  // Joining the wrapped lines gives the first 259 bytes unchanged, so the spaces at the line
  // breaks are kept.
  EXPECT_EQ(cell, words.substr(0, 259));
  EXPECT_EQ(shownHeader.find("YZ"), std::string::npos);
}

struct NarrowCase {
  const char* name;
  std::vector<int> widths;
};

void PrintTo(const NarrowCase& row, std::ostream* out) { *out << row.name; }

// A class of its own because TEST_P needs the parameter interface on top of the fixture.
class NarrowColumn : public Robustness, public ::testing::WithParamInterface<NarrowCase> {};

// Text loses 5 points of its column to the inset, so these columns leave no room at all. Wrapping
// must still take one character a line, or it would not come to an end.
TEST_P(NarrowColumn, DrawsOneCharacterPerLine) {
  // A copy, since the parameter is const and data() has to give a pointer to non-const int.
  std::vector<int> widths = GetParam().widths;
  zkPDFCreatorLibrary writer;
  Open(writer);
  ASSERT_EQ(writer.createTable(static_cast<int>(widths.size()), widths.data(), false), 1);
  ASSERT_EQ(writer.addColumnText("abc de", 0), 1);
  ASSERT_EQ(writer.moveToNextRow(), 1);
  ASSERT_EQ(writer.saveAndClosePDFFile(), 1);
  const PageContent page = ReadPdf(File("report.pdf")).pages.at(0);
  // At least six, because the page number adds runs of its own.
  ASSERT_GE(page.texts.size(), 6U);
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(page.texts[i].text, std::string(1, "abc de"[i]));
  }
  // The space counts as a character: six lines, 10 + 72 = 82 points.
  EXPECT_EQ(page.rectangles.at(0).height, 10 + 12 * 6);
}

// Each pair sums to 100, so createTable accepts it. One percent is 5 points, which the inset uses
// up; the others have no width or less than none.
INSTANTIATE_TEST_SUITE_P(Widths, NarrowColumn,
                         ::testing::Values(NarrowCase{"FivePoints", {1, 99}},
                                           NarrowCase{"ZeroPoints", {0, 100}},
                                           NarrowCase{"NegativeWidth", {-1, 101}}),
                         [](const auto& info) { return std::string(info.param.name); });

// No startReportDescriptionTable comes first, so there is no column width to wrap against. The
// text must still be drawn, and the call must return.
TEST_F(Robustness, DescriptionWithoutColumnLayoutTerminates) {
  zkPDFCreatorLibrary writer;
  Open(writer);
  ASSERT_EQ(writer.addReportDescription("no layout yet"), 1);
  ASSERT_EQ(writer.saveAndClosePDFFile(), 1);
  const PageContent page = ReadPdf(File("report.pdf")).pages.at(0);
  EXPECT_NE(page.FindText("n"), nullptr);
}

TEST_F(Robustness, HugeTextsKeepTheDocumentWritable) {
  std::string huge(100000, 'x');
  // A space at every eighth position makes words of seven letters, so the text can be wrapped at
  // spaces.
  for (std::size_t i = 7; i < huge.size(); i += 8) {
    huge[i] = ' ';
  }
  zkPDFCreatorLibrary writer;
  Open(writer);
  ASSERT_EQ(writer.addReportTitle(huge.c_str()), 1);
  ASSERT_EQ(writer.startReportDescriptionTable(), 1);
  ASSERT_EQ(writer.addReportDescription(huge.c_str()), 1);
  ASSERT_EQ(writer.addReportDescription("after"), 1);
  EXPECT_EQ(writer.saveAndClosePDFFile(), 1);
  // "after" still lands on the first page, so the huge title and description did not fill it.
  EXPECT_NE(ReadPdf(File("report.pdf")).pages.at(0).FindText("after"), nullptr);
}

// Without a Unicode font, input bytes are read as Windows-1252, while the extracted text is UTF-8.
// The byte E9 comes back as C3 A9, and 80, the euro sign, as E2 82 AC.
TEST_F(Robustness, WindowsLatinLettersComeBackAsWritten) {
  zkPDFCreatorLibrary writer;
  Open(writer);
  writer.addReportTitle("Caf\xe9");
  writer.addFooter("B\xfcro \x80 5", false);
  int widths[] = {100};
  ASSERT_EQ(writer.createTable(1, widths, false), 1);
  // The literal is split because a hex escape takes in all hex digits that follow: "\xdfe" would
  // be read as one escape.
  writer.addColumnText(
      "Stra\xdf"
      "e",
      0);
  ASSERT_EQ(writer.moveToNextRow(), 1);
  ASSERT_EQ(writer.saveAndClosePDFFile(), 1);
  const std::string text = ExtractText(File("report.pdf"));
  EXPECT_NE(text.find("Caf\xc3\xa9"), std::string::npos) << text;
  EXPECT_NE(text.find("B\xc3\xbcro \xe2\x82\xac 5"), std::string::npos) << text;
  EXPECT_NE(text.find("Stra\xc3\x9f"
                      "e"),
            std::string::npos)
      << text;
}

}  // namespace
}  // namespace report_writer_test
