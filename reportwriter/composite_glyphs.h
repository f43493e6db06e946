#ifndef REPORTWRITER_COMPOSITE_GLYPHS_H
#define REPORTWRITER_COMPOSITE_GLYPHS_H

#include <hpdf.h>

#include <cstdint>
#include <span>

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
// The same for a font loaded from these bytes (a font cut to the characters of a document).
bool EmbedGlyphComponents(HPDF_Font font, std::span<const std::uint8_t> fontBytes);

// libharu refuses a second font of the same PostScript name in one document. A font cut from
// another gives up its name here, once loaded, so that the whole font can follow it into the
// document; what is written for the cut font stays as it was.
void GiveUpFontName(HPDF_Font font);

}  // namespace report_writer

#endif
