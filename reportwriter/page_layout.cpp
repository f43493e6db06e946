/*
 * Draws a report's title, description rows, table rows and page decorations with libharu. A table
 * row takes two passes: MeasureCells breaks the texts into lines and finds the greatest height,
 * then DrawCells draws each cell at that height and moves the cursor below the row. TableState
 * carries the row height and the horizontal cursor from cell to cell, while PdfDocument holds the
 * pages and the vertical cursor. The decorations need all pages to exist already, because they
 * print the page count.
 */
#include "reportwriter/page_layout.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "reportwriter/font_runs.h"
#include "reportwriter/pdf_document.h"
#include "reportwriter/result_code.h"
#include "reportwriter/text_block.h"
#include "reportwriter/utf8_text.h"

namespace report_writer {

namespace {

constexpr HPDF_REAL kLinkRed = 0;
constexpr HPDF_REAL kLinkGreen = 0;
constexpr HPDF_REAL kLinkBlue = 0.75F;

HPDF_REAL Real(double value) { return static_cast<HPDF_REAL>(value); }

void SetFill(HPDF_Page page, bool linkColour) {
  if (linkColour) {
    HPDF_Page_SetRGBFill(page, kLinkRed, kLinkGreen, kLinkBlue);
  } else {
    HPDF_Page_SetRGBFill(page, 0, 0, 0);
  }
}

// A header or footer centred across the page below top, as HPDF_Page_TextRect centres one line;
// a text in runs is centred by its width in its fonts.
void DrawCentredLine(HPDF_Page page, const TextFont& font, double right, double top,
                     const std::string& text) {
  if (font.runs == nullptr) {
    HPDF_Page_TextRect(page, 0, Real(top), Real(right), Real(layout::kDecorationBottom),
                       text.c_str(), HPDF_TALIGN_CENTER, nullptr);
    return;
  }
  const double size = HPDF_Page_GetCurrentFontSize(page);
  // Draw takes a baseline, not the top of the line, so the font's ascent comes off top. An ascent
  // of 800 at size 10 puts the baseline 8 points lower.
  const double ascent = HPDF_Font_GetAscent(font.font) * size / 1000.0;
  font.runs->Draw(page, (right - font.runs->Width(text, size)) / 2, top - ascent, text);
}

void StrokeRectangle(HPDF_Page page, double lineWidth, double x, double y, double width,
                     double height) {
  HPDF_Page_SetLineWidth(page, Real(lineWidth));
  HPDF_Page_Rectangle(page, Real(x), Real(y), Real(width), Real(height));
  HPDF_Page_Stroke(page);
}

// A loaded picture with a usable pixel size, or null. A failed load leaves libharu in an
// error state that would refuse every later page and the save, so it is cleared here.
HPDF_Image LoadJpeg(const PdfDocument& pdf, const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    return nullptr;
  }
  HPDF_Image image = HPDF_LoadJpegImageFromFile(pdf.Handle(), path.c_str());
  if (image == nullptr) {
    HPDF_ResetError(pdf.Handle());
    return nullptr;
  }
  const HPDF_Point size = HPDF_Image_GetSize(image);
  // MeasureImageCell divides by these whole numbers. A width of 0 would make its height 0/0, which
  // is not a number and cannot be converted to Points.
  if (static_cast<int>(size.x) == 0 || static_cast<int>(size.y) == 0) {
    return nullptr;
  }
  return image;
}

// Height an image cell asks for, or turns the cell into the "Invalid Image" text cell.
Points MeasureImageCell(PdfDocument& pdf, Cell& cell, Points columnWidth) {
  HPDF_Image image = LoadJpeg(pdf, cell.text);
  if (image == nullptr) {
    // The message quotes the old text, so it is built before the cell is overwritten. From here on
    // the cell is a text cell, and drawing does not try the file again.
    cell = Cell{StoredText("Invalid Image-" + cell.text, pdf.Unicode(), pdf.LeavesOutMissing()),
                CellKind::Text};
    if (pdf.Unicode()) cell.text = pdf.Drawable(std::move(cell.text));
    // No line breaks are stored and no height is asked for: the row gets its height from the
    // minimum or from its other cells.
    return 0;
  }
  const HPDF_Point size = HPDF_Image_GetSize(image);
  const double pixelWidth = static_cast<int>(size.x);
  const double pixelHeight = static_cast<int>(size.y);
  // A picture asks for no more than its own size. One of 400 by 200 asks for a height of 50 in a
  // column 100 wide, and for 200 in a column 600 wide.
  const double drawnWidth = std::min(pixelWidth, static_cast<double>(columnWidth));
  return static_cast<Points>(drawnWidth / (pixelWidth / pixelHeight));
}

double FontSizeOf(CellKind kind) {
  switch (kind) {
    case CellKind::Header:
      return layout::kHeaderCellFontSize;
    case CellKind::Link:
      return layout::kLinkCellFontSize;
    default:
      return layout::kTextFontSize;
  }
}

// Text and header cells keep their line breaks in lines for drawing. Measuring needs only
// the font; setFontOnPage also sets it on the current page, as documents without the
// additions always did.
Points MeasureCell(PdfDocument& pdf, Cell& cell, Points columnWidth,
                   std::optional<LineBreaks>& lines, bool setFontOnPage) {
  switch (cell.kind) {
    case CellKind::Link:
      // A link adds nothing to the row height and leaves lines empty, so it is drawn without
      // measured breaks.
      return 0;
    case CellKind::Image:
      return MeasureImageCell(pdf, cell, columnWidth);
    default:
      break;
  }
  const double size = FontSizeOf(cell.kind);
  const TextFont font = pdf.TextFor(cell.text);
  if (setFontOnPage) {
    HPDF_Page_SetFontAndSize(pdf.CurrentPage(), font.font, Real(size));
  }
  // The width is the column less kTextInset, the same right edge DrawTextCell draws to, so the
  // breaks found here hold when the cell is drawn.
  lines = BreakLines(font, size, static_cast<double>(columnWidth - layout::kTextInset), cell.text);
  return TextHeight(*lines);
}

void DrawTextCell(PdfDocument& pdf, TableState& table, const Cell& cell, Points columnWidth,
                  const LineBreaks* lines) {
  // The cell is skipped without an error and cursorX stays where it is; DrawCell still reports
  // success.
  if (!table.open || pdf.AtPageLimit()) {
    return;
  }
  // This may open a new page, so the page and the cursor are read only afterwards.
  pdf.EnsureRoom(table.rowHeight);
  HPDF_Page page = pdf.CurrentPage();
  const double x = static_cast<double>(table.cursorX);
  const double y = static_cast<double>(pdf.CursorY());
  const double h = static_cast<double>(table.rowHeight);
  const double w = static_cast<double>(columnWidth);
  const double size = FontSizeOf(cell.kind);
  // The font is asked for again because a cut font may have moved on to the whole font since the
  // cell was measured. Both have the same widths, so the measured lines still fit.
  const TextFont font = pdf.TextFor(cell.text);
  HPDF_Page_SetFontAndSize(page, font.font, Real(size));
  // The cursor is the top of the row and y grows upwards, so the box starts at y - h: a row 20
  // high at 700 covers 680 to 700.
  StrokeRectangle(page, layout::kThinLine, x, y - h, w, h);
  DrawTextBlock(page, font, size, x, y, x + w - static_cast<double>(layout::kTextInset), cell.text,
                lines);
  table.cursorX += columnWidth;
}

long DrawImageCell(PdfDocument& pdf, TableState& table, const Cell& cell, Points columnWidth) {
  const long room = pdf.EnsureRoom(table.rowHeight);
  // A negative result goes back through DrawCell and ends the row in DrawCells.
  if (room < 0) {
    return room;
  }
  HPDF_Page page = pdf.CurrentPage();
  // The picture is loaded again, since measuring kept only its height. If it can no longer be
  // loaded, the cell is an empty box.
  HPDF_Image image = LoadJpeg(pdf, cell.text);
  const double x = static_cast<double>(table.cursorX);
  const double y = static_cast<double>(pdf.CursorY());
  const double h = static_cast<double>(table.rowHeight);
  const double w = static_cast<double>(columnWidth);
  const double inset = static_cast<double>(layout::kImageInset);
  StrokeRectangle(page, layout::kThinLine, x, y - h, w, h);
  if (image != nullptr) {
    // The picture fills the cell but for the inset on each side, so the column and the row height
    // set its shape here.
    HPDF_Page_DrawImage(page, image, Real(x + inset), Real(y - h + inset), Real(w - 2 * inset),
                        Real(h - 2 * inset));
  }
  table.cursorX += columnWidth;
  return kSuccess;
}

long DrawCell(PdfDocument& pdf, TableState& table, const Cell& cell, Points columnWidth,
              const std::optional<LineBreaks>& measuredLines) {
  const LineBreaks* lines = measuredLines ? &*measuredLines : nullptr;
  switch (cell.kind) {
    case CellKind::Image:
      return DrawImageCell(pdf, table, cell, columnWidth);
    case CellKind::Link:
      // The colour goes to the page the cell starts on; a cell that opens a new page is
      // drawn in black.
      SetFill(pdf.CurrentPage(), true);
      DrawTextCell(pdf, table, cell, columnWidth, lines);
      // If the cell opened a new page, this sets black on that page only and the earlier page
      // keeps the link colour. DrawPageDecorations therefore sets the fill before each text it
      // draws.
      SetFill(pdf.CurrentPage(), false);
      return kSuccess;
    default:
      DrawTextCell(pdf, table, cell, columnWidth, lines);
      return kSuccess;
  }
}

}  // namespace

