#include "reportwriter/text_block.h"

#include <algorithm>
#include <string_view>

#include "reportwriter/font_runs.h"
#include "reportwriter/unicode_text_out.h"
#include "reportwriter/utf8_text.h"

namespace report_writer {

namespace {

// The word-wrapping measure of the first length bytes of rest: libharu's for the standard
// fonts, our own for a Unicode font. Both stop at the first character past the width, so a
// long rest costs no more than the line it yields.
std::size_t MeasurePrefix(const TextFont& font, double size, std::string_view rest,
                          std::size_t length, double width) {
  if (font.runs != nullptr) return font.runs->Fit(rest.substr(0, length), width, size);
  if (font.unicode != nullptr) return font.unicode->Fit(rest.substr(0, length), width, size);
  const auto* bytes = reinterpret_cast<const HPDF_BYTE*>(rest.data());
  return HPDF_Font_MeasureText(font.font, bytes, static_cast<HPDF_UINT>(length),
                               static_cast<HPDF_REAL>(width), static_cast<HPDF_REAL>(size), 0, 0,
                               HPDF_TRUE, nullptr);
}

// Length of the next line of a non-empty rest. UTF-8 text is cut only between characters.
std::size_t NextLineLength(const TextFont& font, double size, std::string_view rest, double width) {
  const bool utf8 = font.unicode != nullptr;
  std::size_t attempt = rest.size();
  std::size_t candidate = rest.size();
  for (;;) {
    const std::size_t fit = MeasurePrefix(font, size, rest, candidate, width);
    if (fit > 0) {
      return std::min(fit, candidate);
    }
    candidate = attempt / 2;
    attempt -= candidate;
    if (utf8) candidate = Utf8Boundary(rest, candidate);
    if (candidate == 0) {
      return utf8 ? Utf8CharacterAt(rest, 0).length : 1;
    }
  }
}

}  // namespace

LineBreaks BreakLines(const TextFont& font, double size, double width, const std::string& text) {
  LineBreaks lines;
  // A cell text is at most 259 bytes, but a description is not cut: keep the length within
  // what libharu measures in one call.
  for (std::string_view rest = text; !rest.empty();) {
    std::string_view measured = rest.substr(0, HPDF_LIMIT_MAX_STRING_LEN);
    if (font.unicode != nullptr) measured = measured.substr(0, Utf8Boundary(rest, measured.size()));
    const std::size_t length = NextLineLength(font, size, measured, width);
    lines.push_back(length);
    rest.remove_prefix(length);
  }
  return lines;
}

Points TextHeight(const LineBreaks& lines) {
  return layout::kFirstBaseline + layout::kLineStep * static_cast<Points>(lines.size());
}

void DrawTextBlock(HPDF_Page page, const TextFont& font, double size, double left, double top,
                   double right, const std::string& text, const LineBreaks* knownLines) {
  const LineBreaks lines =
      knownLines != nullptr ? LineBreaks() : BreakLines(font, size, right - left, text);
  HPDF_Page_BeginText(page);
  std::string line;
  std::size_t start = 0;
  Points lineIndex = 0;
  for (const std::size_t length : knownLines != nullptr ? *knownLines : lines) {
    const double baseline =
        top - static_cast<double>(layout::kFirstBaseline + layout::kLineStep * lineIndex);
    const double x = left + static_cast<double>(layout::kTextInset);
    if (font.runs != nullptr) {
      font.runs->Draw(page, x, baseline, std::string_view(text).substr(start, length));
    } else if (font.unicode != nullptr) {
      UnicodeTextOut(page, *font.unicode, x, baseline, std::string_view(text).substr(start, length));
    } else {
      // The last line ends at the text's own NUL; only earlier lines need a copy.
      const char* shown = text.c_str() + start;
      if (start + length < text.size()) shown = line.assign(text, start, length).c_str();
      HPDF_Page_TextOut(page, static_cast<HPDF_REAL>(x), static_cast<HPDF_REAL>(baseline), shown);
    }
    start += length;
    ++lineIndex;
  }
  HPDF_Page_EndText(page);
}

}  // namespace report_writer
