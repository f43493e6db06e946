#include "reportwriter/pdf_document.h"

#include "reportwriter/result_code.h"

namespace report_writer {

namespace {
constexpr const char* kProducer = "Quarnel PDF Creator Library V1";
constexpr std::size_t kPageListStep = 50;
}  // namespace

std::unique_ptr<PdfDocument> PdfDocument::Create() {
  DocHandle doc(HPDF_New(nullptr, nullptr));
  if (!doc) {
    return nullptr;
  }
  HPDF_SetInfoAttr(doc.get(), HPDF_INFO_PRODUCER, kProducer);
  // WinAnsiEncoding rather than the standard encoding: accented Windows-1252 letters
  // would print as other glyphs otherwise.
  HPDF_Font font = HPDF_GetFont(doc.get(), "Helvetica", "WinAnsiEncoding");
  HPDF_Page firstPage = HPDF_AddPage(doc.get());
  if (font == nullptr || firstPage == nullptr) {
    return nullptr;
  }
  return std::make_unique<PdfDocument>(std::move(doc), font, firstPage);
}

PdfDocument::PdfDocument(DocHandle doc, HPDF_Font font, HPDF_Page firstPage)
    : doc_(std::move(doc)), font_(font) {
  pages_.reserve(kPageListStep);
  pages_.push_back(firstPage);
  const HPDF_Box box = HPDF_Page_GetMediaBox(firstPage);
  width_ = box.right;
  height_ = box.top;
  cursorY_ = static_cast<Points>(height_ - layout::kFirstPageStartFromTop);
}

long PdfDocument::EnsureRoom(Points rowHeight) {
  if (AtPageLimit()) {
    return kDataTooBig;
  }
  if (cursorY_ - rowHeight - layout::kBottomLimit > 0) {
    return kSuccess;
  }
  HPDF_Page page = HPDF_AddPage(doc_.get());
  if (page == nullptr) {
    HPDF_ResetError(doc_.get());
    return kInternalError;
  }
  if (pages_.size() == pages_.capacity()) {
    pages_.reserve(pages_.size() + kPageListStep);
  }
  pages_.push_back(page);
  cursorY_ = static_cast<Points>(height_ - layout::kNextPageStartFromTop);
  return kSuccess;
}

bool PdfDocument::SaveTo(const std::string& path) {
  return HPDF_SaveToFile(doc_.get(), path.c_str()) == HPDF_OK;
}

}  // namespace report_writer
