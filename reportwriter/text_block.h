#ifndef REPORTWRITER_TEXT_BLOCK_H
#define REPORTWRITER_TEXT_BLOCK_H

#include <hpdf.h>

#include <string_view>

#include "reportwriter/page_layout.h"

namespace report_writer {

// Both use the page's current font and size and break lines the same way: after the last
// white space that fits; a word wider than the width is cut at the first of its halvings
// that fits, and at one byte when not even one character fits, so every line advances.

// Draws text with its first baseline 10 below top, lines 12 apart, starting 5 right of
// left; the wrap width is right - left.
void DrawTextBlock(HPDF_Page page, double left, double top, double right, std::string_view text);

// 10 + 12 per line; 10 for an empty text.
Points TextHeight(HPDF_Page page, double width, std::string_view text);

}  // namespace report_writer

#endif
