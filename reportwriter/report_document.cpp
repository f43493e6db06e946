/*
 * Turns the caller's operations into drawing on a PdfDocument and keeps the state between them.
 * Init creates pdf_, whose presence marks the document as open, and both save operations move it
 * out again. Cells gather in table_ until MoveToNextRow draws them or leaves them to rowFlow_,
 * which may hold rows back; operations that end a table or a document draw those rows first. Font
 * and page size settings are only stored and take effect at the next Init.
 */
#include "reportwriter/report_document.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <numeric>

#include "reportwriter/result_code.h"
#include "reportwriter/utf8_text.h"

namespace report_writer {

namespace {

// The error_code overload does not throw for a path that cannot be examined; such a path counts as
// no regular file.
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
  // A copy takes the characters and the runs flag, so unicodeFonts_ stays as it was set and the
  // font setters may be called in any order before Init.
  UnicodeFonts fonts = unicodeFonts_;
  for (UnicodeFontFile& font : fonts.files) font.characters = unicodeFontCharacters_;
  fonts.runs = unicodeFontRuns_;
  pdf_ = PdfDocument::Create(pageSize_, fonts);
  if (!pdf_) {
    std::fputs("error: cannot create PdfDoc object\n", stdout);
    return kInternalError;
  }
  // Kept from an earlier document, perhaps in another font.
  if (pdf_->Unicode()) {
    // Must follow the creation of pdf_, which Stored uses. Passing the texts through again gives
    // the new document's fonts their characters.
    header_.text = Stored(header_.text);
    footer_.text = Stored(footer_.text);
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
  // Valid, unlike Stored, does not cut the text to 259 bytes. The temporary string lives until
  // DrawTitle returns.
  DrawTitle(*pdf_, Valid(title, true));
  return kSuccess;
}

void ReportDocument::OpenTable() {
  pdf_->MoveDown(layout::kTableGap);
  table_.left = layout::kTableLeft;
  // Whole points again: a Letter page of 612 gives a table 532 wide, and the column percentages
  // are taken from that.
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
  // One column of 100 percent lets the description rows share the TableState of ordinary tables.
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
  // Rows held back come before this text on the page, so they are drawn first; if that fails the
  // description is not drawn.
  const long held = DrawHeldRows();
  if (held < 0) {
    return held;
  }
  return DrawDescriptionRow(*pdf_, table_, Valid(text).c_str());
}

long ReportDocument::EndDescriptionTable() {
  if (!IsOpen()) {
    return kNotInitialized;
  }
  const long held = DrawHeldRows();
  // The table is closed even when the held rows could not be drawn, and the failure is still
  // returned.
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
  // Both vectors are built before table_ is touched, so a failed allocation leaves the earlier
  // table state whole. The caller's array is not needed after the call.
  std::vector<int> widths(columnWidths, columnWidths + columnCount);
  std::vector<Cell> cells(static_cast<std::size_t>(columnCount));
  table_.columnWidths = std::move(widths);
  table_.cells = std::move(cells);
  table_.columnCount = columnCount;
  table_.ResetRows();
  OpenTable();
  return kSuccess;
}

// The sign is tested before the cast, which would turn -1 into a huge index. After EndTable the
// column count is 0, so every column is refused although the old cells are still there.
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
  // Set before the path is examined, so each failure below leaves this text in the cell instead of
  // its earlier content. Only a bad column or a closed document leaves the cell as it was.
  cell = Cell{"Invalid Image", CellKind::Text};
  if (path == nullptr) {
    return kInvalidImagePath;
  }
  // The comparison is case-sensitive: photo.JPG and photo.jpeg are both refused.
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
  // rowFlow_ decides from the table state whether it has to handle the row; otherwise the current
  // cells are drawn at once.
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
  // Has to come after the held rows are drawn, because it forgets them.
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
  // Only stored here and drawn on saving, so the last call decides for the whole document,
  // including pages already filled.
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
  // Moving the document out closes it whatever the save brings: Init can be called again even
  // after a failure, and the local pointer frees the document on return.
  const std::unique_ptr<PdfDocument> pdf = std::move(pdf_);
  // Drawn last, when no further page can be added.
  DrawPageDecorations(*pdf, header_, footer_);
  const int failure = pdf->SaveTo(path_);
  // Only positive values are system error numbers: 28 is kept as 28, while kNotWrittenByLibharu
  // (-1) is recorded as 0 and shows only in the result.
  lastSystemError_ = failure > 0 ? failure : 0;
  return failure == 0 ? kSuccess : kInternalError;
}

long ReportDocument::SaveAndCloseThrough(bool (*write)(const char*, unsigned long, void*),
                                         void* context) {
  if (!IsOpen()) {
    return kNotInitialized;
  }
  if (write == nullptr) {
    // Without a writer the document is discarded unsaved, yet it is closed just as after a save.
    pdf_.reset();
    return kColumnDataNull;
  }
  DrawHeldRows();
  const std::unique_ptr<PdfDocument> pdf = std::move(pdf_);
  DrawPageDecorations(*pdf, header_, footer_);
  lastSystemError_ = 0;  // the writer's own failure is the caller's to know
  // The bytes are not null-terminated and their buffer is reused for the next block, so the writer
  // must use or copy them before it returns.
  const int failure = pdf->SaveThrough([write, context](std::string_view bytes) {
    return write(bytes.data(), static_cast<unsigned long>(bytes.size()), context);
  });
  return failure == 0 ? kSuccess : kInternalError;
}

// An open document keeps the size it was created with.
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
  // Also turns leaveOutMissing off again after SetUnicodeFonts. A null fontFile therefore brings
  // back Helvetica; a negative face index was refused earlier and keeps the previous fonts.
  unicodeFonts_ = {};
  if (fontFile != nullptr) unicodeFonts_.files.push_back({fontFile, faceIndex, {}});
  return kSuccess;
}

