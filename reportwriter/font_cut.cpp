#include "reportwriter/font_cut.h"

#include <hb-subset.h>
#include <hb.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <vector>

namespace report_writer {

namespace {

struct BlobRelease {
  void operator()(hb_blob_t* blob) const { hb_blob_destroy(blob); }
};
struct FaceRelease {
  void operator()(hb_face_t* face) const { hb_face_destroy(face); }
};
struct InputRelease {
  void operator()(hb_subset_input_t* input) const { hb_subset_input_destroy(input); }
};
using Blob = std::unique_ptr<hb_blob_t, BlobRelease>;
using Face = std::unique_ptr<hb_face_t, FaceRelease>;

// The font file as it was when read: its face is used again while the file stays the same.
struct LoadedFont {
  UnicodeFontFile file;
  std::uintmax_t size = 0;
  std::filesystem::file_time_type changed{};
  Face face;
};

// A report may draw its texts in a few fonts; each is kept.
constexpr std::size_t kFontsKept = 4;
std::mutex loadedMutex;
std::vector<LoadedFont> loaded;  // the one used last at the back

// Read into memory rather than mapped: a font file replaced while a document is made must not
// take the process down.
Blob ReadFontFile(const std::string& path, std::uintmax_t size) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes(size, '\0');
  if (size == 0 || size > 0x7FFFFFFF || !in.read(bytes.data(), static_cast<std::streamsize>(size)))
    return nullptr;
  return Blob(hb_blob_create_or_fail(bytes.data(), static_cast<unsigned>(size),
                                     HB_MEMORY_MODE_DUPLICATE, nullptr, nullptr));
}

// The face of file, read again when the file differs from the one kept. Called under the mutex.
hb_face_t* FaceOf(const UnicodeFontFile& file) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(file.path, error);
  if (error) return nullptr;
  const auto changed = std::filesystem::last_write_time(file.path, error);
  if (error) return nullptr;
  const auto same = [&file](const LoadedFont& font) {
    return font.file.path == file.path && font.file.faceIndex == file.faceIndex;
  };
  const auto kept = std::find_if(loaded.begin(), loaded.end(), same);
  if (kept != loaded.end()) {
    LoadedFont font = std::move(*kept);
    loaded.erase(kept);
    if (font.size == size && font.changed == changed) {
      loaded.push_back(std::move(font));
      return loaded.back().face.get();
    }
  }
  const Blob blob = ReadFontFile(file.path, size);
  if (!blob) return nullptr;
  Face face(hb_face_create(blob.get(), static_cast<unsigned>(file.faceIndex)));
  if (hb_face_get_glyph_count(face.get()) == 0) return nullptr;
  if (loaded.size() == kFontsKept) loaded.erase(loaded.begin());
  loaded.push_back(LoadedFont{file, size, changed, std::move(face)});
  return loaded.back().face.get();
}

}  // namespace

std::vector<std::uint8_t> CutFont(const UnicodeFontFile& file, const std::u32string& characters) {
  if (file.faceIndex < 0) return {};
  const std::unique_ptr<hb_subset_input_t, InputRelease> input(hb_subset_input_create_or_fail());
  if (!input) return {};
  hb_set_t* unicodes = hb_subset_input_unicode_set(input.get());
  for (const char32_t c : characters) hb_set_add(unicodes, static_cast<hb_codepoint_t>(c));
  // The hinting tables stay: libharu embeds them and expects them where the font has them.
  hb_subset_input_set_flags(input.get(), HB_SUBSET_FLAGS_DEFAULT);

  Face cut;
  {
    const std::lock_guard<std::mutex> lock(loadedMutex);
    hb_face_t* face = FaceOf(file);
    if (face == nullptr) return {};
    cut.reset(hb_subset_or_fail(face, input.get()));
  }
  if (!cut) return {};
  const Blob blob(hb_face_reference_blob(cut.get()));
  unsigned length = 0;
  const char* data = hb_blob_get_data(blob.get(), &length);
  if (data == nullptr || length == 0) return {};
  return std::vector<std::uint8_t>(data, data + length);
}

}  // namespace report_writer
