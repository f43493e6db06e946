/*
 * Answers width and glyph questions about one libharu font from two tables that are filled as
 * characters are first asked for, so a repeated character costs an array read instead of a library
 * call. Advance supplies the widths for line fitting; Shows reads the font's character map
 * separately.
 */
#include "reportwriter/unicode_measure.h"

#include <hpdf_font.h>
#include <hpdf_fontdef.h>

#include "reportwriter/utf8_text.h"

namespace report_writer {

namespace {

constexpr std::size_t kBasicPlane = 0x10000;

}  // namespace

bool IsWideCharacter(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) ||
         (c >= 0x3041 && c <= 0x33FF) || (c >= 0x3400 && c <= 0x4DBF) ||
         (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
         (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
         (c >= 0xFFE0 && c <= 0xFFE6);
}

// Both tables cover code points 0 to 0xFFFF; -1 works as "not asked yet" because 0 is a valid
// answer in each.
UnicodeMeasure::UnicodeMeasure(HPDF_Font font)
    : font_(font), advances_(kBasicPlane, -1), shown_(kBasicPlane, -1) {}

bool UnicodeMeasure::Shows(char32_t c) const {
  // This test must precede the lookup: c indexes a table of 0x10000 entries and is later narrowed
  // to 16 bits, where 0x10041 would turn into 0x41.
  if (c >= kBasicPlane) return false;
  std::int8_t& shown = shown_[c];
  if (shown < 0) {
    // The character map of the font as libharu loaded it: glyph 0 is the "missing" glyph.
    const auto* attr = font_ != nullptr ? static_cast<HPDF_FontAttr>(font_->attr) : nullptr;
    // The glyph lookup is made for TrueType definitions only; a null font or another type is
    // remembered as showing nothing.
    const bool trueType = attr != nullptr && attr->fontdef != nullptr &&
                          attr->fontdef->type == HPDF_FONTDEF_TYPE_TRUETYPE;
    shown = trueType && HPDF_TTFontDef_GetGlyphid(attr->fontdef, static_cast<HPDF_UINT16>(c)) != 0
                ? 1
                : 0;
  }
  return shown == 1;
}

int UnicodeMeasure::Advance(char32_t c) const {
  if (c >= kBasicPlane) return 0;
  std::int32_t& advance = advances_[c];
  if (advance < 0) advance = HPDF_Font_GetUnicodeWidth(font_, static_cast<HPDF_UNICODE>(c));
  return advance;
}

std::size_t UnicodeMeasure::Fit(std::string_view text, double width, double size) const {
  return FitLine(text, width, size, [this](char32_t c) { return Advance(c); });
}

}  // namespace report_writer
