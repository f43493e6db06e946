/*
 * Splits a line of text among the document's fonts, character by character, for measuring and for
 * drawing. Advance, Width and Draw all choose the font through FontOf, so a line drawn in runs
 * uses the same fonts it was measured in, as long as no font changes in between.
 */
#include "reportwriter/font_runs.h"

#include "reportwriter/unicode_text_out.h"
#include "reportwriter/utf8_text.h"

namespace report_writer {

const DocumentFont& FontRuns::FontOf(char32_t c) const {
  for (const std::unique_ptr<DocumentFont>& font : fonts_) {
    if (font->Shows(c)) return *font;
  }
  // The list must not be empty, since front() on an empty vector is undefined.
  return *fonts_.front();
}

bool FontRuns::Shows(char32_t c) const {
  for (const std::unique_ptr<DocumentFont>& font : fonts_) {
    if (font->Shows(c)) return true;
  }
  return false;
}

int FontRuns::Advance(char32_t c) const { return FontOf(c).Text().unicode->Advance(c); }

std::size_t FontRuns::Fit(std::string_view text, double width, double size) const {
  return FitLine(text, width, size, [this](char32_t c) { return Advance(c); });
}

double FontRuns::Width(std::string_view text, double size) const {
  double width = 0;
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Character c = Utf8CharacterAt(text, at);
    at += c.length;
    if (c.code >= 0x20 && c.code != 0x7F) width += Advance(c.code);
  }
  // Advances are in thousandths of the size: a sum of 1500 at size 12 gives 18 points.
  return width * size / 1000.0;
}

void FontRuns::Draw(HPDF_Page page, double x, double y, std::string_view text) const {
  const HPDF_Font before = HPDF_Page_GetCurrentFont(page);
  const HPDF_REAL size = HPDF_Page_GetCurrentFontSize(page);
  HPDF_Font current = before;
  bool moved = false;
  for (std::size_t start = 0; start < text.size();) {
    // A run: the characters from start on that the same font shows first.
    const TextFont font = FontOf(Utf8CharacterAt(text, start).code).Text();
    std::size_t end = start;
    while (end < text.size()) {
      const Utf8Character c = Utf8CharacterAt(text, end);
      // The character at start chose this font, so it passes this test and a run is never empty.
      if (FontOf(c.code).Font() != font.font) break;
      end += c.length;
    }
    if (font.font != current) HPDF_Page_SetFontAndSize(page, font.font, size);
    current = font.font;
    const std::string_view run = text.substr(start, end - start);
    // Only the first run is placed at x, y; the later ones are shown without a position.
    if (moved) {
      UnicodeTextShow(page, *font.unicode, run);
    } else {
      UnicodeTextOut(page, *font.unicode, x, y, run);
      moved = true;
    }
    start = end;
  }
  if (current != before && before != nullptr) HPDF_Page_SetFontAndSize(page, before, size);
}

}  // namespace report_writer