Points TableState::ColumnWidth(std::size_t column) const {
  // The column count and the list of widths are separate, so a column without a width counts as 0
  // wide instead of reading past the end.
  if (column >= columnWidths.size()) {
    return 0;
  }
  // Widths are percentages of the table: 25 in a table 400 wide gives 100. The clamp comes before
  // the cast, because converting a double that is out of the target's range is undefined.
  const double points = columnWidths[column] / 100.0 * static_cast<double>(width);
  return static_cast<Points>(std::clamp(points, double{INT_MIN}, double{INT_MAX}));
}

std::string StoredText(std::string_view text, bool utf8, bool leaveOutBeyondBasicPlane) {
  if (!utf8) return std::string(text.substr(0, layout::kMaxStoredText));
  const std::string valid = ValidUtf8(
      text, leaveOutBeyondBasicPlane ? BeyondBasicPlane::LeftOut : BeyondBasicPlane::Replaced);
  // The limit counts bytes and is applied after the text is made valid, as replacing characters
  // can change its length. Cutting at a character boundary keeps the result valid, so it may end a
  // few bytes short of the limit.
  return valid.substr(0, Utf8Boundary(valid, layout::kMaxStoredText));
}

void DrawTitle(PdfDocument& pdf, std::string_view title) {
  // libharu refuses longer strings and would then refuse the whole document; such a
  // title runs off the page long before.
  const std::string shown(title.substr(0, pdf.Unicode()
                                              ? Utf8Boundary(title, HPDF_LIMIT_MAX_STRING_LEN)
                                              : HPDF_LIMIT_MAX_STRING_LEN));
  HPDF_Page page = pdf.FirstPage();
  const double width = pdf.Width();
  const double height = pdf.Height();
  // The box is drawn before the text object is opened, since libharu refuses path operators inside
  // one.
  StrokeRectangle(page, layout::kTitleLine, layout::kTableLeft,
                  height - layout::kFirstPageStartFromTop, width - layout::kTableMargins,
                  layout::kTitleBoxHeight);
  const TextFont font = pdf.TextFor(shown);
  // The font is set before measuring: HPDF_Page_TextWidth and FontRuns::Draw both take the size
  // from the page.
  HPDF_Page_SetFontAndSize(page, font.font, Real(layout::kTitleFontSize));
  const double textWidth = font.runs != nullptr
                               ? font.runs->Width(shown, layout::kTitleFontSize)
                               : HPDF_Page_TextWidth(page, shown.c_str());
  // A title wider than the page gets a negative x and runs off both sides equally: 600 on a page
  // 500 wide starts at -50.
  const double x = (width - textWidth) / 2;
  const double y = height - layout::kTitleBaselineFromTop;
  HPDF_Page_BeginText(page);
  if (font.runs != nullptr) {
    font.runs->Draw(page, x, y, shown);
  } else {
    HPDF_Page_TextOut(page, Real(x), Real(y), shown.c_str());
  }
  HPDF_Page_EndText(page);
}

