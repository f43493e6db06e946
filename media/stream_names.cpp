/*
 * Builds readable names from FFmpeg's codec ids and stream metadata. CodecDisplayName tries a
 * short table of its own before FFmpeg's descriptors, and VideoStreamDisplayName puts that name
 * into a label with the size and a title or language. Text taken from the file goes through
 * Printable first.
 */
#include "media/stream_names.h"

#include <array>
#include <string_view>
#include <utility>

extern "C" {
#include <libavcodec/codec_desc.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
}

namespace media {

namespace {

// The count must match the list: a larger one would add entries with id 0 and a null name, which
// CodecDisplayName would try to make a string of for id 0.
constexpr std::array<std::pair<AVCodecID, const char*>, 10> kDisplayNames{{
    {AV_CODEC_ID_H264, "H.264"},
    {AV_CODEC_ID_HEVC, "H.265"},
    {AV_CODEC_ID_MJPEG, "MJPEG"},
    {AV_CODEC_ID_MPEG4, "MPEG-4 Part 2"},
    {AV_CODEC_ID_MPEG2VIDEO, "MPEG-2"},
    {AV_CODEC_ID_MPEG1VIDEO, "MPEG-1"},
    {AV_CODEC_ID_H263, "H.263"},
    {AV_CODEC_ID_AV1, "AV1"},
    {AV_CODEC_ID_VP8, "VP8"},
    {AV_CODEC_ID_VP9, "VP9"},
}};

// A title from the file: control characters become "?" and it is cut to a length a list shows.
std::string Printable(std::string text) {
  constexpr size_t kLongest = 60;
  if (text.size() > kLongest) {
    text.resize(kLongest);
    // Drop a character cut in half, so the rest stays UTF-8.
    size_t end = text.size();
    while (end > 0 && (static_cast<unsigned char>(text[end - 1]) & 0xC0) == 0x80) --end;
    // With the first two bytes of a three-byte character at 58 and 59, end stops at 59, just past
    // the lead byte, and 58 bytes remain.
    if (end > 0 && static_cast<unsigned char>(text[end - 1]) >= 0xC0) text.resize(end - 1);
  }
  for (char& c : text) {
    // Where char is signed, bytes of UTF-8 characters are negative and would pass for control
    // characters without this cast.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) c = '?';
  }
  return text;
}

}  // namespace

std::string CodecDisplayName(int codecId) {
  for (const auto& [id, name] : kDisplayNames) {
    if (id == codecId) return name;
  }
  const AVCodecDescriptor* descriptor = avcodec_descriptor_get(static_cast<AVCodecID>(codecId));
  if (descriptor == nullptr) return "unknown codec";
  return descriptor->long_name != nullptr ? descriptor->long_name : descriptor->name;
}

std::string CodecShortName(int codecId) {
  const AVCodecDescriptor* descriptor = avcodec_descriptor_get(static_cast<AVCodecID>(codecId));
  return descriptor != nullptr ? descriptor->name : "unknown";
}

std::string VideoStreamDisplayName(const AVStream& stream, size_t position) {
  std::string name = "Video " + std::to_string(position) + ": " +
                     CodecDisplayName(stream.codecpar->codec_id);
  if (stream.codecpar->width > 0 && stream.codecpar->height > 0) {
    name += ", " + std::to_string(stream.codecpar->width) + " x " +
            std::to_string(stream.codecpar->height);
  }
  const AVDictionaryEntry* title = av_dict_get(stream.metadata, "title", nullptr, 0);
  // "und" is the containers' word for no language.
  if (title == nullptr) title = av_dict_get(stream.metadata, "language", nullptr, 0);
  // An empty title counts as found above, so it gives no brackets at all rather than falling back
  // to the language.
  if (title != nullptr && title->value != nullptr && title->value[0] != '\0' &&
      std::string_view(title->value) != "und")
    name += " (" + Printable(title->value) + ")";
  return name;
}

}  // namespace media
