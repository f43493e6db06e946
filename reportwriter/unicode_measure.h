#ifndef REPORTWRITER_UNICODE_MEASURE_H
#define REPORTWRITER_UNICODE_MEASURE_H

#include <hpdf.h>

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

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

}  // namespace report_writer

#endif
