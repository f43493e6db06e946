// The font tools library's one exported symbol.
#include "loader/private_library.h"
#include "reportwriter/composite_glyphs.h"
#include "reportwriter/font_cut.h"
#include "reportwriter/font_tools.h"

namespace report_writer {
namespace {

// The entries go by position, so they keep the order of FontTools's fields; the casts pick the
// overload for a file, then the one for bytes.
constexpr FontTools kFontTools{
    &CutFont,
    static_cast<bool (*)(HPDF_Font, const UnicodeFontFile&)>(&EmbedGlyphComponents),
    static_cast<bool (*)(HPDF_Font, std::span<const std::uint8_t>)>(&EmbedGlyphComponents),
    &GiveUpFontName,
};

}  // namespace
}  // namespace report_writer

// The name has to match kFontToolsSymbol.
OSTREL_PRIVATE_LIBRARY_TABLE(zk_report_writer_font_tools, report_writer::kFontTools)
