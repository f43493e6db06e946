/*
 * Reads ahead to learn what a container's header does not tell. StreamsStillToCome judges from the
 * context alone, while ReadUntilStreamsKnown and PresentedInDecodeOrder read packets, drop them
 * and leave the context further on in the file.
 */
#include "media/stream_search.h"

#include <memory>

#include "media/av_handles.h"

extern "C" {
#include <libavformat/avformat.h>
}

namespace media {

namespace {

constexpr int64_t kStreamSearchBytes = 5'000'000;
constexpr int64_t kLongestStreamSearchBytes = 50'000'000;

bool HasVideo(const AVFormatContext& format) {
  for (unsigned i = 0; i < format.nb_streams; ++i) {
    if (format.streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) return true;
  }
  return false;
}

}  // namespace

bool StreamsStillToCome(const AVFormatContext& format) {
  for (unsigned i = 0; i < format.nb_streams; ++i) {
    const AVCodecParameters& parameters = *format.streams[i]->codecpar;
    if (parameters.codec_type == AVMEDIA_TYPE_DATA ||
        parameters.codec_type == AVMEDIA_TYPE_UNKNOWN || parameters.codec_id == AV_CODEC_ID_NONE)
      return true;
  }
  // A program of a transport stream whose streams its header did not reach.
  for (unsigned i = 0; i < format.nb_programs; ++i)
    if (format.programs[i]->nb_stream_indexes == 0) return true;
  return !HasVideo(format);
}

int ReadUntilStreamsKnown(AVFormatContext& format, MeasureWatch& watch) {
  std::unique_ptr<AVPacket, PacketFree> packet(av_packet_alloc());
  if (!packet) return AVERROR(ENOMEM);
  for (;;) {
    const int status = av_read_frame(&format, packet.get());
    if (status == AVERROR_EOF) return 0;
    // A file cut off after its first packets still names its streams.
    if (status < 0) return format.nb_streams > 0 ? 0 : status;
    av_packet_unref(packet.get());
    // A stop gives 0 too, so the caller has to ask the watch to tell it from a finished search.
    if (watch.Stopped()) return 0;
    // The position counts from the start of the file, and HasVideo is asked anew because reading
    // can add streams: a first video stream found at 20 MB ends the search at once.
    const int64_t at = avio_tell(format.pb);
    if (at >= (HasVideo(format) ? kStreamSearchBytes : kLongestStreamSearchBytes)) return 0;
  }
}

bool PresentedInDecodeOrder(AVFormatContext& format, int videoIndex) {
  std::unique_ptr<AVPacket, PacketFree> packet(av_packet_alloc());
  if (!packet) return false;
  constexpr int kFramesLookedAt = 16;
  bool inOrder = true;
  // The limit of 128 packets ends the search where video is rare among other streams. A frame
  // lacking either time counts as in order, and the answer is also true when no video frame turns
  // up.
  for (int frames = 0, packets = 0; inOrder && frames < kFramesLookedAt &&
                                    packets < 8 * kFramesLookedAt;
       ++packets) {
    if (av_read_frame(&format, packet.get()) < 0) break;
    if (packet->stream_index == videoIndex) {
      ++frames;
      inOrder = packet->pts == AV_NOPTS_VALUE || packet->dts == AV_NOPTS_VALUE ||
                packet->pts == packet->dts;
    }
    av_packet_unref(packet.get());
  }
  return inOrder;
}

}  // namespace media