// The row uses table.rowHeight as it stands, without measuring the text, and is as wide as the
// first column. The text must not be null, as a std::string is made from it.
long DrawDescriptionRow(PdfDocument& pdf, const TableState& table, const char* text) {
  const long room = pdf.EnsureRoom(table.rowHeight);
  if (room < 0) {
    return room;
  }
  HPDF_Page page = pdf.CurrentPage();
  const double x = static_cast<double>(table.left);
  const double y = static_cast<double>(pdf.CursorY());
  const double h = static_cast<double>(table.rowHeight);
  const double w = static_cast<double>(table.ColumnWidth(0));
  const TextFont font = pdf.TextFor(text);
  HPDF_Page_SetFontAndSize(page, font.font, Real(layout::kTextFontSize));
  StrokeRectangle(page, layout::kThinLine, x, y - h, w, h);
  DrawTextBlock(page, font, layout::kTextFontSize, x + static_cast<double>(layout::kTextInset), y,
                x + w, std::string(text));
  pdf.MoveDown(table.rowHeight);
  return kSuccess;
}

namespace {

std::size_t ColumnsOf(const TableState& table, const std::vector<Cell>& cells) {
  // A negative count becomes 0 before the cast, which would otherwise turn it into a huge number.
  // A count of 5 with 3 cells gives 3.
  return std::min(static_cast<std::size_t>(std::max(table.columnCount, 0)), cells.size());
}

// Pass 1 over cells, which image cells that cannot be shown turn into text.
Points MeasureCells(PdfDocument& pdf, const TableState& table, std::vector<Cell>& cells,
                    std::vector<std::optional<LineBreaks>>& lines, bool setFontOnPage) {
  const std::size_t columns = ColumnsOf(table, cells);
  Points rowHeight = layout::kMinimumRowHeight;
  lines.assign(columns, std::nullopt);
  for (std::size_t i = 0; i < columns; ++i) {
    rowHeight = std::max(rowHeight,
                         MeasureCell(pdf, cells[i], table.ColumnWidth(i), lines[i], setFontOnPage));
  }
  return rowHeight;
}

// Pass 2: every cell at the row height, then the cursor below the row.
long DrawCells(PdfDocument& pdf, TableState& table, const std::vector<Cell>& cells,
               const std::vector<std::optional<LineBreaks>>& lines, Points rowHeight) {
  // Both are set before the first cell: each cell takes its box height from rowHeight and moves
  // cursorX on by its own width.
  table.rowHeight = rowHeight;
  table.cursorX = table.left;
  // A measured row can be drawn after the table's column count has changed, so the count is also
  // held to the lines the row was measured with.
  const std::size_t columns = std::min(ColumnsOf(table, cells), lines.size());
  for (std::size_t i = 0; i < columns; ++i) {
    const long drawn = DrawCell(pdf, table, cells[i], table.ColumnWidth(i), lines[i]);
    if (drawn < 0) {
      // The cursor stays at the top of the row, and the cells already drawn remain on the page.
      return drawn;
    }
  }
  pdf.MoveDown(rowHeight);
  return kSuccess;
}

}  // namespace

