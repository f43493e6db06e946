#include "reportwriter/report_document.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <numeric>

#include "reportwriter/result_code.h"
#include "reportwriter/utf8_text.h"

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
  std::optional<UnicodeFontFile> font = unicodeFont_;
  if (font) font->characters = unicodeFontCharacters_;
  pdf_ = PdfDocument::Create(pageSize_, font ? &*font : nullptr);
  if (!pdf_) {
    std::fputs("error: cannot create PdfDoc object\n", stdout);
    return kInternalError;
  }
  // Kept from an earlier document, perhaps in another font.
  pdf_->Cover(header_.text);
  pdf_->Cover(footer_.text);
  return kSuccess;
}

long ReportDocument::AddTitle(const char* title) {
  if (!IsOpen()) {
    return kNotInitialized;
  }
  if (title == nullptr) {
    return kColumnDataNull;
  }
  DrawTitle(*pdf_, pdf_->Unicode() ? Covered(ValidUtf8(title)) : std::string(title));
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
  table_.ResetRows();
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
  const long held = DrawHeldRows();
  if (held < 0) {
    return held;
  }
  if (pdf_->Unicode()) return DrawDescriptionRow(*pdf_, table_, Covered(ValidUtf8(text)).c_str());
  return DrawDescriptionRow(*pdf_, table_, text);
}

long ReportDocument::EndDescriptionTable() {
  if (!IsOpen()) {
    return kNotInitialized;
  }
  const long held = DrawHeldRows();
  table_.open = false;
  return held < 0 ? held : kSuccess;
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
  table_.ResetRows();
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
  table_.cells[static_cast<std::size_t>(column)] = Cell{Stored(text), kind};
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
  if (rowFlow_.Applies(table_)) {
    return rowFlow_.Lay(*pdf_, table_);
  }
  return DrawTableRow(*pdf_, table_);
}

long ReportDocument::EndTable() {
  if (!IsOpen()) {
    return kNotInitialized;
  }
  // Rows held back are drawn while the table is still open; a -116 of theirs is passed on.
  const long held = DrawHeldRows();
  table_.ResetRows();
  table_.open = false;
  table_.left = 0;
  table_.width = 0;
  table_.columnCount = 0;
  return held < 0 ? held : kSuccess;
}

long ReportDocument::SetHeader(const char* text, bool asLink) {
  if (!IsOpen()) {
    return kNotInitialized;
  }
  if (text == nullptr) {
    return kDataNull;
  }
  header_ = PageDecoration{Stored(text), asLink};
  return kSuccess;
}

long ReportDocument::SetFooter(const char* text, bool asLink) {
  if (!IsOpen()) {
    return kNotInitialized;
  }
  if (text == nullptr) {
    return kDataNull;
  }
  footer_ = PageDecoration{Stored(text), asLink};
  return kSuccess;
}

long ReportDocument::SaveAndClose() {
  if (!IsOpen()) {
    return kNotInitialized;
  }
  DrawHeldRows();  // a table left open still shows its last rows
  const std::unique_ptr<PdfDocument> pdf = std::move(pdf_);
  DrawPageDecorations(*pdf, header_, footer_);
  const int failure = pdf->SaveTo(path_);
  lastSystemError_ = failure > 0 ? failure : 0;
  return failure == 0 ? kSuccess : kInternalError;
}

long ReportDocument::SaveAndCloseThrough(bool (*write)(const char*, unsigned long, void*),
                                         void* context) {
  if (!IsOpen()) {
    return kNotInitialized;
  }
  if (write == nullptr) {
    pdf_.reset();
    return kColumnDataNull;
  }
  DrawHeldRows();
  const std::unique_ptr<PdfDocument> pdf = std::move(pdf_);
  DrawPageDecorations(*pdf, header_, footer_);
  lastSystemError_ = 0;  // the writer's own failure is the caller's to know
  const int failure = pdf->SaveThrough([write, context](std::string_view bytes) {
    return write(bytes.data(), static_cast<unsigned long>(bytes.size()), context);
  });
  return failure == 0 ? kSuccess : kInternalError;
}

long ReportDocument::SetPageSize(int pageSize) {
  switch (pageSize) {
    case 0:
      pageSize_ = PageSize::A4;
      return kSuccess;
    case 1:
      pageSize_ = PageSize::UsLetter;
      return kSuccess;
    default:
      return kColumnOutOfRange;  // the one result code for a value out of its range
  }
}

long ReportDocument::SetUnicodeFont(const char* fontFile, int faceIndex) {
  if (faceIndex < 0) {
    return kColumnOutOfRange;  // the one result code for a value out of its range
  }
  if (fontFile == nullptr) {
    unicodeFont_.reset();
  } else {
    unicodeFont_ = UnicodeFontFile{fontFile, faceIndex, {}};
  }
  return kSuccess;
}

long ReportDocument::SetUnicodeFontCharacters(const char* text) {
  unicodeFontCharacters_.clear();
  if (text == nullptr) return kSuccess;
  const std::string valid = ValidUtf8(text);
  for (std::size_t at = 0; at < valid.size();) {
    const Utf8Character c = Utf8CharacterAt(valid, at);
    unicodeFontCharacters_.push_back(c.code);
    at += c.length;
  }
  return kSuccess;
}

long ReportDocument::SetKeepHeadingsWithNext(bool on) {
  rowFlow_.SetKeepHeadingsWithNext(on);
  return kSuccess;
}

long ReportDocument::MarkTableHeadingRow() {
  if (!IsOpen()) {
    return kNotInitialized;
  }
  if (!table_.open || table_.cells.empty() || table_.columnCount == 0) {
    return kTableNotCreated;
  }
  table_.repeatFirstRow = true;
  return kSuccess;
}

long ReportDocument::AddBarChart(const char* caption, int barCount, const char* const* labels,
                                 const double* values, const char* const* valueTexts) {
  if (!IsOpen()) {
    return kNotInitialized;
  }
  if (pdf_->AtPageLimit()) {
    return kDataTooBig;
  }
  if (table_.open) {
    return kTableNotClosed;
  }
  if (barCount <= 0) {
    return kColumnOutOfRange;
  }
  if (caption == nullptr || labels == nullptr || values == nullptr || valueTexts == nullptr) {
    return kColumnDataNull;
  }
  std::vector<ChartBar> bars;
  bars.reserve(static_cast<std::size_t>(barCount));
  for (int i = 0; i < barCount; ++i) {
    if (labels[i] == nullptr || valueTexts[i] == nullptr) {
      return kColumnDataNull;
    }
    bars.push_back({Stored(labels[i]), values[i], Stored(valueTexts[i])});
  }
  return DrawBarChart(*pdf_, Stored(caption), bars);
}

}  // namespace report_writer
