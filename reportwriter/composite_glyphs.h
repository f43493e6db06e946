#ifndef REPORTWRITER_COMPOSITE_GLYPHS_H
#define REPORTWRITER_COMPOSITE_GLYPHS_H

#include <hpdf.h>

#include "reportwriter/page_layout.h"

namespace report_writer {

// libharu 2.3 embeds a composite glyph without all the glyphs it is drawn from: it follows one
// level of components only, and in a font collection none at all. Accents of Vietnamese
// letters, the breve of "й" and parts of many Chinese, Japanese and Korean characters would
// be missing from the page. This marks, before the document is saved, every glyph that a used
// glyph is made of as used too, reading the components with FreeType.
//
// libharu has no call for it: the glyph table is reached through the structures of its own
// installed headers (hpdf_font.h, hpdf_fontdef.h), which match the library they come with.
// Returns false when FreeType cannot read the font; the document is then saved as libharu has
// it.
bool EmbedGlyphComponents(HPDF_Font font, const UnicodeFontFile& file);

}  // namespace report_writer

#endif
