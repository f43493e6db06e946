#ifndef REPORTWRITER_REPORT_DOCUMENT_H
#define REPORTWRITER_REPORT_DOCUMENT_H

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "reportwriter/bar_chart.h"
#include "reportwriter/page_layout.h"
#include "reportwriter/pdf_document.h"
#include "reportwriter/row_flow.h"
#include "reportwriter/utf8_text.h"

namespace report_writer {

// The call protocol of the report writer: each operation makes its checks in a fixed order,
// the first failing one decides the result and changes nothing. The table state, header and
// footer outlive a document and carry over to the next one.
class ReportDocument {
 public:
  long Init(const char* path, bool overwrite);
  long AddTitle(const char* title);
  long StartDescriptionTable();
  long AddDescription(const char* text);
  long EndDescriptionTable();
  long CreateTable(int columnCount, const int* columnWidths);
  long SetCell(const char* text, int column, CellKind kind);
  long SetImageCell(const char* path, int column);
  long MoveToNextRow();
  long EndTable();
  long SetHeader(const char* text, bool asLink);
  long SetFooter(const char* text, bool asLink);
  long SaveAndClose();
  // The same through write (with context) instead of to the file.
  long SaveAndCloseThrough(bool (*write)(const char*, unsigned long, void*), void* context);
  // The system's error number of the last save that failed writing; 0 after a good save.
  int LastSystemError() const { return lastSystemError_; }

  long SetPageSize(int pageSize);
  long SetUnicodeFont(const char* fontFile, int faceIndex);
  long SetUnicodeFonts(int fontCount, const char* const* fontFiles, const int* faceIndexes);
  long SetUnicodeFontCharacters(const char* text);
  long SetUnicodeFontRuns(bool on);
  long SetKeepHeadingsWithNext(bool on);
  long MarkTableHeadingRow();
  long AddBarChart(const char* caption, int barCount, const char* const* labels,
                   const double* values, const char* const* valueTexts);

 private:
  bool IsOpen() const { return pdf_ != nullptr; }
  // A text as the open document keeps it: cut to 259 bytes, UTF-8 made valid, its characters
  // in its font.
  // oneLine: drawn on one line.
  std::string Stored(std::string_view text, bool oneLine = false) {
    return Drawable(StoredText(text, pdf_->Unicode(), pdf_->LeavesOutMissing()), oneLine);
  }
  // A UTF-8 text made valid, its characters in its font; a Windows-1252 text as it is.
  std::string Valid(const char* text, bool oneLine = false) {
    if (!pdf_->Unicode()) return text;
    return Drawable(ValidUtf8(text, pdf_->LeavesOutMissing() ? BeyondBasicPlane::LeftOut
                                                             : BeyondBasicPlane::Replaced),
                    oneLine);
  }
  std::string Drawable(std::string text, bool oneLine) {
    return pdf_->Unicode() ? pdf_->Drawable(std::move(text), oneLine) : text;
  }
  bool HasCell(int column) const;
  void OpenTable();
  long DrawHeldRows() { return RowFlow::DrawHeldRows(*pdf_, table_); }

  std::unique_ptr<PdfDocument> pdf_;  // null while closed
  std::string path_;
  PageDecoration header_;
  PageDecoration footer_;
  TableState table_;
  PageSize pageSize_ = PageSize::A4;
  UnicodeFonts unicodeFonts_;              // for the next documents; none: Helvetica
  std::u32string unicodeFontCharacters_;  // those the next documents' texts hold
  bool unicodeFontRuns_ = false;          // the next documents draw texts in runs
  RowFlow rowFlow_;
  int lastSystemError_ = 0;
};

}  // namespace report_writer

#endif
