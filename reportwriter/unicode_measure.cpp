#include "reportwriter/unicode_measure.h"

#include <hpdf_font.h>
#include <hpdf_fontdef.h>

#include "reportwriter/utf8_text.h"

namespace report_writer {

namespace {

constexpr std::size_t kBasicPlane = 0x10000;

bool IsWhiteSpace(char32_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

bool IsWideCharacter(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) ||
         (c >= 0x3041 && c <= 0x33FF) || (c >= 0x3400 && c <= 0x4DBF) ||
         (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
         (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
         (c >= 0xFFE0 && c <= 0xFFE6);
}

UnicodeMeasure::UnicodeMeasure(HPDF_Font font)
    : font_(font), advances_(kBasicPlane, -1), shown_(kBasicPlane, -1) {}

bool UnicodeMeasure::Shows(char32_t c) const {
  if (c >= kBasicPlane) return false;
  std::int8_t& shown = shown_[c];
  if (shown < 0) {
    // The character map of the font as libharu loaded it: glyph 0 is the "missing" glyph.
    const auto* attr = font_ != nullptr ? static_cast<HPDF_FontAttr>(font_->attr) : nullptr;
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
  // The sum stays in thousandths of the size, as libharu keeps it, so that a text measured
  // here and one measured by libharu end at the same width.
  const double limit = width * 1000.0 / size;
  double used = 0;
  std::size_t lastBreak = 0;
  for (std::size_t at = 0; at < text.size();) {
    const auto byte = static_cast<unsigned char>(text[at]);
    const Utf8Character c = byte < 0x80 ? Utf8Character{byte, 1} : Utf8CharacterAt(text, at);
    const std::size_t next = at + c.length;
    if (c.code == '\n') return next;
    const bool wide = c.code >= 0x1100 && IsWideCharacter(c.code);
    if (IsWhiteSpace(c.code)) {
      lastBreak = next;  // the space stays on the line even where it does not fit
    } else if (wide && at > 0) {
      lastBreak = at;
    }
    used += Advance(c.code);
    if (used > limit) return lastBreak;
    if (wide) lastBreak = next;
    at = next;
  }
  return text.size();
}

}  // namespace report_writer
