#pragma once
// The video and audio packets of one measurement as they come, whichever way the file is read:
// sizes and times go to the tallies, and where the container does not mark keyframes the frame
// headers of each video packet are read for the keyframe flag and the picture size.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>

#include "media/coverage.h"
#include "media/frame_headers.h"
#include "media/packet_figures.h"

namespace media {

class FrameTally {
 public:
  // headers may be null: the container's keyframe flags are taken as they are. framesInParts:
  // a video packet without a time of its own, or with the time of the one before, is the rest
  // of that one's frame (PES units of a transport stream); otherwise every packet is a frame.
  FrameTally(PacketTally video, std::optional<PacketTally> audio,
             std::unique_ptr<FrameHeaders> headers, bool framesInParts = true);

  // A packet of the video stream; data holds at least its first FrameHeaders::kHeaderBytes
  // (all of it when shorter). The presentation time and duration where the container gives
  // them apart from the time.
  void AddVideo(std::optional<int64_t> time, uint64_t bytes, std::span<const uint8_t> data,
                bool key, std::optional<int64_t> presentation = std::nullopt,
                int64_t duration = 0);
  void AddAudio(std::optional<int64_t> time, uint64_t bytes, bool key);
  // The picture size, where a frame header gave one; a parser of the container's may say too.
  void SetPictureSize(int width, int height);
  // Video frames without a duration of their own last as libavformat times a parsed frame:
  // by the stream's timing information where the headers give it, else one frame at the
  // stream's guessed rate (fallback ticks; 0: none). Needs headers and a 1/90000 time base.
  void TimeFramesAsTheParser(int64_t fallbackTicks) { parserTimes_ = fallbackTicks; }

  PacketTally& Video() { return video_; }
  std::optional<PacketTally>& Audio() { return audio_; }
  // Where the packets of both streams lie in the file; each reader notes them.
  ByteSpans& Spans() { return spans_; }
  bool HavePictureSize() const { return width_ > 0; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // The frame rate the stream's timing information gave, as frames (first) per seconds
  // (second); absent where none did.
  std::optional<std::pair<int, int>> StreamFrameRate() const { return rate_; }

 private:
  PacketTally video_;
  std::optional<PacketTally> audio_;
  std::unique_ptr<FrameHeaders> headers_;
  bool framesInParts_;
  ByteSpans spans_;
  std::optional<int64_t> lastVideoTime_;
  int width_ = 0;
  int height_ = 0;
  std::optional<std::pair<int, int>> rate_;
  std::optional<int64_t> parserTimes_;
};

}  // namespace media
