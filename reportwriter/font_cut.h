#ifndef REPORTWRITER_FONT_CUT_H
#define REPORTWRITER_FONT_CUT_H

#include <cstdint>
#include <string>
#include <vector>

#include "reportwriter/page_layout.h"

namespace report_writer {

// The glyphs of some characters cut out of an installed TrueType font with HarfBuzz's
// subsetter, as the bytes of a TrueType font of their own. libharu reads every table of a font
// it loads and finds a character's glyph by walking the character map from its start, so a
// CJK font of several megabytes costs each document more than its pages do; the cut font
// holds only what the document draws. Outlines, hints and advance widths stay as they were, so
// text measures and looks the same in either.
//
// The font file is read once per process (the last few asked for are kept) and again when it
// changes on disk. Empty when the font cannot be read or cut. Safe to call from several
// threads.
std::vector<std::uint8_t> CutFont(const UnicodeFontFile& file, const std::u32string& characters);

}  // namespace report_writer

#endif
