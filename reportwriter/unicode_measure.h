#ifndef REPORTWRITER_UNICODE_MEASURE_H
#define REPORTWRITER_UNICODE_MEASURE_H

#include <hpdf.h>

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "reportwriter/utf8_text.h"

namespace report_writer {

// Line fitting of UTF-8 text in a Unicode font. libharu's own measure breaks only at white
// space and may end inside a character; here a line may also break before and after a wide
// (Chinese, Japanese or Korean) character, as those scripts are set, and always ends on a
// character boundary. Widths are libharu's, so a line is as wide as libharu draws it.
class UnicodeMeasure {
 public:
  explicit UnicodeMeasure(HPDF_Font font);

  // Bytes of the valid UTF-8 text up to and including its last break that fits width at
  // size; all of it when it fits; 0 when not even the first word does. A line feed ends a
  // line after it.
  std::size_t Fit(std::string_view text, double width, double size) const;

  // A character's advance in thousandths of the size. Asking for it also marks its glyph as
  // one the document embeds.
  int Advance(char32_t c) const;

  // Whether the font has a glyph of its own for c (not its "missing" glyph). Asking embeds
  // nothing.
  bool Shows(char32_t c) const;

 private:
  HPDF_Font font_;
  mutable std::vector<std::int32_t> advances_;  // per character, -1 until asked for
  mutable std::vector<std::int8_t> shown_;      // per character, -1 until asked for
};

// Whether c takes two columns in East Asian text (ideographs, kana, Hangul, full-width forms).
bool IsWideCharacter(char32_t c);

// The line fitting of UnicodeMeasure::Fit with each character's advance (in thousandths of the
// size) given by advanceOf, so that a line may hold characters of several fonts.
template <class AdvanceOf>
std::size_t FitLine(std::string_view text, double width, double size, const AdvanceOf& advanceOf) {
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
    if (c.code == ' ' || c.code == '\t' || c.code == '\r') {
      lastBreak = next;  // the space stays on the line even where it does not fit
    } else if (wide && at > 0) {
      lastBreak = at;
    }
    used += advanceOf(c.code);
    if (used > limit) return lastBreak;
    if (wide) lastBreak = next;
    at = next;
  }
  return text.size();
}

}  // namespace report_writer

#endif
