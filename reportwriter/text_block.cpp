#include "reportwriter/text_block.h"

#include <algorithm>
#include <string>

namespace report_writer {

namespace {

constexpr std::size_t kFirstWindow = 256;

// libharu's word-wrapping measure of the first length bytes of text. libharu scans its whole
// argument, so long texts are measured in growing windows: once a window does not fit
// entirely, the bytes after it cannot change the result.
std::size_t MeasurePrefix(HPDF_Page page, std::string_view text, std::size_t length, double width) {
  std::string window;
  for (std::size_t size = std::min(length, kFirstWindow);; size = std::min(length, size * 2)) {
    window.assign(text.substr(0, size));
    const std::size_t fit = HPDF_Page_MeasureText(
        page, window.c_str(), static_cast<HPDF_REAL>(width), HPDF_TRUE, nullptr);
    if (fit < size || size == length) {
      return std::min(fit, size);
    }
  }
}

// Length of the next line of a non-empty rest.
std::size_t NextLineLength(HPDF_Page page, std::string_view rest, double width) {
  std::size_t attempt = rest.size();
  std::size_t candidate = rest.size();
  for (;;) {
    const std::size_t fit = MeasurePrefix(page, rest, candidate, width);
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

template <typename OnLine>
void ForEachLine(HPDF_Page page, double width, std::string_view text, OnLine onLine) {
  while (!text.empty()) {
    const std::size_t length = NextLineLength(page, text, width);
    onLine(text.substr(0, length));
    text.remove_prefix(length);
  }
}

}  // namespace

void DrawTextBlock(HPDF_Page page, double left, double top, double right, std::string_view text) {
  HPDF_Page_BeginText(page);
  Points lineIndex = 0;
  std::string line;
  ForEachLine(page, right - left, text, [&](std::string_view part) {
    line.assign(part);
    const double baseline =
        top - static_cast<double>(layout::kFirstBaseline + layout::kLineStep * lineIndex);
    HPDF_Page_TextOut(page, static_cast<HPDF_REAL>(left + layout::kTextInset),
                      static_cast<HPDF_REAL>(baseline), line.c_str());
    ++lineIndex;
  });
  HPDF_Page_EndText(page);
}

Points TextHeight(HPDF_Page page, double width, std::string_view text) {
  Points lines = 0;
  ForEachLine(page, width, text, [&](std::string_view) { ++lines; });
  return layout::kFirstBaseline + layout::kLineStep * lines;
}

}  // namespace report_writer
