#ifndef REPORTWRITER_FONT_TOOLS_H
#define REPORTWRITER_FONT_TOOLS_H

// The report writer's use of FreeType and HarfBuzz (cutting a font, reading composite glyphs)
// is a library of its own, loaded by the first document in a Unicode font: documents in the
// standard fonts, and programs that make none, never load either. This is its table.
#include <hpdf.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "reportwriter/page_layout.h"

namespace report_writer {

struct FontTools {
  std::vector<std::uint8_t> (*cutFont)(const UnicodeFontFile& file,
                                       const std::u32string& characters);
  bool (*embedFileComponents)(HPDF_Font font, const UnicodeFontFile& file);
  bool (*embedBytesComponents)(HPDF_Font font, std::span<const std::uint8_t> fontBytes);
  void (*giveUpFontName)(HPDF_Font font);
};

inline constexpr const char* kFontToolsLibrary = "libzkToolsReportWriterFonts.so";
inline constexpr const char* kFontToolsSymbol = "zk_report_writer_font_tools";

}  // namespace report_writer

#endif
