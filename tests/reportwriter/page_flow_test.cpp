// The additions that shape pages: the paper size, a table's heading row repeated on the pages
// it continues on, and heading rows kept with the row that follows them.
#include <string>
#include <vector>

#include "tests/reportwriter/pdf_inspector.h"
#include "tests/reportwriter/report_fixture.h"

namespace report_writer_test {
namespace {

class PageFlow : public ReportFixture {
 protected:
  PdfContent SaveAndRead(zkPDFCreatorLibrary& writer) {
    EXPECT_EQ(writer.saveAndClosePDFFile(), 1);
    return ReadPdf(File("report.pdf"));
  }

  // Texts of the cells drawn on a page, in drawing order, without the page decorations.
  static std::vector<std::string> CellTexts(const PageContent& page) {
    std::vector<std::string> texts;
    for (const TextRun& run : page.texts) {
      // Rows end above 50, while the page number and footer sit below it and the header lies in
      // the top 50 points. A report title would pass this filter: on A4 its baseline is 751.
      if (run.y > 50 && run.y < page.height - 50) texts.push_back(run.text);
    }
    return texts;
  }

  // Rows are laid out downwards from a known top, but a rectangle stores its lower edge.
  static double TopOf(const Rectangle& cell) { return cell.y + cell.height; }
};

// The positions follow from the media box: tableWidth is width - 80, firstRowTop is height - 110
// and nextPageTop is height - 60. For US Letter that gives 532, 682 and 732.
struct PaperCase {
  const char* name;
  zkPageSize size;
  double width, height;  // media box
  double tableWidth, firstRowTop, nextPageTop;
};

void PrintTo(const PaperCase& row, std::ostream* out) { *out << row.name; }

class Paper : public PageFlow, public ::testing::WithParamInterface<PaperCase> {};

TEST_P(Paper, MediaBoxAndMarginsFollowThePage) {
  const PaperCase& row = GetParam();
  zkPDFCreatorLibrary writer;
  // Has to come before Open, since a document takes the size that is set when it is opened.
  ASSERT_EQ(writer.setPageSize(row.size), 1);
  Open(writer);
  int widths[] = {100};
  ASSERT_EQ(writer.createTable(1, widths, false), 1);
  writer.addColumnText("row", 0);
  // 40 rows reach a second page in both sizes: A4 takes 30 on the first page, US Letter 28 (682 -
  // 28 * 22 = 66).
  for (int i = 0; i < 40; ++i) ASSERT_EQ(writer.moveToNextRow(), 1);
  ASSERT_EQ(writer.addReportTitle("Title"), 1);
  const PdfContent pdf = SaveAndRead(writer);

  ASSERT_EQ(pdf.pages.size(), 2U);
  for (const PageContent& page : pdf.pages) {
    EXPECT_EQ(page.width, row.width);
    EXPECT_EQ(page.height, row.height);
  }
  const Rectangle& firstRow = pdf.pages[0].rectangles.at(0);
  EXPECT_EQ(firstRow.x, 40);
  EXPECT_EQ(firstRow.x + firstRow.width, row.width - 40);  // the right margin
  EXPECT_EQ(firstRow.width, row.tableWidth);
  EXPECT_EQ(TopOf(firstRow), row.firstRowTop);
  EXPECT_EQ(TopOf(pdf.pages[1].rectangles.at(0)), row.nextPageTop);
  // Added last, so its box is the final rectangle on page 1; the tolerance of 1 leaves room for
  // rounding.
  const Rectangle& titleBox = pdf.pages[0].rectangles.back();
  EXPECT_NEAR(titleBox.x + titleBox.width, row.width - 40, 1);
  const TextRun* number = pdf.pages[1].FindText("Page 2 of 2");
  ASSERT_NE(number, nullptr);
  // The text starts left of the centre by half its width, about 20 points, which the tolerance
  // covers.
  EXPECT_NEAR(number->x, row.width / 2, 25);
}

INSTANTIATE_TEST_SUITE_P(Sizes, Paper,
                         ::testing::Values(PaperCase{"A4", zkPageSizeA4, 595, 841, 515, 731, 781},
                                           PaperCase{"USLetter", zkPageSizeUSLetter, 612, 792, 532,
                                                     682, 732}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PageFlow, PageSizeAppliesFromTheNextDocumentAndUnknownSizesAreRefused) {
  zkPDFCreatorLibrary writer;
  // The values on either side of the accepted ones; a refused call leaves the size as it was, so
  // the document opened next is still A4.
  EXPECT_EQ(writer.setPageSize(static_cast<zkPageSize>(2)), -104);
  EXPECT_EQ(writer.setPageSize(static_cast<zkPageSize>(-1)), -104);
  Open(writer);
  // Accepted while a document is open, but that document keeps its 841 points; the same writer
  // uses 792 from the next Open.
  ASSERT_EQ(writer.setPageSize(zkPageSizeUSLetter), 1);
  EXPECT_EQ(SaveAndRead(writer).pages.at(0).height, 841);
  Open(writer);
  EXPECT_EQ(SaveAndRead(writer).pages.at(0).height, 792);
}

// A 50/50 table: a names row of header cells, then rows of one line, 22 points each; 30 rows
// fill the first page.
void WriteNamedTable(zkPDFCreatorLibrary& writer, int rows, bool markHeading) {
  int widths[] = {50, 50};
  ASSERT_EQ(writer.createTable(2, widths, false), 1);
  // The mark is set after createTable and before the cells of the row it applies to.
  if (markHeading) {
    ASSERT_EQ(writer.markTableHeadingRow(), 1);
  }
  writer.addTableHeader("Name A", 0);
  writer.addTableHeader("Name B", 1);
  ASSERT_EQ(writer.moveToNextRow(), 1);
  for (int i = 0; i < rows; ++i) {
    writer.addColumnText(("row " + std::to_string(i)).c_str(), 0);
    writer.addColumnText("value", 1);
    ASSERT_EQ(writer.moveToNextRow(), 1);
  }
  ASSERT_EQ(writer.endTable(), 1);
}

TEST_F(PageFlow, MarkedHeadingRowStartsEveryPageTheTableContinuesOn) {
  zkPDFCreatorLibrary writer;
  Open(writer);
  // 67 rows: page 1 takes the names and rows 0 to 28, page 2 the names and rows 29 to 60, page 3
  // the names and rows 61 to 66.
  WriteNamedTable(writer, 29 + 33 + 5, true);
  int widths[] = {100};
  ASSERT_EQ(writer.createTable(1, widths, false), 1);  // a later table is not headed
  writer.addColumnText("next table", 0);
  // Below the first table, page 3 has room for 25 of these rows, so the remaining five open page 4
  // and show that the mark ended with its table.
  for (int i = 0; i < 30; ++i) ASSERT_EQ(writer.moveToNextRow(), 1);
  ASSERT_EQ(writer.endTable(), 1);
  const PdfContent pdf = SaveAndRead(writer);

  ASSERT_EQ(pdf.pages.size(), 4U);
  // Pages 2 and 3 are the ones the marked table continues on.
  for (std::size_t i = 1; i < 3; ++i) {
    const std::vector<std::string> texts = CellTexts(pdf.pages[i]);
    ASSERT_GE(texts.size(), 3U);
    EXPECT_EQ(texts[0], "Name A") << "page " << i + 1;
    EXPECT_EQ(texts[1], "Name B");
    EXPECT_EQ(TopOf(pdf.pages[i].rectangles.at(0)), 781);
    EXPECT_EQ(pdf.pages[i].FindText("Name A")->fontSize, 10);
  }
  EXPECT_EQ(CellTexts(pdf.pages[1])[2], "row 29");
  EXPECT_EQ(CellTexts(pdf.pages[2])[2], "row 61");
  // 32 rows after the repeated heading; the first page held the heading and 29.
  EXPECT_EQ(pdf.pages[1].rectangles.size(), 2U * 33);
  EXPECT_EQ(CellTexts(pdf.pages[3]).at(0), "next table");
}

TEST_F(PageFlow, WithoutTheMarkTheNextPageStartsWithTheRow) {
  zkPDFCreatorLibrary writer;
  Open(writer);
  WriteNamedTable(writer, 40, false);
  const PdfContent pdf = SaveAndRead(writer);
  ASSERT_EQ(pdf.pages.size(), 2U);
  // The names row and rows 0 to 28 make up the 30 rows of page 1.
  EXPECT_EQ(CellTexts(pdf.pages[1]).at(0), "row 29");
}

TEST_F(PageFlow, MarkRequiresATableOfCells) {
  zkPDFCreatorLibrary writer;
  // The code depends on the state: -100 before a document is open, -101 when one is open without a
  // table of cells. A description table does not count as one.
  EXPECT_EQ(writer.markTableHeadingRow(), -100);
  Open(writer);
  EXPECT_EQ(writer.markTableHeadingRow(), -101);
  ASSERT_EQ(writer.startReportDescriptionTable(), 1);
  EXPECT_EQ(writer.markTableHeadingRow(), -101);
}

// 29 text rows leave the cursor at 93: a heading row of 22 still fits above the margin and
// the row after it does not.
PdfContent WriteHeadingAtTheFoot(zkPDFCreatorLibrary& writer, bool keep, const std::string& path) {
  // Uses EXPECT throughout, as a function that returns a value cannot contain ASSERT. The caller
  // passes the path so that the two variants end up in separate files.
  EXPECT_EQ(writer.setKeepHeadingsWithNext(keep), 1);
  EXPECT_EQ(writer.initPDFFile(path.c_str(), true), 1);
  int widths[] = {100};
  EXPECT_EQ(writer.createTable(1, widths, false), 1);
  writer.addColumnText("text", 0);
  for (int i = 0; i < 29; ++i) writer.moveToNextRow();
  // Replaces the text carried over from the rows above; the heading would end at 93 - 22 = 71 and
  // the row after it at 49, below the margin.
  writer.addTableHeader("Heading", 0);
  writer.moveToNextRow();
  writer.addColumnText("after the heading", 0);
  writer.moveToNextRow();
  writer.endTable();
  EXPECT_EQ(writer.saveAndClosePDFFile(), 1);
  return ReadPdf(path);
}

TEST_F(PageFlow, HeadingRowMovesToTheNextPageWithTheRowAfterIt) {
  zkPDFCreatorLibrary plain;
  const PdfContent before = WriteHeadingAtTheFoot(plain, false, PathText("plain.pdf"));
  ASSERT_EQ(before.pages.size(), 2U);
  // Without the setting the heading stays alone at the foot of page 1.
  EXPECT_EQ(CellTexts(before.pages[0]).back(), "Heading");

  zkPDFCreatorLibrary kept;
  const PdfContent after = WriteHeadingAtTheFoot(kept, true, PathText("kept.pdf"));
  ASSERT_EQ(after.pages.size(), 2U);
  // With it, page 1 ends one row earlier and the heading opens page 2 at full height.
  EXPECT_EQ(CellTexts(after.pages[0]).back(), "text");
  EXPECT_EQ(CellTexts(after.pages[1]), (std::vector<std::string>{"Heading", "after the heading"}));
  EXPECT_EQ(TopOf(after.pages[1].rectangles.at(0)), 781);
  EXPECT_EQ(after.pages[1].rectangles.at(0).height, 22);
}

// These headings have no row after them to be kept with. "Closing" is followed by endTable and
// "Left open" by saving with the table still open, and neither may be lost.
TEST_F(PageFlow, HeadingsThatEndATableOrADocumentAreStillDrawn) {
  zkPDFCreatorLibrary writer;
  ASSERT_EQ(writer.setKeepHeadingsWithNext(true), 1);
  Open(writer);
  int widths[] = {100};
  ASSERT_EQ(writer.createTable(1, widths, false), 1);
  writer.addTableHeader("First", 0);
  writer.moveToNextRow();
  writer.addTableHeader("Closing", 0);
  writer.moveToNextRow();
  ASSERT_EQ(writer.endTable(), 1);
  ASSERT_EQ(writer.createTable(1, widths, false), 1);
  writer.addTableHeader("Left open", 0);
  writer.moveToNextRow();
  const PdfContent pdf = SaveAndRead(writer);
  ASSERT_EQ(pdf.pages.size(), 1U);
  EXPECT_EQ(CellTexts(pdf.pages[0]), (std::vector<std::string>{"First", "Closing", "Left open"}));
  EXPECT_EQ(pdf.pages[0].rectangles.size(), 3U);
  // Two rows of 22 and the gap of 10 before the next table put its top at 677.
  EXPECT_EQ(TopOf(pdf.pages[0].rectangles[2]), 731 - 44 - 10);
}

TEST_F(PageFlow, KeptHeadingOnANewPageComesAfterTheRepeatedHeadingRow) {
  zkPDFCreatorLibrary writer;
  ASSERT_EQ(writer.setKeepHeadingsWithNext(true), 1);
  Open(writer);
  int widths[] = {50, 50};
  ASSERT_EQ(writer.createTable(2, widths, false), 1);
  ASSERT_EQ(writer.markTableHeadingRow(), 1);
  writer.addTableHeader("Name A", 0);
  writer.addTableHeader("Name B", 1);
  writer.moveToNextRow();
  // With the names row this makes 29 rows and leaves the cursor at 93, so "Section" would fit on
  // page 1 but the row after it would not.
  for (int i = 0; i < 28; ++i) {
    writer.addColumnText("text", 0);
    writer.addColumnText("text", 1);
    writer.moveToNextRow();
  }
  writer.addTableHeader("Section", 0);
  // Clears the "text" carried over from the previous row. An empty cell adds no run, so the list
  // expected below has no entry for it, and the row still counts as a heading although one of its
  // cells is plain.
  writer.addColumnText("", 1);
  writer.moveToNextRow();
  writer.addColumnText("first of the section", 0);
  writer.moveToNextRow();
  writer.endTable();
  const PdfContent pdf = SaveAndRead(writer);
  ASSERT_EQ(pdf.pages.size(), 2U);
  EXPECT_EQ(CellTexts(pdf.pages[1]),
            (std::vector<std::string>{"Name A", "Name B", "Section", "first of the section"}));
}

}  // namespace
}  // namespace report_writer_test
