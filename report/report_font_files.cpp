/*
 * Measures font files against the characters a report needs and offers the usable ones to a
 * callback, best coverage first. A single routine opens a file with FreeType and either turns it
 * down or returns the characters it lacks. Both the offer and the yes-or-no test of one file go
 * through it, so they agree on what is usable. Each call starts its own FreeType library and frees
 * it on return, so calls share no state.
 */
#include "report/report_font_files.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>

namespace {

struct LibraryRelease {
  void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceRelease {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};

// libharu draws TrueType outlines only: fonts with CFF outlines ("OTTO") are passed over.
bool IsTrueType(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::array<char, 4> tag{};
  if (!file.read(tag.data(), tag.size())) return false;
  // memcmp with a fixed length, because the first tag contains zero bytes at which a string
  // comparison would stop.
  return std::memcmp(tag.data(), "\0\1\0\0", 4) == 0 || std::memcmp(tag.data(), "true", 4) == 0 ||
         std::memcmp(tag.data(), "ttcf", 4) == 0;
}

std::optional<ReportFont> CoverageOf(FT_Library library, const std::string& path,
                                     const std::set<char32_t>& characters) {
  if (!IsTrueType(path)) return std::nullopt;
  FT_Face rawFace = nullptr;
  if (FT_New_Face(library, path.c_str(), 0, &rawFace) != 0) return std::nullopt;
  // Released on each return below, and so before the library, which the caller still holds.
  const std::unique_ptr<FT_FaceRec_, FaceRelease> face(rawFace);
  if (face->num_glyphs == 0 || FT_Select_Charmap(face.get(), FT_ENCODING_UNICODE) != 0)
    return std::nullopt;
  ReportFont font{path, 0, {}};
  // Glyph index 0 is the font's "missing glyph", so it counts as not shown.
  for (const char32_t c : characters) {
    // The report writer draws the Basic Multilingual Plane only.
    if (c > 0xFFFF || FT_Get_Char_Index(face.get(), static_cast<FT_ULong>(c)) == 0)
      font.missing.insert(c);
  }
  return font;
}

}  // namespace

void OfferReportFontsIn(const std::vector<std::string>& files, const std::set<char32_t>& characters,
                        const ReportFontTaker& take) {
  FT_Library rawLibrary = nullptr;
  if (FT_Init_FreeType(&rawLibrary) != 0) return;
  const std::unique_ptr<FT_LibraryRec_, LibraryRelease> library(rawLibrary);
  std::vector<ReportFont> fonts;
  for (const std::string& file : files) {
    std::optional<ReportFont> font = CoverageOf(library.get(), file, characters);
    if (font) fonts.push_back(std::move(*font));
  }
  // Stable, so that files lacking equally many characters keep the caller's order: files lacking
  // 3, 0 and 3 characters are offered second, first, third.
  std::stable_sort(fonts.begin(), fonts.end(), [](const ReportFont& a, const ReportFont& b) {
    return a.missing.size() < b.missing.size();
  });
  for (const ReportFont& font : fonts) {
    if (!take(font)) return;
  }
}

bool IsReportFontFile(const std::string& path) {
  FT_Library rawLibrary = nullptr;
  if (FT_Init_FreeType(&rawLibrary) != 0) return false;
  const std::unique_ptr<FT_LibraryRec_, LibraryRelease> library(rawLibrary);
  // With no characters asked for, only the file's format and its character map decide.
  return CoverageOf(library.get(), path, {}).has_value();
}