void TableState::ResetRows() {
  rowsDrawn = 0;
  repeatFirstRow = false;
  firstRow.reset();
  heldRows.clear();
}

long DrawTableRow(PdfDocument& pdf, TableState& table) {
  std::vector<std::optional<LineBreaks>> lines;
  const Points rowHeight = MeasureCells(pdf, table, table.cells, lines, true);
  // The count goes up before drawing, so a first row that fails to draw is still counted and kept.
  // The copy is taken after measuring, when image cells that cannot be shown have become text and
  // match their lines.
  if (table.rowsDrawn++ == 0) {
    // Kept in case the table's first row is marked as its heading row later.
    table.firstRow = MeasuredRow{table.cells, lines, rowHeight};
  }
  return DrawCells(pdf, table, table.cells, lines, rowHeight);
}

MeasuredRow MeasureTableRow(PdfDocument& pdf, TableState& table, bool setFontOnPage) {
  MeasuredRow row;
  row.height = MeasureCells(pdf, table, table.cells, row.lines, setFontOnPage);
  // Copied after measuring, which may have rewritten image cells in table.cells.
  row.cells = table.cells;
  return row;
}

long DrawMeasuredRow(PdfDocument& pdf, TableState& table, const MeasuredRow& row) {
  return DrawCells(pdf, table, row.cells, row.lines, row.height);
}

