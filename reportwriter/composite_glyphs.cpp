/*
 * Completes libharu's table of used glyphs with the parts of composite glyphs, and renames a
 * loaded font. Both EmbedGlyphComponents overloads open the same font again in FreeType, from a
 * file or from memory, and pass it to MarkComponents. Marking starts from the glyphs used so far,
 * so it belongs after the last text is drawn and before the document is saved.
 */
#include "reportwriter/composite_glyphs.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hpdf_font.h>
#include <hpdf_fontdef.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace report_writer {

namespace {

struct LibraryDeleter {
  void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceDeleter {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};

using Library = std::unique_ptr<FT_LibraryRec_, LibraryDeleter>;
using Face = std::unique_ptr<FT_FaceRec_, FaceDeleter>;

bool MarkComponents(HPDF_Font font, FT_Face face) {
  const auto* fontAttr = static_cast<HPDF_FontAttr>(font->attr);
  if (fontAttr == nullptr || fontAttr->fontdef == nullptr ||
      fontAttr->fontdef->type != HPDF_FONTDEF_TYPE_TRUETYPE) {
    return false;
  }
  auto* glyphs = static_cast<HPDF_TTFontDefAttr>(fontAttr->fontdef->attr);
  HPDF_BYTE* used = glyphs->glyph_tbl.flgs;
  const HPDF_UINT count = glyphs->num_glyphs;
  // Glyph numbers are shared between both libraries, so a face with fewer glyphs than the table
  // cannot be the same font.
  if (used == nullptr || static_cast<FT_Long>(count) > face->num_glyphs) return false;

  std::vector<FT_UInt> pending;
  for (HPDF_UINT glyph = 0; glyph < count; ++glyph) {
    if (used[glyph] != 0) pending.push_back(glyph);
  }
  // Components may be composites themselves, so newly marked glyphs are examined in turn. A glyph
  // is marked before it is queued, hence queued only once, and the loop ends even if glyphs refer
  // to each other.
  while (!pending.empty()) {
    const FT_UInt glyph = pending.back();
    pending.pop_back();
    // FT_LOAD_NO_RECURSE keeps a composite as a list of its parts instead of merging their
    // outlines.
    if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_RECURSE | FT_LOAD_NO_SCALE) != 0 ||
        face->glyph->format != FT_GLYPH_FORMAT_COMPOSITE) {
      continue;
    }
    for (FT_UInt part = 0; part < face->glyph->num_subglyphs; ++part) {
      FT_Int component = -1;
      FT_UInt flags = 0;
      FT_Int x = 0, y = 0;
      FT_Matrix transform{};
      // The range check protects the write into libharu's table, which has count entries.
      if (FT_Get_SubGlyph_Info(face->glyph, part, &component, &flags, &x, &y, &transform) == 0 &&
          component > 0 && static_cast<HPDF_UINT>(component) < count && used[component] == 0) {
        used[component] = 1;
        pending.push_back(static_cast<FT_UInt>(component));
      }
    }
  }
  return true;
}

}  // namespace

bool EmbedGlyphComponents(HPDF_Font font, const UnicodeFontFile& file) {
  FT_Library rawLibrary = nullptr;
  if (FT_Init_FreeType(&rawLibrary) != 0) return false;
  // Declared before the face and so destroyed after it; FT_Done_FreeType also frees open faces,
  // which must not be closed again.
  const Library library(rawLibrary);
  FT_Face rawFace = nullptr;
  if (FT_New_Face(library.get(), file.path.c_str(), file.faceIndex, &rawFace) != 0) return false;
  const Face face(rawFace);
  return MarkComponents(font, face.get());
}

bool EmbedGlyphComponents(HPDF_Font font, std::span<const std::uint8_t> fontBytes) {
  FT_Library rawLibrary = nullptr;
  if (FT_Init_FreeType(&rawLibrary) != 0) return false;
  const Library library(rawLibrary);
  FT_Face rawFace = nullptr;
  // FreeType does not copy the bytes; they have to last until the face is closed on return.
  if (FT_New_Memory_Face(library.get(), fontBytes.data(), static_cast<FT_Long>(fontBytes.size()),
                         0, &rawFace) != 0) {
    return false;
  }
  const Face face(rawFace);
  return MarkComponents(font, face.get());
}

void GiveUpFontName(HPDF_Font font) {
  const auto* fontAttr = static_cast<HPDF_FontAttr>(font->attr);
  if (fontAttr == nullptr || fontAttr->fontdef == nullptr) return;
  char* name = fontAttr->fontdef->base_font;
  const std::string renamed = "Cut-" + std::string(name);
  // The prefix lengthens the name, so its end is cut off where it would exceed libharu's limit.
  const std::size_t length = std::min<std::size_t>(renamed.size(), HPDF_LIMIT_MAX_NAME_LEN);
  std::memcpy(name, renamed.data(), length);
  name[length] = '\0';
}

}  // namespace report_writer
