#ifndef REPORTWRITER_PDF_DOCUMENT_H
#define REPORTWRITER_PDF_DOCUMENT_H

#include <hpdf.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "reportwriter/document_font.h"
#include "reportwriter/font_runs.h"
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

  // Null when libharu cannot create the document with its fonts and first page. With unicode
  // fonts every text is UTF-8 and drawn in one of them, otherwise in Helvetica.
  static std::unique_ptr<PdfDocument> Create(PageSize pageSize,
                                             const UnicodeFonts& unicodeFonts = {});

  PdfDocument(DocHandle doc, HPDF_Font font, std::vector<std::unique_ptr<DocumentFont>> unicode,
              bool leaveOutMissing, bool runs, HPDF_Page firstPage, PageSize pageSize);

  HPDF_Doc Handle() const { return doc_.get(); }
  // Whether the texts are UTF-8 in a Unicode font rather than Windows-1252.
  bool Unicode() const { return !unicode_.empty(); }
  // Whether a character that the font of its text does not show is left out of the text.
  bool LeavesOutMissing() const { return leaveOutMissing_; }
  // The font of a text: Helvetica, or of the Unicode fonts the first that shows every
  // character of text, else runs where the document draws in runs, else the one that shows the
  // most (the earlier one on a tie).
  TextFont TextFor(std::string_view text) const;
  // Every text of a Unicode document passes here before it is measured or drawn, so that the
  // fonts hold its characters; where characters are left out, the text comes back without
  // those that its font does not show, and then has that font for good; a text drawn on one
  // line (title, chart) also without its line feeds.
  std::string Drawable(std::string text, bool oneLine = false);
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
  HPDF_Font font_;  // Helvetica, or the first Unicode font as it started
  std::vector<std::unique_ptr<DocumentFont>> unicode_;  // none: Helvetica and Windows-1252
  bool leaveOutMissing_ = false;
  std::optional<FontRuns> runs_;  // over unicode_, where texts are drawn in runs
  PageSize pageSize_;
  std::vector<HPDF_Page> pages_;
  double width_ = 0;
  double height_ = 0;
  Points cursorY_ = 0;
};

}  // namespace report_writer

#endif