void DrawPageDecorations(PdfDocument& pdf, const PageDecoration& header,
                         const PageDecoration& footer) {
  const auto& pages = pdf.Pages();
  const HPDF_REAL right = Real(pdf.Width());
  const HPDF_REAL headerTop = Real(static_cast<Points>(pdf.Height() - layout::kHeaderTopFromTop));
  const HPDF_REAL fontSize = Real(layout::kTextFontSize);
  const HPDF_REAL bottom = Real(layout::kDecorationBottom);
  const TextFont footerText = pdf.TextFor(footer.text);
  const TextFont headerText = pdf.TextFor(header.text);
  const HPDF_Font footerFont = footerText.font;
  const HPDF_Font headerFont = headerText.font;
  char pageNumber[64];
  for (std::size_t i = 0; i < pages.size(); ++i) {
    HPDF_Page page = pages[i];
    // Two 20-digit numbers with the words around them take 49 characters and the terminator, so 64
    // bytes are enough.
    std::snprintf(pageNumber, sizeof pageNumber, "Page %zu of %zu", i + 1, pages.size());
    HPDF_Page_BeginText(page);
    HPDF_Page_SetFontAndSize(page, pdf.TextFor(pageNumber).font, fontSize);
    // The page may have been left in the link colour by a cell, so black is set explicitly.
    SetFill(page, false);
    HPDF_Page_TextRect(page, 0, Real(layout::kPageNumberTop), right, bottom, pageNumber,
                       HPDF_TALIGN_CENTER, nullptr);
    HPDF_Page_EndText(page);

    SetFill(page, footer.inLinkColour);
    HPDF_Page_BeginText(page);
    // The page number may have used another font, so the footer sets its own.
    HPDF_Page_SetFontAndSize(page, footerFont, fontSize);
    // A footer drawn in runs puts the page's font back afterwards, so the header can rely on
    // footerFont still being set.
    DrawCentredLine(page, footerText, right, layout::kFooterTop, footer.text);
    SetFill(page, header.inLinkColour);
    // The header shares the footer's text object, and its font where it is the same.
    if (headerFont != footerFont) HPDF_Page_SetFontAndSize(page, headerFont, fontSize);
    DrawCentredLine(page, headerText, right, headerTop, header.text);
    HPDF_Page_EndText(page);
  }
}

}  // namespace report_writer
