#include "reportwriter/font_cut.h"

namespace report_writer {

// The browser's module goes without the subsetter, which would triple its size and the time
// every page takes to start; a report then embeds the glyphs it draws from the whole font.
std::vector<std::uint8_t> CutFont(const UnicodeFontFile&, const std::u32string&) { return {}; }

}  // namespace report_writer
