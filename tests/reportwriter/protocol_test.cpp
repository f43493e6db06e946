// The call protocol: result codes, the state table, what carries over between documents,
// error texts and the lifetime of shared objects.
#include <climits>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/reportwriter/jpeg_fixture.h"
#include "tests/reportwriter/pdf_inspector.h"
#include "tests/reportwriter/report_fixture.h"

namespace report_writer_test {
namespace {

namespace fs = std::filesystem;

// Copies and assignments later in this file work on one shared document, so the state behind a
// writer has to live outside the object, reached through that single pointer.
static_assert(sizeof(zkPDFCreatorLibrary) == sizeof(void*), "the object is one pointer wide");

// The states a table row can start from. Enter() brings a new writer into the chosen one by making
// the calls that lead there.
enum class Start { Closed, Open, DescriptionTable, Table };

using Call = std::function<long(zkPDFCreatorLibrary&, const fs::path& folder)>;

// One row of the state table. The name becomes the last part of the test name, so it must be
// unique and made of letters, digits or underscores. The call receives the folder as an argument
// because the table is built before a test has a folder.
struct ProtocolCase {
  const char* name;
  Start start;
  Call call;
  long expected;
};

// The result is a temporary, so In(...).c_str() is valid just until the end of the statement that
// uses it.
std::string In(const fs::path& folder, const char* name) { return (folder / name).string(); }

// Sums to 100, as createTable demands: 30 + 30 + 40. With three columns, index 2 is the last one
// accepted and index 3 the first one refused.
int g_threeColumns[] = {30, 30, 40};

// Runs one row of kProtocolCases on a new writer and a new folder, so no row sees the state or the
// files left by another.
class Protocol : public ReportFixture, public ::testing::WithParamInterface<ProtocolCase> {
 protected:
  // The base call comes first because it creates the folder the files go into. The two folders
  // carry file extensions so that the rows can tell "the path exists" from "the path is a regular
  // file".
  void SetUp() override {
    ReportFixture::SetUp();
    std::ofstream(File("existing.pdf")) << "old";
    fs::create_directories(File("folder.pdf"));
    fs::create_directories(File("folder.jpg"));
    WriteJpeg(File("picture.jpg"), 4, 4);
    // The same valid picture under a capital extension: when it is refused with -110, the cause
    // can be neither a missing file nor bad content.
    WriteJpeg(File("PICTURE.JPG"), 4, 4);
  }

