#ifndef REPORTWRITER_TEXT_BLOCK_H
#define REPORTWRITER_TEXT_BLOCK_H

#include <hpdf.h>

#include <cstddef>
#include <string>
#include <vector>

#include "reportwriter/page_layout.h"
#include "reportwriter/unicode_measure.h"

namespace report_writer {

class FontRuns;

// The one font of a document, with the measure of its UTF-8 text when it is a Unicode font
// (null for the standard fonts, whose text is Windows-1252).
// A text that none of a document's Unicode fonts shows whole has runs instead: each character
// in the first font that shows it; font and unicode are then the first font's.
struct TextFont {
  HPDF_Font font = nullptr;
  const UnicodeMeasure* unicode = nullptr;
  const FontRuns* runs = nullptr;
};

// With the font at size, lines break after the last white space that fits (in a Unicode
// font also around wide characters); a word wider than the width is cut at the first of its
// halvings that fits, and at one character when not even one fits, so every line advances.
LineBreaks BreakLines(const TextFont& font, double size, double width, const std::string& text);

// 10 + 12 per line; 10 for an empty text.
Points TextHeight(const LineBreaks& lines);

// Draws text with its first baseline 10 below top, lines 12 apart, starting 5 right of
// left, with the font at size, which the caller has set on the page; the wrap width is
// right - left. Lines already broken for that width may be handed in, so that a row measured
// before it is drawn is not measured twice.
void DrawTextBlock(HPDF_Page page, const TextFont& font, double size, double left, double top,
                   double right, const std::string& text, const LineBreaks* knownLines = nullptr);

}  // namespace report_writer

#endif
