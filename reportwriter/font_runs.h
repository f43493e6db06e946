#ifndef REPORTWRITER_FONT_RUNS_H
#define REPORTWRITER_FONT_RUNS_H

#include <hpdf.h>

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "reportwriter/document_font.h"

namespace report_writer {

// The Unicode fonts of a document, in their order, for a text that none of them shows whole:
// each character is measured and drawn in the first font that shows it, so a line holds runs of
// characters in several fonts. The fonts are asked as they are at the time (a cut font may
// have moved on to its whole font).
class FontRuns {
 public:
  explicit FontRuns(const std::vector<std::unique_ptr<DocumentFont>>& fonts) : fonts_(fonts) {}

  // The first font that shows c; the first font when none does.
  const DocumentFont& FontOf(char32_t c) const;
  // Whether one of the fonts shows c.
  bool Shows(char32_t c) const;
  // c's advance, in thousandths of the size, in its font.
  int Advance(char32_t c) const;

  // As UnicodeMeasure::Fit, each character in its font.
  std::size_t Fit(std::string_view text, double width, double size) const;
  // The width of text (valid UTF-8) at size, in points.
  double Width(std::string_view text, double size) const;
  // Draws a line of text (valid UTF-8) starting at x, y inside a text object, each run in its
  // font at the page's current font size; the page's font is then the one it was before.
  void Draw(HPDF_Page page, double x, double y, std::string_view text) const;

 private:
  const std::vector<std::unique_ptr<DocumentFont>>& fonts_;
};

}  // namespace report_writer

#endif