  // A failed ASSERT here leaves just this helper, not the test that called it, so ResultCode would
  // still go on to make its call.
  void Enter(zkPDFCreatorLibrary& writer, Start start) {
    if (start == Start::Closed) {
      return;
    }
    Open(writer);
    if (start == Start::DescriptionTable) {
      ASSERT_EQ(writer.startReportDescriptionTable(), 1);
    }
    if (start == Start::Table) {
      ASSERT_EQ(writer.createTable(3, g_threeColumns, false), 1);
    }
  }
};

// The result code of the one call after Enter() is what counts. Several rows leave the document
// open, and the writer then goes out of scope without a save.
TEST_P(Protocol, ResultCode) {
  const ProtocolCase& row = GetParam();
  zkPDFCreatorLibrary writer;
  Enter(writer, row.start);
  EXPECT_EQ(row.call(writer, folder_), row.expected);
}

long Title(zkPDFCreatorLibrary& w, const fs::path&) { return w.addReportTitle("Title"); }
long StartDescription(zkPDFCreatorLibrary& w, const fs::path&) {
  return w.startReportDescriptionTable();
}
long Description(zkPDFCreatorLibrary& w, const fs::path&) { return w.addReportDescription("d"); }
long EndDescription(zkPDFCreatorLibrary& w, const fs::path&) {
  return w.endReportDescriptionTable();
}
long CreateTable(zkPDFCreatorLibrary& w, const fs::path&) {
  return w.createTable(3, g_threeColumns, true);
}
long HeaderCell(zkPDFCreatorLibrary& w, const fs::path&) { return w.addTableHeader("h", 0); }
// Column 0 exists in the three-column table of Start::Table, giving 1. With no table, or in a
// description table, no column exists and the same call gives -104.
long TextCell(zkPDFCreatorLibrary& w, const fs::path&) { return w.addColumnText("t", 0); }
long LinkCell(zkPDFCreatorLibrary& w, const fs::path&) { return w.addColumnHyperlink("l", 0); }
long ImageCell(zkPDFCreatorLibrary& w, const fs::path& f) {
  return w.addColumnJPEGImage(In(f, "picture.jpg").c_str(), 0);
}
long NextRow(zkPDFCreatorLibrary& w, const fs::path&) { return w.moveToNextRow(); }
long EndTable(zkPDFCreatorLibrary& w, const fs::path&) { return w.endTable(); }
long Header(zkPDFCreatorLibrary& w, const fs::path&) { return w.addHeader("h", false); }
long Footer(zkPDFCreatorLibrary& w, const fs::path&) { return w.addFooter("f", true); }
long Save(zkPDFCreatorLibrary& w, const fs::path&) { return w.saveAndClosePDFFile(); }
// new.pdf does not exist beforehand, so a refusal cannot come from the overwrite flag; with a
// document already open the answer is -106.
long InitNew(zkPDFCreatorLibrary& w, const fs::path& f) {
  return w.initPDFFile(In(f, "new.pdf").c_str(), false);
}
// The count is separate from the number of widths so that a row can pass a mismatch. {50, 50, 7}
// with count 2 is accepted because just the first two are added up, and counts of 0 and -3 are
// refused with -104. The lambda owns its copy of the widths, and mutable lets data() hand out a
// pointer to non-const int.
Call WithWidths(int count, std::vector<int> widths) {
  return [count, widths](zkPDFCreatorLibrary& w, const fs::path&) mutable {
    return w.createTable(count, widths.data(), false);
  };
}
// Keeps the bare pointer, so name must outlive the table; the string literals used here do.
Call Image(const char* name, int column) {
  return [name, column](zkPDFCreatorLibrary& w, const fs::path& f) {
    return w.addColumnJPEGImage(In(f, name).c_str(), column);
  };
}

// Beyond single results, the rows fix the order of the checks. A closed document wins over null
// data: addHeader(nullptr) gives -100. initPDFFile looks for a null path (-114) before an open
// document (-106). createTable checks the column count (-104), then for an open table (-105), then
// for missing widths (-108). Text cells check for null before the column, so (nullptr, 9) gives
// -113, while picture cells check the column first, so (nullptr, 3) gives -104. Widths need just
// the right sum: 150 and -50 pass.
const ProtocolCase kProtocolCases[] = {
    {"ClosedTitle", Start::Closed, Title, -100},
    {"ClosedStartDescription", Start::Closed, StartDescription, -100},
    {"ClosedDescription", Start::Closed, Description, -100},
    {"ClosedEndDescription", Start::Closed, EndDescription, -100},
    {"ClosedCreateTable", Start::Closed, CreateTable, -100},
    {"ClosedHeaderCell", Start::Closed, HeaderCell, -100},
    {"ClosedTextCell", Start::Closed, TextCell, -100},
    {"ClosedLinkCell", Start::Closed, LinkCell, -100},
    {"ClosedImageCell", Start::Closed, ImageCell, -100},
    {"ClosedNextRow", Start::Closed, NextRow, -100},
    {"ClosedEndTable", Start::Closed, EndTable, -100},
    {"ClosedHeader", Start::Closed, Header, -100},
    {"ClosedHeaderNull", Start::Closed, [](auto& w, auto&) { return w.addHeader(nullptr, false); },
     -100},
    {"ClosedFooter", Start::Closed, Footer, -100},
    {"ClosedSave", Start::Closed, Save, -100},
    {"ClosedInitNullPath", Start::Closed,
     [](auto& w, auto&) { return w.initPDFFile(nullptr, true); }, -114},
    {"ClosedInitNewFile", Start::Closed, InitNew, 1},
    {"ClosedInitExistingFileKept", Start::Closed,
     [](auto& w, auto& f) { return w.initPDFFile(In(f, "existing.pdf").c_str(), false); }, -115},
    {"ClosedInitExistingFileOverwritten", Start::Closed,
     [](auto& w, auto& f) { return w.initPDFFile(In(f, "existing.pdf").c_str(), true); }, 1},
    {"ClosedInitDirectoryIsNoFile", Start::Closed,
     [](auto& w, auto& f) { return w.initPDFFile(In(f, "folder.pdf").c_str(), false); }, 1},

    {"OpenInitAgain", Start::Open, InitNew, -106},
    {"OpenInitNullPath", Start::Open, [](auto& w, auto&) { return w.initPDFFile(nullptr, true); },
     -114},
    {"OpenTitle", Start::Open, Title, 1},
    {"OpenTitleNull", Start::Open, [](auto& w, auto&) { return w.addReportTitle(nullptr); }, -113},
    {"OpenDescriptionWithoutTable", Start::Open, Description, 1},
    {"OpenDescriptionNull", Start::Open,
     [](auto& w, auto&) { return w.addReportDescription(nullptr); }, -113},
    {"OpenEndDescription", Start::Open, EndDescription, 1},
    {"OpenStartDescription", Start::Open, StartDescription, 1},
    {"OpenCreateTable", Start::Open, CreateTable, 1},
    {"OpenCreateTableZeroColumns", Start::Open, WithWidths(0, {100}), -104},
    {"OpenCreateTableNegativeColumns", Start::Open, WithWidths(-3, {100}), -104},
    {"OpenCreateTableNoWidths", Start::Open,
     [](auto& w, auto&) { return w.createTable(2, nullptr, false); }, -108},
    {"OpenCreateTableSumBelow100", Start::Open, WithWidths(3, {30, 30, 30}), -109},
    {"OpenCreateTableOnlyFirstCountSummed", Start::Open, WithWidths(2, {50, 50, 7}), 1},
    {"OpenCreateTableOddWidthsSum100", Start::Open, WithWidths(2, {150, -50}), 1},
    {"OpenCreateTableHugeWidths", Start::Open, WithWidths(3, {INT_MAX, INT_MAX, 100}), -109},
    {"OpenTextCellWithoutTable", Start::Open, TextCell, -104},
    {"OpenNextRowWithoutTable", Start::Open, NextRow, 1},
    {"OpenEndTable", Start::Open, EndTable, 1},
    {"OpenHeader", Start::Open, Header, 1},
    {"OpenHeaderNull", Start::Open, [](auto& w, auto&) { return w.addHeader(nullptr, true); },
     -114},
    {"OpenFooter", Start::Open, Footer, 1},
    {"OpenFooterNull", Start::Open, [](auto& w, auto&) { return w.addFooter(nullptr, true); },
     -114},
    {"OpenSave", Start::Open, Save, 1},

    {"DescriptionStartAgain", Start::DescriptionTable, StartDescription, -105},
    {"DescriptionCreateTable", Start::DescriptionTable, CreateTable, -105},
    {"DescriptionCreateTableZeroColumns", Start::DescriptionTable, WithWidths(0, {100}), -104},
    {"DescriptionInit", Start::DescriptionTable, InitNew, -106},
    {"DescriptionRow", Start::DescriptionTable, Description, 1},
    {"DescriptionEnd", Start::DescriptionTable, EndDescription, 1},
    {"DescriptionEndTable", Start::DescriptionTable, EndTable, 1},
    {"DescriptionTextCellWithoutCells", Start::DescriptionTable, TextCell, -104},
    {"DescriptionSave", Start::DescriptionTable, Save, 1},

    {"TableStartDescription", Start::Table, StartDescription, -105},
    {"TableCreateTable", Start::Table, CreateTable, -105},
    {"TableCreateTableNoWidths", Start::Table,
     [](auto& w, auto&) { return w.createTable(2, nullptr, false); }, -105},
    {"TableInit", Start::Table, InitNew, -106},
    {"TableHeaderCell", Start::Table, HeaderCell, 1},
    {"TableTextCell", Start::Table, TextCell, 1},
    {"TableLinkCell", Start::Table, LinkCell, 1},
    {"TableTextCellLastColumn", Start::Table,
     [](auto& w, auto&) { return w.addColumnText("t", 2); }, 1},
    {"TableTextCellColumnPastEnd", Start::Table,
     [](auto& w, auto&) { return w.addColumnText("t", 3); }, -104},
    {"TableTextCellColumnNegative", Start::Table,
     [](auto& w, auto&) { return w.addColumnText("t", -1); }, -104},
    {"TableTextCellNull", Start::Table, [](auto& w, auto&) { return w.addColumnText(nullptr, 0); },
     -113},
    {"TableNullCheckedBeforeColumn", Start::Table,
     [](auto& w, auto&) { return w.addColumnText(nullptr, 9); }, -113},
    {"TableHeaderCellNull", Start::Table,
     [](auto& w, auto&) { return w.addTableHeader(nullptr, 0); }, -113},
    {"TableLinkCellNull", Start::Table,
     [](auto& w, auto&) { return w.addColumnHyperlink(nullptr, 0); }, -113},
    {"TableImageCell", Start::Table, ImageCell, 1},
    {"TableImageCapitalExtension", Start::Table, Image("PICTURE.JPG", 0), -110},
    {"TableImageMissingFile", Start::Table, Image("missing.jpg", 0), -111},
    {"TableImageFolderNamedJpg", Start::Table, Image("folder.jpg", 0), -111},
    {"TableImageNullPath", Start::Table,
     [](auto& w, auto&) { return w.addColumnJPEGImage(nullptr, 0); }, -111},
    {"TableImageColumnCheckedFirst", Start::Table,
     [](auto& w, auto&) { return w.addColumnJPEGImage(nullptr, 3); }, -104},
    {"TableNextRow", Start::Table, NextRow, 1},
    {"TableEndTable", Start::Table, EndTable, 1},
    {"TableEndDescriptionClosesTable", Start::Table,
     [](auto& w, auto& f) {
       // The result is ignored here; the createTable that follows is the proof. It would return
       // -105 if the table from Enter() were still open, so its 1 shows that ending a description
       // table also closes a data table.
       w.endReportDescriptionTable();
       return CreateTable(w, f);
     },
     1},
    {"TableTitle", Start::Table, Title, 1},
    {"TableSave", Start::Table, Save, 1},
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in messages;
// without it the struct would be shown as raw bytes.
void PrintTo(const ProtocolCase& row, std::ostream* out) { *out << row.name; }

// Gives names such as States/Protocol.ResultCode/ClosedTitle. The fixture replaces the slashes
// when it builds the folder name from them.
INSTANTIATE_TEST_SUITE_P(States, Protocol, ::testing::ValuesIn(kProtocolCases),
                         [](const auto& info) { return std::string(info.param.name); });

using ProtocolFlow = ReportFixture;

// After -115 the writer must act as if initPDFFile had not been called, and the file on disk must
// keep its content.
TEST_F(ProtocolFlow, RefusedFileLeavesTheObjectClosed) {
  std::ofstream(File("existing.pdf")) << "old";
  zkPDFCreatorLibrary writer;
  ASSERT_EQ(writer.initPDFFile(PathText("existing.pdf").c_str(), false), -115);
  EXPECT_EQ(writer.addReportTitle("t"), -100);
  std::ifstream in(File("existing.pdf"));
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
}

// Opening with the overwrite flag leaves the old file alone; the save replaces it.
TEST_F(ProtocolFlow, OverwrittenFileIsReplacedAtSave) {
  std::ofstream(File("existing.pdf")) << "old";
  zkPDFCreatorLibrary writer;
  ASSERT_EQ(writer.initPDFFile(PathText("existing.pdf").c_str(), true), 1);
  // Still the three bytes of "old" after a successful initPDFFile.
  EXPECT_EQ(fs::file_size(File("existing.pdf")), 3U);
  ASSERT_EQ(writer.saveAndClosePDFFile(), 1);
  // A document without content still gets one page.
  EXPECT_EQ(ReadPdf(File("existing.pdf")).pages.size(), 1U);
}

TEST_F(ProtocolFlow, RefusedImageLeavesInvalidImageInItsCell) {
  WriteJpeg(File("PICTURE.JPG"), 4, 4);
  zkPDFCreatorLibrary writer;
  Open(writer);
  int widths[] = {50, 50};
  ASSERT_EQ(writer.createTable(2, widths, false), 1);
  // Both cells get ordinary text first, so the later check shows that a refused picture replaces
  // what the cell held.
  writer.addColumnText("before", 0);
  writer.addColumnText("before", 1);
  // A refusal still changes the cell: the code is returned and "Invalid Image" becomes the cell's
  // text for the next row.
  EXPECT_EQ(writer.addColumnJPEGImage(PathText("PICTURE.JPG").c_str(), 0), -110);
  EXPECT_EQ(writer.addColumnJPEGImage(PathText("missing.jpg").c_str(), 1), -111);
  ASSERT_EQ(writer.moveToNextRow(), 1);
  ASSERT_EQ(writer.saveAndClosePDFFile(), 1);
  const PageContent page = ReadPdf(File("report.pdf")).pages.at(0);
  std::vector<double> shownAt;
  for (const TextRun& run : page.texts) {
    if (run.text == "Invalid Image") {
      shownAt.push_back(run.x);
    }
  }
  // The left edge is at 40 and text starts 5 points into its cell, which gives 45. A 50 percent
  // column is 257 points wide, so the second cell's text starts at 40 + 257 + 5 = 302.
  EXPECT_EQ(shownAt, (std::vector<double>{45, 40 + 257 + 5}));
}

// moveToNextRow draws the cells without clearing them, so a caller has to set a cell again to
// change it.
TEST_F(ProtocolFlow, CellsKeepTheirTextForLaterRows) {
  zkPDFCreatorLibrary writer;
  Open(writer);
  int widths[] = {50, 50};
  ASSERT_EQ(writer.createTable(2, widths, false), 1);
  writer.addColumnText("kept", 0);
  writer.addColumnText("first", 1);
  writer.moveToNextRow();
  // Column 0 is left alone in the second row and is expected to show "kept" again.
  writer.addColumnText("second", 1);
  writer.moveToNextRow();
  ASSERT_EQ(writer.saveAndClosePDFFile(), 1);
  const PdfContent pdf = ReadPdf(File("report.pdf"));
  std::vector<std::string> texts;
  for (const TextRun& run : pdf.pages.at(0).texts) {
    texts.push_back(run.text);
  }
  // Runs come in drawing order, row by row, with the page number last.
  EXPECT_EQ(texts, (std::vector<std::string>{"kept", "first", "kept", "second", "Page 1 of 1"}));
}

// endTable removes the columns, so column 0 is out of range for the four kinds of cell.
// moveToNextRow still succeeds and uses up 10 points.
TEST_F(ProtocolFlow, AfterEndTableCellsAreRefusedAndRowsOnlyMoveDown) {
  zkPDFCreatorLibrary writer;
  Open(writer);
  int widths[] = {100};
  ASSERT_EQ(writer.createTable(1, widths, false), 1);
  ASSERT_EQ(writer.endTable(), 1);
  EXPECT_EQ(writer.addColumnText("t", 0), -104);
  EXPECT_EQ(writer.addTableHeader("t", 0), -104);
  EXPECT_EQ(writer.addColumnHyperlink("t", 0), -104);
  // x.jpg does not exist, yet the answer is -104 and not -111, because the column is checked
  // before the path.
  EXPECT_EQ(writer.addColumnJPEGImage("x.jpg", 0), -104);
  EXPECT_EQ(writer.moveToNextRow(), 1);
  ASSERT_EQ(writer.createTable(1, widths, false), 1);
  writer.addColumnText("t", 0);
  writer.moveToNextRow();
  ASSERT_EQ(writer.saveAndClosePDFFile(), 1);
  const PageContent page = ReadPdf(File("report.pdf")).pages.at(0);
  // That makes 689. The row of 22 is 10 points plus one text line of 12, and y is the rectangle's
  // lower edge because PDF coordinates grow upwards.
  ASSERT_EQ(page.rectangles.size(), 1U);
  // 741, gap 10, the empty move 10, gap 10, row 22.
  EXPECT_EQ(page.rectangles[0].y, 741 - 10 - 10 - 10 - 22);
}

// Saving ends the document but not the table state, and the header and footer stay set. A writer
// used again therefore needs endTable before its first table if the last document was saved with
// one open.
TEST_F(ProtocolFlow, TableStateHeaderAndFooterCarryOverToTheNextDocument) {
  zkPDFCreatorLibrary writer;
  Open(writer);
  writer.addHeader("carried header", true);
  writer.addFooter("carried footer", false);
  int widths[] = {100};
  ASSERT_EQ(writer.createTable(1, widths, false), 1);
  // Saved without endTable on purpose: the open table is what the second document inherits.
  ASSERT_EQ(writer.saveAndClosePDFFile(), 1);

  ASSERT_EQ(writer.initPDFFile(PathText("second.pdf").c_str(), false), 1);
  EXPECT_EQ(writer.createTable(1, widths, false), -105);
  EXPECT_EQ(writer.startReportDescriptionTable(), -105);
  // Clears the inherited table, after which createTable is accepted again.
  ASSERT_EQ(writer.endTable(), 1);
  ASSERT_EQ(writer.createTable(1, widths, false), 1);
  writer.moveToNextRow();
  ASSERT_EQ(writer.saveAndClosePDFFile(), 1);

  const PdfContent second = ReadPdf(File("second.pdf"));
  ASSERT_EQ(second.pages.size(), 1U);
  const PageContent& page = second.pages[0];
  ASSERT_NE(page.FindText("carried header"), nullptr);
  // The colour is carried over together with the text.
  EXPECT_EQ(page.FindText("carried header")->fill, (Colour{0, 0, 0.75}));
  ASSERT_NE(page.FindText("carried footer"), nullptr);
  ASSERT_EQ(page.rectangles.size(), 1U);
  // y plus height is the top edge. The drawing position starts again at 741, and 10 is the gap
  // createTable leaves, so neither the first document nor the extra endTable moved it.
  EXPECT_EQ(page.rectangles[0].y + page.rectangles[0].height, 741 - 10);
}

// Once the page limit is reached, calls that draw return -116, while setting a cell and saving
// still work and the pages written so far are kept.
TEST_F(ProtocolFlow, PageLimitStopsFurtherRows) {
  WriteJpeg(File("picture.jpg"), 8, 8);
  zkPDFCreatorLibrary writer;
  Open(writer);
  // 100 five-point columns under a row taller than a page: every cell opens a page.
  std::vector<int> widths(100, 1);
  ASSERT_EQ(writer.createTable(100, widths.data(), false), 1);
  // A five-point column takes one character per line, so 100 characters make a row of 10 + 12 *
  // 100 = 1210 points, far more than a page holds.
  ASSERT_EQ(writer.addColumnText(std::string(100, 'a').c_str(), 0), 1);
  ASSERT_EQ(writer.addColumnJPEGImage(PathText("picture.jpg").c_str(), 50), 1);
  long result = 1;
  int rows = 0;
  // At about 100 pages a row the limit comes after some 82 rows. The bound of 200 ends the loop
  // with a failed check if the limit is not enforced.
  while (result == 1 && rows < 200) {
    result = writer.moveToNextRow();
    ++rows;
  }
  EXPECT_EQ(result, -116);
  // The failure is lasting: repeating the call gives the same code.
  EXPECT_EQ(writer.moveToNextRow(), -116);
  EXPECT_EQ(writer.addReportDescription("d"), -116);
  EXPECT_EQ(writer.startReportDescriptionTable(), -116);
  // Storing text in a cell needs no new page, so it is not refused.
  EXPECT_EQ(writer.addColumnText("still accepted", 1), 1);
  ASSERT_EQ(writer.saveAndClosePDFFile(), 1);
  EXPECT_EQ(CountPages(File("report.pdf")), 8191);
}

struct ErrorText {
  int code;
  const char* text;
};

// Texts are compared exactly, with their line breaks and odd spaces. -102 and -103 are gaps inside
// the range of codes, and 0, -1, -117 and INT_MIN lie outside it; these fall back to "Unknown
// Error".
const ErrorText kErrorTexts[] = {
    {1, "Success"},
    {-100, "PDF File not initialized.\n Please call 'initPDFFile' first."},
    {-101, "Table not created.\nPlease call 'createTable' first "},
    {-104, "Column number out of range."},
    {-105, "Previous table not closed.\n Please call 'endTable' first"},
    {-106, "Previous PDF File not closed.\n Please call 'saveAndClosePDFFile' first"},
    {-107, "Internal library error."},
    {-108, "Column Width Array not provided.\nPlease specify array in 'createTable'"},
    {-109, "Invalid column width array.\n The sum of column widths should be 100."},
    {-110, "Unsupported image file format.\nOnly Jpeg format is supported"},
    {-111, "Invalid image path"},
    {-112, "Invalid image."},
    {-113, "Column data is NULL."},
    {-114, "Data is NULL."},
    {-115,
     "PDF File Already Exists.\nIf you want to overwrite the old file then please set "
     "bOverWriteOld = true in 'initPDFFile' function"},
    {-116, "Data size is too big.All the data could not be written."},
    {-1, "Unknown Error"},
    {0, "Unknown Error"},
    {-102, "Unknown Error"},
    {-103, "Unknown Error"},
    {-117, "Unknown Error"},
    {INT_MIN, "Unknown Error"},
};

TEST(ErrorDetails, EveryCodeHasItsText) {
  // No document is opened: looking up a text does not depend on the writer's state.
  zkPDFCreatorLibrary writer;
  for (const ErrorText& row : kErrorTexts) {
    char buffer[1024];
    // Filling the buffer with 'x' means that the terminating zero has to come from getErrorDetails
    // itself; zeros already there would hide a missing one.
    std::memset(buffer, 'x', sizeof buffer);
    writer.getErrorDetails(row.code, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, row.text) << "code " << row.code;
  }
}

// A size of zero or less leaves the buffer untouched, a null buffer is tolerated, and otherwise
// the text is cut to size - 1 characters and terminated.
TEST(ErrorDetails, SmallOrMissingBuffersAreSafe) {
  zkPDFCreatorLibrary writer;
  char buffer[8] = "keep";
  writer.getErrorDetails(-111, buffer, 0);
  EXPECT_STREQ(buffer, "keep");
  writer.getErrorDetails(-111, buffer, -5);
  EXPECT_STREQ(buffer, "keep");
  writer.getErrorDetails(-111, nullptr, 100);
  // Room for the terminator alone, so the result is an empty string.
  writer.getErrorDetails(-111, buffer, 1);
  EXPECT_STREQ(buffer, "");
  // Eight bytes hold seven characters and the zero: "Invalid image path" becomes "Invalid".
  writer.getErrorDetails(-111, buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "Invalid");
}

// Using both names here also makes the build fail at link time if the library stops providing one
// of them.
TEST(Exports, MarkerFunctionAndVariable) {
  EXPECT_EQ(fnzkPDFCreatorLibrary(), 42);
  EXPECT_EQ(nzkPDFCreatorLibrary, 0);
}

using SharedState = ReportFixture;

// Copying a writer does not copy its document. An open, a title or a save through one object is
// seen through the others, and the document lives as long as one of them does.
TEST_F(SharedState, CopiesShareOneDocumentThatOutlivesTheOriginal) {
  auto original = std::make_unique<zkPDFCreatorLibrary>();
  Open(*original);
  zkPDFCreatorLibrary copied(*original);
  zkPDFCreatorLibrary assigned;
  assigned = *original;
  // The copy has opened nothing itself; -106 shows that it sees the original's open document.
  EXPECT_EQ(copied.initPDFFile(PathText("other.pdf").c_str(), true), -106);
  ASSERT_EQ(assigned.addReportTitle("shared"), 1);
  // Destroying the object that opened the document must leave it usable through the two that
  // remain.
  original.reset();
  ASSERT_EQ(copied.saveAndClosePDFFile(), 1);
  // The save through copied closed the shared document, so assigned finds it closed as well.
  EXPECT_EQ(assigned.saveAndClosePDFFile(), -100);
  EXPECT_NE(ReadPdf(File("report.pdf")).pages.at(0).FindText("shared"), nullptr);
}

TEST_F(SharedState, AssignmentReleasesTheOpenDocumentItReplaces) {
  zkPDFCreatorLibrary first;
  zkPDFCreatorLibrary second;
  Open(first);
  ASSERT_EQ(second.initPDFFile(PathText("second.pdf").c_str(), true), 1);
  second = first;  // the sanitizer build reports the second document if it leaks
  // Assigning an object to itself must not release the document it holds; the successful save
  // below shows that it is still open.
  const zkPDFCreatorLibrary& same = second;
  second = same;
  EXPECT_EQ(second.saveAndClosePDFFile(), 1);
  EXPECT_EQ(first.saveAndClosePDFFile(), -100);
  // The replaced document was dropped without a save, and a file appears just at the save, so none
  // may exist.
  EXPECT_FALSE(fs::exists(File("second.pdf")));
}

}  // namespace
}  // namespace report_writer_test
