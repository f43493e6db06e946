/*
 * Decides when measured table rows reach the page. Lay queues every row in table.heldRows, even
 * one drawn at once, so rows keep their order; DrawHeldRows then empties the queue. The progress
 * of a table lives in TableState, and RowFlow itself keeps just the heading switch.
 */
#include "reportwriter/row_flow.h"

#include <numeric>

#include "reportwriter/pdf_document.h"
#include "reportwriter/result_code.h"

namespace report_writer {

namespace {

// One non-empty header cell is enough. Cells are indexed by the count of lines, so a row needs at
// least as many cells as lines.
bool IsHeadingRow(const MeasuredRow& row) {
  for (std::size_t i = 0; i < row.lines.size(); ++i) {
    if (row.cells[i].kind == CellKind::Header && !row.cells[i].text.empty()) {
      return true;
    }
  }
  return false;
}

Points HeightOf(const std::vector<MeasuredRow>& rows) {
  return std::accumulate(rows.begin(), rows.end(), Points{0},
                         [](Points sum, const MeasuredRow& row) { return sum + row.height; });
}

// The marked first row is repeated once the table has drawn it.
const MeasuredRow* RepeatedRow(const TableState& table) {
  if (!table.repeatFirstRow || !table.firstRow || table.rowsDrawn == 0) {
    return nullptr;
  }
  return &*table.firstRow;
}

// A new page, headed by the repeated first row.
long StartPage(PdfDocument& pdf, TableState& table) {
  const long added = pdf.NewPage();
  if (added < 0) {
    return added;
  }
  if (const MeasuredRow* repeated = RepeatedRow(table)) {
    return DrawMeasuredRow(pdf, table, *repeated);
  }
  return kSuccess;
}

long DrawRow(PdfDocument& pdf, TableState& table, const MeasuredRow& row) {
  if (!pdf.HasRoom(row.height) && !pdf.AtPageLimit() && RepeatedRow(table) != nullptr) {
    const long started = StartPage(pdf, table);
    if (started < 0) {
      return started;
    }
  }
  const long drawn = DrawMeasuredRow(pdf, table, row);
  // Counted even when drawing failed; from here on RepeatedRow may return the first row.
  ++table.rowsDrawn;
  return drawn;
}

}  // namespace

long RowFlow::DrawHeldRows(PdfDocument& pdf, TableState& table) {
  const std::vector<MeasuredRow> rows = std::move(table.heldRows);
  // A moved-from vector has no promised content, so it is cleared explicitly. Rows are thus not
  // drawn twice after an early return.
  table.heldRows.clear();
  if (rows.empty()) {
    return kSuccess;
  }
  // Rows that fit a page together start a new one rather than part here.
  const Points together = HeightOf(rows);
  const MeasuredRow* repeated = RepeatedRow(table);
  const Points onNewPage = together + (repeated != nullptr ? repeated->height : 0);
  // With rows of 60 together, a repeated row of 20 and room for 40, a new page starts only if 80
  // fits on one; otherwise the rows are drawn one by one from here.
  if (!pdf.HasRoom(together) && pdf.FitsOnNewPage(onNewPage) && !pdf.AtPageLimit()) {
    const long started = StartPage(pdf, table);
    if (started < 0) {
      return started;
    }
  }
  for (const MeasuredRow& row : rows) {
    const long drawn = DrawRow(pdf, table, row);
    if (drawn < 0) {
      return drawn;
    }
  }
  return kSuccess;
}

long RowFlow::Lay(PdfDocument& pdf, TableState& table) const {
  MeasuredRow row = MeasureTableRow(pdf, table, false);
  if (table.rowsDrawn == 0 && table.heldRows.empty()) {
    // Copied, because row itself is moved into the queue below.
    table.firstRow = row;
  }
  // Evaluated before the push, so the new row counts once. Headings too tall to share a page are
  // drawn instead of held.
  const bool hold = keepHeadingsWithNext_ && IsHeadingRow(row) &&
                    pdf.FitsOnNewPage(HeightOf(table.heldRows) + row.height);
  table.heldRows.push_back(std::move(row));
  return hold ? kSuccess : DrawHeldRows(pdf, table);
}

}  // namespace report_writer
