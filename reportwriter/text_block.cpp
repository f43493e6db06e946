#include "reportwriter/text_block.h"

#include <algorithm>
#include <string_view>

namespace report_writer {

namespace {

constexpr std::size_t kFirstWindow = 256;

// libharu's word-wrapping measure of the first length bytes of rest, a NUL-terminated tail of
// the text. libharu scans its whole argument, so long texts are measured in growing windows:
// once a window does not fit entirely, the bytes after it cannot change the result.
std::size_t MeasurePrefix(HPDF_Page page, std::string_view rest, std::size_t length, double width,
                          std::string& window) {
  for (std::size_t size = std::min(length, kFirstWindow);; size = std::min(length, size * 2)) {
    const char* measured = rest.data();  // the whole rest ends at the text's NUL
    if (size < rest.size()) {
      window.assign(rest.substr(0, size));
      measured = window.c_str();
    }
    const std::size_t fit =
        HPDF_Page_MeasureText(page, measured, static_cast<HPDF_REAL>(width), HPDF_TRUE, nullptr);
    if (fit < size || size == length) {
      return std::min(fit, size);
    }
  }
}

// Length of the next line of a non-empty rest.
std::size_t NextLineLength(HPDF_Page page, std::string_view rest, double width,
                           std::string& window) {
  std::size_t attempt = rest.size();
  std::size_t candidate = rest.size();
  for (;;) {
    const std::size_t fit = MeasurePrefix(page, rest, candidate, width, window);
    if (fit > 0) {
      return fit;
    }
    candidate = attempt / 2;
    attempt -= candidate;
    if (candidate == 0) {
      return 1;
    }
  }
}

}  // namespace

LineBreaks BreakLines(HPDF_Page page, double width, const std::string& text) {
  LineBreaks lines;
  std::string window;
  for (std::string_view rest = text; !rest.empty();) {
    const std::size_t length = NextLineLength(page, rest, width, window);
    lines.push_back(length);
    rest.remove_prefix(length);
  }
  return lines;
}

Points TextHeight(const LineBreaks& lines) {
  return layout::kFirstBaseline + layout::kLineStep * static_cast<Points>(lines.size());
}

void DrawTextBlock(HPDF_Page page, double left, double top, double right, const std::string& text,
                   const LineBreaks* knownLines) {
  const LineBreaks lines =
      knownLines != nullptr ? LineBreaks() : BreakLines(page, right - left, text);
  HPDF_Page_BeginText(page);
  std::string line;
  std::size_t start = 0;
  Points lineIndex = 0;
  for (const std::size_t length : knownLines != nullptr ? *knownLines : lines) {
    // The last line ends at the text's own NUL; only earlier lines need a copy.
    const char* shown = text.c_str() + start;
    if (start + length < text.size()) shown = line.assign(text, start, length).c_str();
    start += length;
    const double baseline =
        top - static_cast<double>(layout::kFirstBaseline + layout::kLineStep * lineIndex);
    HPDF_Page_TextOut(page, static_cast<HPDF_REAL>(left + layout::kTextInset),
                      static_cast<HPDF_REAL>(baseline), shown);
    ++lineIndex;
  }
  HPDF_Page_EndText(page);
}

}  // namespace report_writer
