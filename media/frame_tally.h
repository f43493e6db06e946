#pragma once
// The video and audio packets of one measurement as they come, whichever way the file is read:
// sizes and times go to the tallies, and where the container does not mark keyframes the frame
// headers of each video packet are read for the keyframe flag and the picture size.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "media/coverage.h"
#include "media/frame_headers.h"
#include "media/packet_figures.h"

namespace media {

class FrameTally {
 public:
  // headers may be null: the container's keyframe flags are taken as they are.
  FrameTally(PacketTally video, std::optional<PacketTally> audio,
             std::unique_ptr<FrameHeaders> headers);

  // A packet of the video stream; data holds at least its first FrameHeaders::kHeaderBytes
  // (all of it when shorter).
  void AddVideo(std::optional<int64_t> time, uint64_t bytes, std::span<const uint8_t> data,
                bool key);
  void AddAudio(std::optional<int64_t> time, uint64_t bytes, bool key);
  // The picture size, where a frame header gave one; a parser of the container's may say too.
  void SetPictureSize(int width, int height);

  PacketTally& Video() { return video_; }
  std::optional<PacketTally>& Audio() { return audio_; }
  // Where the packets of both streams lie in the file; each reader notes them.
  ByteSpans& Spans() { return spans_; }
  bool HavePictureSize() const { return width_ > 0; }
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  PacketTally video_;
  std::optional<PacketTally> audio_;
  std::unique_ptr<FrameHeaders> headers_;
  ByteSpans spans_;
  std::optional<int64_t> lastVideoTime_;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace media
