#include "media/container_facts.h"

#include <algorithm>
#include <cstdint>

#include "media/frame_headers.h"
#include "media/recording_formats.h"

namespace media {

// Where the media the container's index lists ends: beyond the file's end in a file cut short.
int64_t IndexedEnd(AVStream& stream) {
  int64_t end = 0;
  const int count = avformat_index_get_entries_count(&stream);
  for (int i = 0; i < count; ++i) {
    const AVIndexEntry* entry = avformat_index_get_entry(&stream, i);
    if (entry != nullptr && entry->pos >= 0 && entry->size > 0 &&
        entry->pos <= INT64_MAX - entry->size)
      end = std::max(end, entry->pos + entry->size);
  }
  return end;
}

// The seconds the container says the video lasts; 0 where it does not.
double DescribedSeconds(const AVFormatContext& format, const AVStream& video) {
  if (video.duration != AV_NOPTS_VALUE && video.duration > 0)
    return static_cast<double>(video.duration) * av_q2d(video.time_base);
  if (format.duration != AV_NOPTS_VALUE && format.duration > 0)
    return static_cast<double>(format.duration) / AV_TIME_BASE;
  return 0;
}

// The walk follows the "flv" demultiplexer where the file has one video stream, of H.264, and
// at most one audio stream (a codec that changes would have made more).
bool FlvWalkable(const AVFormatContext& format) {
  if (!NameListHas(format.iformat->name, "flv")) return false;
  int videos = 0;
  int sounds = 0;
  for (unsigned i = 0; i < format.nb_streams; ++i) {
    const AVCodecParameters& parameters = *format.streams[i]->codecpar;
    if (parameters.codec_type == AVMEDIA_TYPE_VIDEO) {
      ++videos;
      if (parameters.codec_id != AV_CODEC_ID_H264) return false;
    } else if (parameters.codec_type == AVMEDIA_TYPE_AUDIO) {
      ++sounds;
    } else {
      return false;
    }
  }
  return videos == 1 && sounds <= 1;
}

// The walk follows the "mpegts" demultiplexer (whose stream ids are the PIDs) for PES streams
// it passes on as they are: not for MPEG-4 SL-packetized streams or metadata, whose headers it
// strips, a PID it gives two streams, times other than its 33-bit 90 kHz ones, or a video and
// an audio stream whose times wrap apart (in programs of their own).
std::optional<TsStreams> TsWalkableStreams(AVFormatContext& format, int videoIndex, int audioIndex) {
  if (!NameListHas(format.iformat->name, "mpegts")) return std::nullopt;
  std::vector<int> indexes{videoIndex};
  if (audioIndex >= 0) indexes.push_back(audioIndex);
  AVProgram* program = av_find_program_from_stream(&format, nullptr, videoIndex);
  for (const int index : indexes) {
    const AVStream& stream = *format.streams[index];
    const uint32_t streamType = stream.codecpar->codec_tag;
    if (stream.id < 0 || stream.id >= 0x1FFF || stream.pts_wrap_bits != 33 ||
        stream.time_base.num != 1 || stream.time_base.den != 90000 || streamType == 0x12 ||
        streamType == 0x15 || stream.codecpar->codec_id == AV_CODEC_ID_NONE)
      return std::nullopt;
    for (unsigned other = 0; other < format.nb_streams; ++other) {
      if (static_cast<int>(other) != index && format.streams[other]->id == stream.id)
        return std::nullopt;
    }
    AVProgram* first = av_find_program_from_stream(&format, nullptr, index);
    if (first != program || (first != nullptr && av_find_program_from_stream(
                                                     &format, first, index) != nullptr))
      return std::nullopt;
  }
  // Streams outside any program share the wrap of the first one's times only when no stream is
  // in a program.
  if (program == nullptr && format.nb_programs > 0) return std::nullopt;
  TsStreams streams;
  streams.videoPid = format.streams[videoIndex]->id;
  if (audioIndex >= 0) streams.audioPid = format.streams[audioIndex]->id;
  streams.headBytes = FrameHeaders::kHeaderBytes;
  return streams;
}

}  // namespace media
