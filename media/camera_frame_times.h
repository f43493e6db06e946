#pragma once
#include <cstdint>
#include <optional>
#include <span>

namespace media {

// The times of a camera's H.264 or H.265 packets as the RTSP demultiplexer gives them (one
// packet per NAL unit or fragment of one, as the RTP payload carries them), made steady: on a
// stream's first RTCP sender report libavformat moves that stream's times onto the other
// stream's clock, so that a frame can change its time halfway through its packets. A packet that
// cannot begin a frame (a later fragment, a later slice, or what follows a parameter set or SEI)
// keeps its frame's time, and the shift is carried over to the packets after it.
class CameraFrameTimes {
 public:
  enum class Codec { H264, H265, Other };
  explicit CameraFrameTimes(Codec codec) : codec_(codec) {}

  // The time to count the packet at; data is the packet's start. afterLoss: packets were lost
  // just before this one, which may then begin a frame whatever it holds.
  std::optional<int64_t> Steady(std::optional<int64_t> time, std::span<const uint8_t> data,
                                bool afterLoss = false);

 private:
  enum class Unit { Continuation, FirstOfFrame, PartOfFrame, Prefix };
  Unit Classify(std::span<const uint8_t> data) const;

  Codec codec_;
  int64_t shift_ = 0;
  std::optional<int64_t> frameTime_;
  bool prefixBefore_ = false;  // the packet before was a parameter set, SEI or delimiter
  bool anyBefore_ = false;
};

}  // namespace media