long ReportDocument::SetUnicodeFonts(int fontCount, const char* const* fontFiles,
                                     const int* faceIndexes) {
  if (fontCount < 0) {
    return kColumnOutOfRange;  // the one result code for a value out of its range
  }
  if (fontCount > 0 && (fontFiles == nullptr || faceIndexes == nullptr)) {
    return kDataNull;
  }
  // Filled locally and stored only at the end, so a bad entry anywhere in the list keeps the
  // earlier fonts. Unlike SetUnicodeFont, this turns leaveOutMissing on.
  UnicodeFonts fonts{{}, true};
  for (int i = 0; i < fontCount; ++i) {
    if (fontFiles[i] == nullptr) {
      return kDataNull;
    }
    if (faceIndexes[i] < 0) {
      return kColumnOutOfRange;
    }
    const UnicodeFontFile font{fontFiles[i], faceIndexes[i], {}};
    // libharu takes a font once per document; a repeated one would show nothing new.
    const auto same = [&font](const UnicodeFontFile& other) {
      return other.path == font.path && other.faceIndex == font.faceIndex;
    };
    // The first occurrence keeps its place, as the order decides which font a text gets: A, B, A
    // becomes A, B. Two faces of one file are different fonts and both stay.
    if (std::none_of(fonts.files.begin(), fonts.files.end(), same)) fonts.files.push_back(font);
  }
  // Leaving characters out means asking a Unicode font what it shows, and an empty list has none
  // to ask.
  if (fonts.files.empty()) fonts.leaveOutMissing = false;
  unicodeFonts_ = std::move(fonts);
  return kSuccess;
}

long ReportDocument::SetUnicodeFontCharacters(const char* text) {
  // Each call replaces the earlier characters, and a null text just clears them.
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

long ReportDocument::SetUnicodeFontRuns(bool on) {
  // Matters only with two or more fonts, since PdfDocument ignores it for one.
  unicodeFontRuns_ = on;
  return kSuccess;
}

long ReportDocument::SetKeepHeadingsWithNext(bool on) {
  // Passed on at once, so unlike the font settings it also reaches a document that is already
  // open.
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
  // Draws nothing: the flag is there for the rows drawn later.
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
  // All bars are collected before anything is drawn, so a null label in the last one leaves the
  // page untouched.
  std::vector<ChartBar> bars;
  bars.reserve(static_cast<std::size_t>(barCount));
  for (int i = 0; i < barCount; ++i) {
    if (labels[i] == nullptr || valueTexts[i] == nullptr) {
      return kColumnDataNull;
    }
    bars.push_back({Stored(labels[i], true), values[i], Stored(valueTexts[i], true)});
  }
  return DrawBarChart(*pdf_, Stored(caption, true), bars);
}

}  // namespace report_writer
