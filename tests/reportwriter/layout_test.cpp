// What lands on the page: geometry read back from the content streams.
#include <string>
#include <vector>

#include "tests/reportwriter/jpeg_fixture.h"
#include "tests/reportwriter/pdf_inspector.h"
#include "tests/reportwriter/report_fixture.h"

namespace report_writer_test {
namespace {

// initPDFFile leaves the cursor at 741; a table starts 10 below.
constexpr double kFirstRowTop = 731;

class Layout : public ReportFixture {
 protected:
  // Closes the document before reading it back, as the inspector works on the finished file. The
  // status is checked with EXPECT because ASSERT needs a function returning void.
  PdfContent SaveAndRead(zkPDFCreatorLibrary& writer) {
    EXPECT_EQ(writer.saveAndClosePDFFile(), 1);
    return ReadPdf(File("report.pdf"));
  }
};

struct RowCase {
  const char* name;
  std::string text;
  double height;
  std::vector<std::string> lines;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failure messages.
void PrintTo(const RowCase& row, std::ostream* out) { *out << row.name; }

class RowHeight : public Layout, public ::testing::WithParamInterface<RowCase> {};

// Column 0 of a 20/80 table is 103 points wide: 98 points of text, 12 'W's at size 8.
TEST_P(RowHeight, FollowsTheWrappedLines) {
  const RowCase& row = GetParam();
  zkPDFCreatorLibrary writer;
  Open(writer);
  int widths[] = {20, 80};
  ASSERT_EQ(writer.createTable(2, widths, false), 1);
  ASSERT_EQ(writer.addColumnText(row.text.c_str(), 0), 1);
  ASSERT_EQ(writer.moveToNextRow(), 1);
  const PageContent page = SaveAndRead(writer).pages.at(0);

  // Column 1 got no text, yet its cell is drawn too and shares the height of the row.
  ASSERT_EQ(page.rectangles.size(), 2U);
  const Rectangle& cell = page.rectangles[0];
  EXPECT_EQ(cell.x, 40);
  EXPECT_EQ(cell.width, 103);
  EXPECT_EQ(cell.height, row.height);
  // A PDF rectangle is placed by its lower edge, so a row of 46 points has y = 731 - 46 = 685.
  EXPECT_EQ(cell.y, kFirstRowTop - row.height);
  EXPECT_EQ(cell.lineWidth, 0.5);
  EXPECT_EQ(page.rectangles[1].height, row.height);

  std::vector<std::string> lines;
  // Stops at the expected number of lines, so later runs on the page are not compared; a surplus
  // wrapped line shows up in the cell height instead. If runs are missing, the shorter list fails
  // the final comparison.
  for (std::size_t i = 0; i < row.lines.size() && i < page.texts.size(); ++i) {
    const TextRun& run = page.texts[i];
    lines.push_back(run.text);
    EXPECT_EQ(run.x, 45);
    // The first baseline is 10 below the top of the row and further ones follow 12 apart: 721,
    // 709, 697.
    EXPECT_EQ(run.y, kFirstRowTop - 10 - 12 * static_cast<double>(i));
    EXPECT_EQ(run.fontSize, 8);
  }
  EXPECT_EQ(lines, row.lines);
}

// Two of these exceed the 12 'W's that fit on a line, so each group in the wrapping case gets its
// own line.
const std::string kW10(10, 'W');

// Expected heights are 10 plus 12 for each line: 10 when empty, 22 for one line, 58 for four. The
// case names become part of the test names, so they must be unique and purely alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Cells, RowHeight,
    ::testing::Values(
        RowCase{"Empty", "", 10, {}}, RowCase{"OneLine", "one line", 22, {"one line"}},
        RowCase{"ThreeLinesKeepTrailingSpace",
                kW10 + " " + kW10 + " " + kW10,
                46,
                {kW10 + " ", kW10 + " ", kW10}},
        RowCase{"LineFeedEndsALine", "one\ntwo", 34, {"one\n", "two"}},
        // 40 bytes: 20 and 10 are tried, 10 fits; then 15, 7; then 11; then 12 fit whole.
        RowCase{"LongWordCutAtHalvings",
                std::string(40, 'W'),
                58,
                {std::string(10, 'W'), std::string(7, 'W'), std::string(11, 'W'),
                 std::string(12, 'W')}}),
    [](const auto& info) { return std::string(info.param.name); });

// rowHeight is the expected height in points. A picture wider than the column is scaled down to
// it, 128 * 300 / 400 = 96; a narrower one keeps its pixel height, so 100x50 gives 50 and not 64.
struct ImageCase {
  const char* name;
  int pixelWidth;
  int pixelHeight;
  double rowHeight;
};

void PrintTo(const ImageCase& row, std::ostream* out) { *out << row.name; }

class ImageRow : public Layout, public ::testing::WithParamInterface<ImageCase> {};

// Column 0 of a 25/75 table is 128 points wide.
TEST_P(ImageRow, HeightFollowsTheAspectAndThePictureFillsTheCell) {
  const ImageCase& row = GetParam();
  WriteJpeg(File("picture.jpg"), row.pixelWidth, row.pixelHeight);
  zkPDFCreatorLibrary writer;
  Open(writer);
  int widths[] = {25, 75};
  ASSERT_EQ(writer.createTable(2, widths, false), 1);
  ASSERT_EQ(writer.addColumnJPEGImage(PathText("picture.jpg").c_str(), 0), 1);
  ASSERT_EQ(writer.moveToNextRow(), 1);
  const PageContent page = SaveAndRead(writer).pages.at(0);

  ASSERT_FALSE(page.rectangles.empty());
  // A quarter of the 515 points between the margins is 128.75, truncated to 128.
  EXPECT_EQ(page.rectangles[0].width, 128);
  EXPECT_EQ(page.rectangles[0].height, row.rowHeight);
  ASSERT_EQ(page.images.size(), 1U);
  const ImagePlacement& image = page.images[0];
  // The picture is inset by 2 points on each side whatever its own proportions: 124 wide in a cell
  // of 128, and for the 96-point row 92 high with its lower edge at 731 - 96 + 2 = 637.
  EXPECT_EQ(image.x, 42);
  EXPECT_EQ(image.y, kFirstRowTop - row.rowHeight + 2);
  EXPECT_EQ(image.width, 124);
  EXPECT_EQ(image.height, row.rowHeight - 4);
}

INSTANTIATE_TEST_SUITE_P(Pictures, ImageRow,
                         ::testing::Values(ImageCase{"Landscape400x300", 400, 300, 96},
                                           ImageCase{"Wide100x50", 100, 50, 50},
                                           ImageCase{"NarrowerThanColumn50x100", 50, 100, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

// Half of 515 is 257.5. Both columns get 257, and the second starts at 40 + 257 = 297, so the
// table ends at 554, one point short of the right margin at 555.
TEST_F(Layout, HalvesOfTheTableAreTruncatedToWholePoints) {
  zkPDFCreatorLibrary writer;
  Open(writer);
  int widths[] = {50, 50};
  ASSERT_EQ(writer.createTable(2, widths, false), 1);
  ASSERT_EQ(writer.moveToNextRow(), 1);
  const PageContent page = SaveAndRead(writer).pages.at(0);
  ASSERT_EQ(page.rectangles.size(), 2U);
  EXPECT_EQ(page.rectangles[0].x, 40);
  EXPECT_EQ(page.rectangles[0].width, 257);
  EXPECT_EQ(page.rectangles[1].x, 297);
  EXPECT_EQ(page.rectangles[1].width, 257);
}

TEST_F(Layout, DocumentCarriesOnlyTheProducerAndUncompressedPagesOfTheDefaultSize) {
  zkPDFCreatorLibrary writer;
  Open(writer);
  const PdfContent pdf = SaveAndRead(writer);
  // Compares the whole map, so any additional information key, such as a creation date, fails the
  // test as well.
  EXPECT_EQ(pdf.info,
            (std::map<std::string, std::string>{{"Producer", "Quarnel PDF Creator Library V1"}}));
  ASSERT_EQ(pdf.pages.size(), 1U);
  EXPECT_EQ(pdf.pages[0].width, 595);
  EXPECT_EQ(pdf.pages[0].height, 841);
  EXPECT_FALSE(pdf.pages[0].compressed);
}

TEST_F(Layout, TitleBoxAndDescriptionRowsOnTheFirstPage) {
  zkPDFCreatorLibrary writer;
  Open(writer);
  ASSERT_EQ(writer.startReportDescriptionTable(), 1);
  ASSERT_EQ(writer.addReportDescription("first description"), 1);
  ASSERT_EQ(writer.addReportDescription("second description"), 1);
  ASSERT_EQ(writer.endReportDescriptionTable(), 1);
  int widths[] = {100};
  ASSERT_EQ(writer.createTable(1, widths, false), 1);
  // 40 rows of 22 points need 880, more than a page holds, so the second page is already current
  // when the title is added.
  for (int i = 0; i < 40; ++i) {
    writer.addColumnText(("row " + std::to_string(i)).c_str(), 0);
    ASSERT_EQ(writer.moveToNextRow(), 1);
  }
  // Drawn late, still on the first page.
  ASSERT_EQ(writer.addReportTitle("Report Title"), 1);
  const PdfContent pdf = SaveAndRead(writer);
  ASSERT_EQ(pdf.pages.size(), 2U);

  const PageContent& first = pdf.pages[0];
  // The title was added after the rows, which makes its box the last rectangle of the first page.
  const Rectangle& box = first.rectangles.back();
  EXPECT_EQ(box.lineWidth, 1);
  EXPECT_EQ(box.x, 40);
  // The box spans 741 to 781, the 40 points above the place where the cursor starts; the title's
  // baseline is 10 above its lower edge.
  EXPECT_EQ(box.y, 741);
  EXPECT_EQ(box.width, 515);
  EXPECT_EQ(box.height, 40);
  const TextRun* title = first.FindText("Report Title");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->fontSize, 18);
  EXPECT_EQ(title->y, 751);
  // Centred text must start to the left of the page centre at 297.5; a range avoids depending on
  // exact font metrics.
  EXPECT_GT(title->x, 200);
  EXPECT_LT(title->x, 297);

  // Description rows are 20 points high and stack down from 731: their lower edges are 711 and
  // 691. Their text is inset by 10, against 5 in table cells.
  EXPECT_EQ(first.rectangles[0].y, 711);
  EXPECT_EQ(first.rectangles[0].height, 20);
  EXPECT_EQ(first.rectangles[0].width, 515);
  EXPECT_EQ(first.rectangles[1].y, 691);
  const TextRun* description = first.FindText("first description");
  ASSERT_NE(description, nullptr);
  EXPECT_EQ(description->x, 50);
  EXPECT_EQ(description->y, 721);
  EXPECT_EQ(description->fontSize, 8);

  // Table cells are stroked at 0.5 and the title box at 1, so this shows that no title box was
  // drawn on the second page.
  for (const Rectangle& rectangle : pdf.pages[1].rectangles) {
    EXPECT_EQ(rectangle.lineWidth, 0.5);
  }
  EXPECT_EQ(pdf.pages[1].FindText("Report Title"), nullptr);
}

TEST_F(Layout, RowThatWouldReachTheBottomMarginStartsAtTheTopOfANewPage) {
  zkPDFCreatorLibrary writer;
  Open(writer);
  int widths[] = {100};
  ASSERT_EQ(writer.createTable(1, widths, false), 1);
  // Set once for 31 rows: the cell keeps its text from one row to the next, which the check for
  // "row" on the second page relies on.
  writer.addColumnText("row", 0);
  for (int i = 0; i < 31; ++i) {
    ASSERT_EQ(writer.moveToNextRow(), 1);
  }
  const PdfContent pdf = SaveAndRead(writer);
  ASSERT_EQ(pdf.pages.size(), 2U);
  // 731 - 30 * 22 = 71; one more row would end at 49.
  ASSERT_EQ(pdf.pages[0].rectangles.size(), 30U);
  EXPECT_EQ(pdf.pages[0].rectangles.back().y, 71);
  ASSERT_EQ(pdf.pages[1].rectangles.size(), 1U);
  const Rectangle& moved = pdf.pages[1].rectangles[0];
  // Later pages start their rows at 781, 50 points higher than the first page, where that space
  // belongs to the title box.
  EXPECT_EQ(moved.y + moved.height, 781);
  const TextRun* text = pdf.pages[1].FindText("row");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->y, 771);
}

// A square picture row of the given height, then eight one-line rows of 22 points: with 505
// the eighth would end exactly on the bottom margin (731 - 505 - 8 * 22 = 50), with 504 one
// point above it.
TEST_F(Layout, RowEndingExactlyOnTheBottomMarginMovesToTheNextPage) {
  // rowsOnFirstPage includes the picture row. With 505, seven text rows follow it and the last
  // ends at 731 - 505 - 7 * 22 = 72; with 504 all eight fit and the last ends at 51.
  struct Case {
    const char* name;
    int picture;
    size_t rowsOnFirstPage;
    double lastBottomOnFirstPage;
  };
  const Case cases[] = {
      {"EndsOnTheMargin", 505, 8, 72},
      {"EndsOnePointAbove", 504, 9, 51},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteJpeg(File("square.jpg"), c.picture, c.picture);
    zkPDFCreatorLibrary writer;
    Open(writer);
    int widths[] = {100};
    ASSERT_EQ(writer.createTable(1, widths, false), 1);
    ASSERT_EQ(writer.addColumnJPEGImage(PathText("square.jpg").c_str(), 0), 1);
    ASSERT_EQ(writer.moveToNextRow(), 1);
    // Takes the place of the picture in column 0, so the rows from here on are 22 points high.
    ASSERT_EQ(writer.addColumnText("row", 0), 1);
    for (int i = 0; i < 8; ++i) ASSERT_EQ(writer.moveToNextRow(), 1);
    ASSERT_EQ(writer.endTable(), 1);
    const PdfContent pdf = SaveAndRead(writer);
    ASSERT_EQ(pdf.pages.at(0).rectangles.size(), c.rowsOnFirstPage);
    // The column is 515 wide, so both pictures are narrower than it and keep their height.
    EXPECT_EQ(pdf.pages[0].rectangles[0].height, c.picture);
    EXPECT_EQ(pdf.pages[0].rectangles.back().y, c.lastBottomOnFirstPage);
    // Nine rows are the whole table, so nothing is left for a second page.
    EXPECT_EQ(pdf.pages.size(), c.rowsOnFirstPage == 9 ? 1U : 2U);
  }
}

TEST_F(Layout, EveryPageCarriesItsNumberFooterAndHeader) {
  zkPDFCreatorLibrary writer;
  Open(writer);
  // The flag is false for the header and true for the footer; the colours expected below follow
  // it, black for the one and blue for the other.
  writer.addHeader("Running header", false);
  writer.addFooter("Running footer", true);
  int widths[] = {100};
  ASSERT_EQ(writer.createTable(1, widths, false), 1);
  writer.addColumnText("row", 0);
  // 30 rows on the first page, 33 on each further one.
  for (int i = 0; i < 30 + 5 * 33 + 1; ++i) {
    ASSERT_EQ(writer.moveToNextRow(), 1);
  }
  const PdfContent pdf = SaveAndRead(writer);
  ASSERT_EQ(pdf.pages.size(), 7U);
  for (std::size_t i = 0; i < pdf.pages.size(); ++i) {
    const PageContent& page = pdf.pages[i];
    // The total appears on page 1 too, although it is known only once the last row has been
    // placed.
    const std::string number = "Page " + std::to_string(i + 1) + " of 7";
    const TextRun* pageNumber = page.FindText(number);
    ASSERT_NE(pageNumber, nullptr) << number;
    // The page number lies between 30 and 50 and the footer between 20 and 30, both below the
    // bottom margin, so neither can run into a row.
    EXPECT_GT(pageNumber->y, 30);
    EXPECT_LT(pageNumber->y, 50);
    EXPECT_EQ(pageNumber->fontSize, 8);
    EXPECT_EQ(pageNumber->fill, Colour{});
    EXPECT_GT(pageNumber->x, 250);  // centred: about 40 points wide
    EXPECT_LT(pageNumber->x, 297);

    const TextRun* footer = page.FindText("Running footer");
    ASSERT_NE(footer, nullptr);
    EXPECT_GT(footer->y, 20);
    EXPECT_LT(footer->y, 30);
    EXPECT_EQ(footer->fill, (Colour{0, 0, 0.75}));

    const TextRun* header = page.FindText("Running header");
    ASSERT_NE(header, nullptr);
    // Above 781, where the rows of later pages start, and within the page height of 841.
    EXPECT_GT(header->y, 816);
    EXPECT_LT(header->y, 836);
    EXPECT_EQ(header->fontSize, 8);
    EXPECT_EQ(header->fill, Colour{});
  }
}

TEST_F(Layout, CellKindsChooseSizeAndColour) {
  zkPDFCreatorLibrary writer;
  Open(writer);
  int widths[] = {30, 30, 40};
  ASSERT_EQ(writer.createTable(3, widths, false), 1);
  writer.addTableHeader("heading", 0);
  writer.addColumnText("plain", 1);
  writer.addColumnHyperlink("https://example.org/", 2);
  ASSERT_EQ(writer.moveToNextRow(), 1);
  const PageContent page = SaveAndRead(writer).pages.at(0);

  const Colour black{};
  const Colour link{0, 0, 0.75};
  // FindText matches complete runs, so finding each string also shows that it was not wrapped. The
  // null checks must precede the dereferences.
  ASSERT_NE(page.FindText("heading"), nullptr);
  EXPECT_EQ(page.FindText("heading")->fontSize, 10);
  EXPECT_EQ(page.FindText("heading")->fill, black);
  ASSERT_NE(page.FindText("plain"), nullptr);
  EXPECT_EQ(page.FindText("plain")->fontSize, 8);
  EXPECT_EQ(page.FindText("plain")->fill, black);
  ASSERT_NE(page.FindText("https://example.org/"), nullptr);
  EXPECT_EQ(page.FindText("https://example.org/")->fontSize, 10);
  EXPECT_EQ(page.FindText("https://example.org/")->fill, link);
  // The header cell sets the row height (10 + 12); the link cell is not measured.
  EXPECT_EQ(page.rectangles.at(0).height, 22);
}

}  // namespace
}  // namespace report_writer_test
