#include "report/report_font_files.h"

#include <hb.h>

#include <array>
#include <cstring>
#include <fstream>
#include <memory>

namespace {

struct BlobRelease {
  void operator()(hb_blob_t* blob) const { hb_blob_destroy(blob); }
};
struct FaceRelease {
  void operator()(hb_face_t* face) const { hb_face_destroy(face); }
};
struct SetRelease {
  void operator()(hb_set_t* set) const { hb_set_destroy(set); }
};

// libharu draws TrueType outlines only: fonts with CFF outlines ("OTTO") are passed over.
bool IsTrueType(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::array<char, 4> tag{};
  if (!file.read(tag.data(), tag.size())) return false;
  return std::memcmp(tag.data(), "\0\1\0\0", 4) == 0 || std::memcmp(tag.data(), "true", 4) == 0 ||
         std::memcmp(tag.data(), "ttcf", 4) == 0;
}

std::optional<ReportFont> CoverageOf(const std::string& path,
                                     const std::set<char32_t>& characters) {
  if (!IsTrueType(path)) return std::nullopt;
  const std::unique_ptr<hb_blob_t, BlobRelease> blob(hb_blob_create_from_file_or_fail(path.c_str()));
  if (!blob) return std::nullopt;
  const std::unique_ptr<hb_face_t, FaceRelease> face(hb_face_create(blob.get(), 0));
  if (hb_face_get_glyph_count(face.get()) == 0) return std::nullopt;
  const std::unique_ptr<hb_set_t, SetRelease> shown(hb_set_create());
  hb_face_collect_unicodes(face.get(), shown.get());
  ReportFont font{path, 0, {}};
  for (const char32_t c : characters) {
    // The report writer draws the Basic Multilingual Plane only.
    if (c > 0xFFFF || !hb_set_has(shown.get(), static_cast<hb_codepoint_t>(c)))
      font.missing.insert(c);
  }
  return font;
}

}  // namespace

std::optional<ReportFont> FindReportFontIn(const std::vector<std::string>& files,
                                           const std::set<char32_t>& characters) {
  std::optional<ReportFont> best;
  for (const std::string& file : files) {
    std::optional<ReportFont> candidate = CoverageOf(file, characters);
    if (!candidate) continue;
    if (!best || candidate->missing.size() < best->missing.size()) best = std::move(candidate);
    if (best->missing.empty()) break;
  }
  return best;
}
