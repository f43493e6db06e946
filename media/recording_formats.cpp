#include "media/recording_formats.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

extern "C" {
#include <libavformat/avformat.h>
}

namespace media {

namespace {

// By the first name of each demultiplexer in FFmpeg 5.1: the containers cameras and recorders
// write, the raw streams they dump, and the recorders' own formats FFmpeg reads.
constexpr std::array<std::string_view, 18> kRecordingFormats{
    "mov",       // MP4, MOV, 3GP
    "matroska",  // Matroska, WebM
    "mpegts",    // MPEG-TS and M2TS
    "mpeg",      // MPEG-PS (.mpg, .ps, .vob)
    "flv",       "live_flv", "avi", "asf", "asf_o",
    "h264",      "hevc",     "mjpeg",
    "jpeg_pipe",  // raw MJPEG too, where its first picture is a plain JPEG
    "mpjpeg",     // a camera's MJPEG over HTTP (multipart JPEG), saved
    "dhav",   // Dahua's DAV
    "ifv",    // IFV of CCTV recorders
    "mxg",    // Mobotix's MxPEG clips
    "lmlm4",  // Linux Media Labs' MPEG-4 capture cards
};

constexpr std::array<std::string_view, 5> kElementaryStreams{"h264", "hevc", "mjpeg",
                                                              "jpeg_pipe", "mpjpeg"};

// Formats that read other files or addresses named in the bytes, with what they are.
constexpr std::array<std::pair<std::string_view, std::string_view>, 12> kReferringFormats{{
    {"hls", "an HLS playlist"},
    {"dash", "a DASH manifest"},
    {"concat", "a concat list"},
    {"image2", "an image sequence"},
    {"imf", "an IMF composition"},
    {"sdp", "a session description"},
    {"rtsp", "an RTSP session"},
    {"rtp", "an RTP session"},
    {"sap", "a SAP announcement"},
    {"tee", "a tee list"},
    {"avisynth", "an AviSynth script"},
    {"vapoursynth", "a VapourSynth script"},
}};

// The first name of the list, which the allow-list goes by.
std::string_view FirstName(const AVInputFormat& format) {
  const std::string_view names(format.name != nullptr ? format.name : "");
  return names.substr(0, names.find(','));
}

}  // namespace

std::span<const std::string_view> RecordingFormatNames() { return kRecordingFormats; }

bool NameListHas(const char* names, std::string_view wanted) {
  std::string_view list(names != nullptr ? names : "");
  while (!list.empty()) {
    const size_t comma = list.find(',');
    if (list.substr(0, comma) == wanted) return true;
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return false;
}

std::optional<MeasureError> RefusalOf(const AVInputFormat& format) {
  for (const auto& [name, what] : kReferringFormats) {
    if (NameListHas(format.name, name)) {
      return MeasureError{MeasureFailure::RefusedFormat,
                          std::string(what) +
                              ", which refers to other files or addresses; measure a recording "
                              "itself"};
    }
  }
  if ((format.flags & AVFMT_NOFILE) != 0) {
    return MeasureError{MeasureFailure::RefusedFormat,
                        std::string("a ") + format.name +
                            " source, which opens its own inputs; measure a recording itself"};
  }
  for (const std::string_view name : kRecordingFormats) {
    if (FirstName(format) == name) return std::nullopt;
  }
  const char* what = format.long_name != nullptr ? format.long_name : format.name;
  return MeasureError{MeasureFailure::NotRecognised,
                      std::string("not a recording (") + (what != nullptr ? what : "") + ")"};
}

bool ContentAloneFits(const InputBytes& input, const AVInputFormat& found) {
  // As much as probing looks at (libavformat's own limit).
  constexpr int64_t kProbeBytes = 1 << 20;
  const int64_t length = std::min(input.Size(), kProbeBytes);
  std::vector<uint8_t> head(static_cast<size_t>(length) + AVPROBE_PADDING_SIZE, 0);
  const int64_t read = input.ReadAt(0, {head.data(), static_cast<size_t>(length)});
  if (read <= 0) return false;
  AVProbeData probe{};
  probe.filename = "";
  probe.buf = head.data();
  probe.buf_size = static_cast<int>(read);
  int score = 0;
  return av_probe_input_format2(&probe, 1, &score) == &found;
}

bool IsElementaryStream(const AVInputFormat& format) {
  for (const std::string_view name : kElementaryStreams) {
    if (FirstName(format) == name) return true;
  }
  return false;
}

}  // namespace media
