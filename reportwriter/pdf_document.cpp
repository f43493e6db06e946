#include "reportwriter/pdf_document.h"

#include "reportwriter/result_code.h"

namespace report_writer {

namespace {
constexpr const char* kProducer = "Quarnel PDF Creator Library V1";
constexpr std::size_t kPageListStep = 50;

// A4 keeps libharu's default media box untouched, so such documents stay as they were.
HPDF_Page AddSizedPage(HPDF_Doc doc, PageSize pageSize) {
  HPDF_Page page = HPDF_AddPage(doc);
  if (page != nullptr && pageSize == PageSize::UsLetter &&
      HPDF_Page_SetSize(page, HPDF_PAGE_SIZE_LETTER, HPDF_PAGE_PORTRAIT) != HPDF_OK) {
    return nullptr;
  }
  return page;
}

}  // namespace

std::unique_ptr<PdfDocument> PdfDocument::Create(PageSize pageSize) {
  DocHandle doc(HPDF_New(nullptr, nullptr));
  if (!doc) {
    return nullptr;
  }
  HPDF_SetInfoAttr(doc.get(), HPDF_INFO_PRODUCER, kProducer);
  // WinAnsiEncoding rather than the standard encoding: accented Windows-1252 letters
  // would print as other glyphs otherwise.
  HPDF_Font font = HPDF_GetFont(doc.get(), "Helvetica", "WinAnsiEncoding");
  HPDF_Page firstPage = AddSizedPage(doc.get(), pageSize);
  if (font == nullptr || firstPage == nullptr) {
    return nullptr;
  }
  return std::make_unique<PdfDocument>(std::move(doc), font, firstPage, pageSize);
}

PdfDocument::PdfDocument(DocHandle doc, HPDF_Font font, HPDF_Page firstPage, PageSize pageSize)
    : doc_(std::move(doc)), font_(font), pageSize_(pageSize) {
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
  if (HasRoom(rowHeight)) {
    return kSuccess;
  }
  return NewPage();
}

long PdfDocument::NewPage() {
  if (AtPageLimit()) {
    return kDataTooBig;
  }
  HPDF_Page page = AddSizedPage(doc_.get(), pageSize_);
  if (page == nullptr) {
    HPDF_ResetError(doc_.get());
    return kInternalError;
  }
  if (pages_.size() == pages_.capacity()) {
    pages_.reserve(pages_.size() + kPageListStep);
  }
  pages_.push_back(page);
  cursorY_ = NextPageStart();
  return kSuccess;
}

bool PdfDocument::SaveTo(const std::string& path) {
  return HPDF_SaveToFile(doc_.get(), path.c_str()) == HPDF_OK;
}

}  // namespace report_writer
