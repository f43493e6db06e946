#include "reportwriter/report_document.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <numeric>

#include "reportwriter/result_code.h"

namespace report_writer {

namespace {

bool IsRegularFile(const char* path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

}  // namespace

long ReportDocument::Init(const char* path, bool overwrite) {
  if (path == nullptr) {
    return kDataNull;
  }
  if (IsOpen()) {
    return kDocumentNotClosed;
  }
  if (!overwrite && IsRegularFile(path)) {
    return kFileExists;
  }
  // Kept whole: a shortened path would name another file.
  path_ = path;
  pdf_ = PdfDocument::Create();
  if (!pdf_) {
    std::fputs("error: cannot create PdfDoc object\n", stdout);
    return kInternalError;
  }
  return kSuccess;
}

long ReportDocument::AddTitle(const char* title) {
  if (!IsOpen()) {
    return kNotInitialized;
  }
  if (title == nullptr) {
    return kColumnDataNull;
  }
  DrawTitle(*pdf_, title);
  return kSuccess;
}

void ReportDocument::OpenTable() {
  pdf_->MoveDown(layout::kTableGap);
  table_.left = layout::kTableLeft;
  table_.width = static_cast<Points>(pdf_->Width() - layout::kTableMargins);
  table_.cursorX = table_.left;
  table_.open = true;
}

long ReportDocument::StartDescriptionTable() {
  if (!IsOpen()) {
    return kNotInitialized;
  }
  if (pdf_->AtPageLimit()) {
    return kDataTooBig;
  }
  if (table_.open) {
    return kTableNotClosed;
  }
  table_.columnWidths.assign(1, 100);
  table_.columnCount = 1;
  table_.rowHeight = layout::kDescriptionRowHeight;
  OpenTable();
  return kSuccess;
}

long ReportDocument::AddDescription(const char* text) {
  if (!IsOpen()) {
    return kNotInitialized;
  }
  if (pdf_->AtPageLimit()) {
    return kDataTooBig;
  }
  if (text == nullptr) {
    return kColumnDataNull;
  }
  return DrawDescriptionRow(*pdf_, table_, text);
}

long ReportDocument::EndDescriptionTable() {
  if (!IsOpen()) {
    return kNotInitialized;
  }
  table_.open = false;
  return kSuccess;
}

long ReportDocument::CreateTable(int columnCount, const int* columnWidths) {
  if (!IsOpen()) {
    return kNotInitialized;
  }
  if (columnCount <= 0) {
    return kColumnOutOfRange;
  }
  if (table_.open) {
    return kTableNotClosed;
  }
  if (columnWidths == nullptr) {
    return kNoColumnWidths;
  }
  // 64-bit sum: the single widths are not examined and may be anything.
  const long long sum = std::accumulate(columnWidths, columnWidths + columnCount, 0LL);
  if (sum != 100) {
    return kInvalidColumnWidths;
  }
  std::vector<int> widths(columnWidths, columnWidths + columnCount);
  std::vector<Cell> cells(static_cast<std::size_t>(columnCount));
  table_.columnWidths = std::move(widths);
  table_.cells = std::move(cells);
  table_.columnCount = columnCount;
  OpenTable();
  return kSuccess;
}

bool ReportDocument::HasCell(int column) const {
  // A description table counts one column but has no cells of its own.
  return column >= 0 && column < table_.columnCount &&
         static_cast<std::size_t>(column) < table_.cells.size();
}

long ReportDocument::SetCell(const char* text, int column, CellKind kind) {
  if (!IsOpen()) {
    return kNotInitialized;
  }
  if (text == nullptr) {
    return kColumnDataNull;
  }
  if (!HasCell(column)) {
    return kColumnOutOfRange;
  }
  table_.cells[static_cast<std::size_t>(column)] = Cell{StoredText(text), kind};
  return kSuccess;
}

long ReportDocument::SetImageCell(const char* path, int column) {
  if (!IsOpen()) {
    return kNotInitialized;
  }
  if (!HasCell(column)) {
    return kColumnOutOfRange;
  }
  Cell& cell = table_.cells[static_cast<std::size_t>(column)];
  cell = Cell{"Invalid Image", CellKind::Text};
  if (path == nullptr) {
    return kInvalidImagePath;
  }
  if (std::strstr(path, ".jpg") == nullptr) {
    return kUnsupportedImageFormat;
  }
  if (!IsRegularFile(path)) {
    return kInvalidImagePath;
  }
  // Kept whole like the document path: a shortened path would show another picture.
  cell = Cell{path, CellKind::Image};
  return kSuccess;
}

long ReportDocument::MoveToNextRow() {
  if (!IsOpen()) {
    return kNotInitialized;
  }
  if (pdf_->AtPageLimit()) {
    return kDataTooBig;
  }
  return DrawTableRow(*pdf_, table_);
}

long ReportDocument::EndTable() {
  if (!IsOpen()) {
    return kNotInitialized;
  }
  table_.open = false;
  table_.left = 0;
  table_.width = 0;
  table_.columnCount = 0;
  return kSuccess;
}

long ReportDocument::SetHeader(const char* text, bool asLink) {
  if (!IsOpen()) {
    return kNotInitialized;
  }
  if (text == nullptr) {
    return kDataNull;
  }
  header_ = PageDecoration{StoredText(text), asLink};
  return kSuccess;
}

long ReportDocument::SetFooter(const char* text, bool asLink) {
  if (!IsOpen()) {
    return kNotInitialized;
  }
  if (text == nullptr) {
    return kDataNull;
  }
  footer_ = PageDecoration{StoredText(text), asLink};
  return kSuccess;
}

long ReportDocument::SaveAndClose() {
  if (!IsOpen()) {
    return kNotInitialized;
  }
  const std::unique_ptr<PdfDocument> pdf = std::move(pdf_);
  DrawPageDecorations(*pdf, header_, footer_);
  const int failure = pdf->SaveTo(path_);
  lastSystemError_ = failure > 0 ? failure : 0;
  return failure == 0 ? kSuccess : kInternalError;
}

}  // namespace report_writer
