#include "media/container_data.h"

#include <array>
#include <string_view>

#include "media/recording_formats.h"

extern "C" {
#include <libavformat/avformat.h>
}

namespace media {

namespace {

// Boxes of an MP4 file's top level that hold the container's own data.
constexpr std::array<std::string_view, 13> kContainerBoxes{
    "ftyp", "moov", "free", "skip", "wide", "uuid", "meta",
    "pdin", "sidx", "mfra", "styp", "moof", "prft"};

bool IsContainerBox(std::string_view type) {
  for (const std::string_view known : kContainerBoxes)
    if (known == type) return true;
  return false;
}

uint64_t BigEndian(const uint8_t* bytes, int count) {
  uint64_t value = 0;
  for (int i = 0; i < count; ++i) value = value << 8 | bytes[i];
  return value;
}

}  // namespace

void AddContainerData(const InputBytes& input, const AVInputFormat& format, ByteSpans& spans) {
  if (!NameListHas(format.name, "mov")) return;
  const auto size = static_cast<uint64_t>(std::max<int64_t>(input.Size(), 0));
  // A fragmented file has a few boxes a second; the walk reads 16 bytes a box.
  constexpr int kMostBoxes = 1 << 20;
  uint64_t at = 0;
  for (int boxes = 0; boxes < kMostBoxes && at + 8 <= size; ++boxes) {
    std::array<uint8_t, 16> header{};
    if (input.ReadAt(static_cast<int64_t>(at), header) < 8) return;
    uint64_t length = BigEndian(header.data(), 4);
    const std::string_view type(reinterpret_cast<const char*>(header.data() + 4), 4);
    if (length == 1) {
      if (at + 16 > size) return;
      length = BigEndian(header.data() + 8, 8);
    } else if (length == 0) {
      length = size - at;  // to the end of the file
    }
    if (length < 8) return;
    const bool media = type == "mdat";
    if (!media && !IsContainerBox(type)) return;
    const uint64_t end = length > size - at ? size : at + length;
    if (!media) spans.Add(static_cast<int64_t>(at), end - at);
    at = end;
  }
}

}  // namespace media
