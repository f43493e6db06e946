#ifndef REPORTWRITER_PAGE_LAYOUT_H
#define REPORTWRITER_PAGE_LAYOUT_H

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace report_writer {

class PdfDocument;

// Whole points; 64 bits so that absurd column widths cannot overflow the cursor arithmetic.
using Points = long long;

namespace layout {
inline constexpr Points kTableLeft = 40;
inline constexpr Points kTableMargins = 80;  // table width = page width - this
inline constexpr Points kFirstPageStartFromTop = 100;
inline constexpr Points kTitleBoxHeight = 40;
inline constexpr Points kTitleBaselineFromTop = 90;
inline constexpr Points kTableGap = 10;
inline constexpr Points kNextPageStartFromTop = 60;
inline constexpr Points kBottomLimit = 50;
inline constexpr Points kDescriptionRowHeight = 20;
inline constexpr Points kMinimumRowHeight = 10;
inline constexpr Points kFirstBaseline = 10;
inline constexpr Points kLineStep = 12;
inline constexpr Points kTextInset = 5;
inline constexpr Points kDescriptionTextInset = 10;
inline constexpr Points kImageInset = 2;
inline constexpr Points kPageNumberTop = 50;
inline constexpr Points kFooterTop = 30;
inline constexpr Points kDecorationBottom = 20;
inline constexpr Points kHeaderTopFromTop = 5;
inline constexpr int kLastPageIndex = 8190;
inline constexpr double kTitleFontSize = 18;
inline constexpr double kHeaderCellFontSize = 10;
inline constexpr double kLinkCellFontSize = 10;
inline constexpr double kTextFontSize = 8;
inline constexpr double kThinLine = 0.5;
inline constexpr double kTitleLine = 1;
inline constexpr std::size_t kMaxStoredText = 259;
}  // namespace layout

enum class PageSize { A4, UsLetter };

// A TrueType font for all the text of a document: a font file, or a face of a collection.
struct UnicodeFontFile {
  std::string path;
  int faceIndex = 0;
  // The characters the texts will hold, where the caller knows them: documents then read only
  // their glyphs from the font. Others still print.
  std::u32string characters;
};

// The Unicode fonts of a document, in the order a text looks for the one that shows it.
struct UnicodeFonts {
  std::vector<UnicodeFontFile> files;  // none: Helvetica and Windows-1252
  // Characters that the font chosen for a text does not show are left out of it, rather than
  // drawn as the font's "missing" glyph.
  bool leaveOutMissing = false;
  // A text that none of the fonts shows whole is drawn in runs, each character in the first font
  // that shows it, rather than in the font that shows the most of it.
  bool runs = false;
};

enum class CellKind { Text, Image, Link, Header };

struct Cell {
  std::string text;  // a JPEG path for image cells
  CellKind kind = CellKind::Text;
};

// The byte length of every line of a text broken to a width.
using LineBreaks = std::vector<std::size_t>;

// A row laid out but not yet drawn, with the cells as they were when it was laid out.
struct MeasuredRow {
  std::vector<Cell> cells;
  std::vector<std::optional<LineBreaks>> lines;  // of text and header cells
  Points height = 0;
};

// The table part of the document state; it carries over from one document of an object
// to the next.
struct TableState {
  bool open = false;
  Points left = 0;
  Points width = 0;
  int columnCount = 0;
  Points cursorX = 0;
  Points rowHeight = 0;
  std::vector<int> columnWidths;  // percent of the table width
  std::vector<Cell> cells;

  // Rows of the open table drawn so far, its first row kept for repeating it on later
  // pages, and rows held back to be drawn together with the row that follows them.
  std::size_t rowsDrawn = 0;
  bool repeatFirstRow = false;
  std::optional<MeasuredRow> firstRow;
  std::vector<MeasuredRow> heldRows;

  Points ColumnWidth(std::size_t column) const;
  // Forgets the rows of the previous table.
  void ResetRows();
};

struct PageDecoration {
  std::string text;
  bool inLinkColour = false;
};

// What the operations put on the page; every function draws at once.
void DrawTitle(PdfDocument& pdf, std::string_view title);
long DrawDescriptionRow(PdfDocument& pdf, const TableState& table, const char* text);
long DrawTableRow(PdfDocument& pdf, TableState& table);
// Lays out the current cells without drawing them; the font is set on the current page
// for each measured cell only when setFontOnPage is true.
MeasuredRow MeasureTableRow(PdfDocument& pdf, TableState& table, bool setFontOnPage);
// Draws a measured row at the cursor (a cell that does not fit opens a new page) and moves
// the cursor below it.
long DrawMeasuredRow(PdfDocument& pdf, TableState& table, const MeasuredRow& row);
void DrawPageDecorations(PdfDocument& pdf, const PageDecoration& header,
                         const PageDecoration& footer);

// The text a cell keeps: at most 259 bytes; UTF-8 text is made valid and cut between
// characters, its characters beyond the Basic Multilingual Plane shown as U+FFFD or left out.
std::string StoredText(std::string_view text, bool utf8 = false,
                       bool leaveOutBeyondBasicPlane = false);

}  // namespace report_writer

#endif
