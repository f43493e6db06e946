// The font tools as the report writer calls them: through the library's table, loaded on the
// first call. Without the library a document still prints, in the whole font and with the
// glyphs libharu embeds by itself.
#include "loader/private_library.h"
#include "reportwriter/composite_glyphs.h"
#include "reportwriter/font_cut.h"
#include "reportwriter/font_tools.h"

namespace report_writer {

namespace {

const FontTools* Tools() {
  static const loader::PrivateTable<FontTools> table(kFontToolsLibrary, kFontToolsSymbol);
  auto tools = table.Get();
  auto* loaded = std::get_if<const FontTools*>(&tools);
  return loaded != nullptr ? *loaded : nullptr;
}

}  // namespace

std::vector<std::uint8_t> CutFont(const UnicodeFontFile& file, const std::u32string& characters) {
  const FontTools* tools = Tools();
  return tools != nullptr ? tools->cutFont(file, characters) : std::vector<std::uint8_t>{};
}

bool EmbedGlyphComponents(HPDF_Font font, const UnicodeFontFile& file) {
  const FontTools* tools = Tools();
  return tools != nullptr && tools->embedFileComponents(font, file);
}

bool EmbedGlyphComponents(HPDF_Font font, std::span<const std::uint8_t> fontBytes) {
  const FontTools* tools = Tools();
  return tools != nullptr && tools->embedBytesComponents(font, fontBytes);
}

void GiveUpFontName(HPDF_Font font) {
  if (const FontTools* tools = Tools()) tools->giveUpFontName(font);
}

}  // namespace report_writer
