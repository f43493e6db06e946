#ifndef REPORTWRITER_ROW_FLOW_H
#define REPORTWRITER_ROW_FLOW_H

#include "reportwriter/page_layout.h"

namespace report_writer {

class PdfDocument;

// How table rows continue over pages when a caller asks for more than the plain layout: a
// marked first row repeated at the top of every further page of its table, and heading rows
// kept on the page of the row that follows them.
class RowFlow {
 public:
  void SetKeepHeadingsWithNext(bool on) { keepHeadingsWithNext_ = on; }

  // Whether the next row of table goes through Lay instead of the plain layout.
  bool Applies(const TableState& table) const {
    return keepHeadingsWithNext_ || table.repeatFirstRow || !table.heldRows.empty();
  }

  // Lays out the current cells as the table's next row: held back when it is a heading
  // row, otherwise drawn together with the rows held before it.
  long Lay(PdfDocument& pdf, TableState& table) const;

  // Draws the rows still held back, at the end of their table.
  static long DrawHeldRows(PdfDocument& pdf, TableState& table);

 private:
  bool keepHeadingsWithNext_ = false;
};

}  // namespace report_writer

#endif
