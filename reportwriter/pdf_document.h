#ifndef REPORTWRITER_PDF_DOCUMENT_H
#define REPORTWRITER_PDF_DOCUMENT_H

#include <hpdf.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "reportwriter/document_font.h"
#include "reportwriter/page_layout.h"
#include "reportwriter/text_block.h"
#include "reportwriter/unicode_measure.h"

namespace report_writer {

// One open libharu document: its pages in creation order, the current page and the
// vertical cursor that the rows move down.
class PdfDocument {
 public:
  struct DocDeleter {
    void operator()(HPDF_Doc doc) const { HPDF_Free(doc); }
  };
  using DocHandle = std::unique_ptr<std::remove_pointer_t<HPDF_Doc>, DocDeleter>;

  // Null when libharu cannot create the document with its font and first page. With a
  // unicodeFont every text is UTF-8 and drawn in that font, otherwise in Helvetica.
  static std::unique_ptr<PdfDocument> Create(PageSize pageSize,
                                             const UnicodeFontFile* unicodeFont = nullptr);

  PdfDocument(DocHandle doc, HPDF_Font font, std::unique_ptr<DocumentFont> unicode,
              HPDF_Page firstPage, PageSize pageSize);

  HPDF_Doc Handle() const { return doc_.get(); }
  HPDF_Font Font() const { return unicode_ ? unicode_->Font() : font_; }
  // Whether the texts are UTF-8 in a Unicode font rather than Windows-1252.
  bool Unicode() const { return unicode_ != nullptr; }
  TextFont Text() const { return unicode_ ? unicode_->Text() : TextFont{font_, nullptr}; }
  // Every text of a Unicode document passes here before it is measured or drawn, so that the
  // font holds its characters.
  void Cover(std::string_view text) {
    if (unicode_) unicode_->Cover(text);
  }
  HPDF_Page FirstPage() const { return pages_.front(); }
  HPDF_Page CurrentPage() const { return pages_.back(); }
  const std::vector<HPDF_Page>& Pages() const { return pages_; }
  int CurrentPageIndex() const { return static_cast<int>(pages_.size()) - 1; }
  bool AtPageLimit() const { return CurrentPageIndex() >= layout::kLastPageIndex; }

  // Right and top edge of the first page's media box.
  double Width() const { return width_; }
  double Height() const { return height_; }

  Points CursorY() const { return cursorY_; }
  void MoveDown(Points distance) { cursorY_ -= distance; }

  // Whether a row of rowHeight fits above the bottom limit of the current page.
  bool HasRoom(Points rowHeight) const { return cursorY_ - rowHeight - layout::kBottomLimit > 0; }
  // Whether a row of rowHeight fits on a page of its own, started by a page break.
  bool FitsOnNewPage(Points rowHeight) const {
    return NextPageStart() - rowHeight - layout::kBottomLimit > 0;
  }

  // Starts a new page when a row of rowHeight does not fit above the bottom limit;
  // kDataTooBig at the page limit.
  long EnsureRoom(Points rowHeight);
  // Starts a new page with the cursor at its top; kDataTooBig at the page limit.
  long NewPage();

  // Replaces the file at path with the document once it is complete; any previous file stays
  // as it was on failure. 0 on success, otherwise the system's error number or
  // kNotWrittenByLibharu.
  int SaveTo(const std::string& path);
  // Hands the document, once it is complete, to write block by block; 0 on success,
  // kNotWrittenByLibharu, or kWriteStopped when write returned false.
  int SaveThrough(const std::function<bool(std::string_view)>& write);
  static constexpr int kNotWrittenByLibharu = -1;
  static constexpr int kWriteStopped = -2;

 private:
  Points NextPageStart() const {
    return static_cast<Points>(height_ - layout::kNextPageStartFromTop);
  }

  DocHandle doc_;
  HPDF_Font font_;                        // Helvetica, or the Unicode font it started with
  std::unique_ptr<DocumentFont> unicode_;  // none: Helvetica and Windows-1252
  PageSize pageSize_;
  std::vector<HPDF_Page> pages_;
  double width_ = 0;
  double height_ = 0;
  Points cursorY_ = 0;
};

}  // namespace report_writer

#endif
