#include "media/camera_frame_times.h"

#include <algorithm>
#include <iterator>

namespace media {

CameraFrameTimes::Unit CameraFrameTimes::Classify(std::span<const uint8_t> data) const {
  constexpr uint8_t kStartCode[] = {0, 0, 0, 1};
  const size_t headerBytes = codec_ == Codec::H265 ? 2 : 1;
  if (data.size() < sizeof kStartCode + headerBytes + 1 ||
      !std::equal(std::begin(kStartCode), std::end(kStartCode), data.begin()))
    return Unit::Continuation;
  const uint8_t header = data[sizeof kStartCode];
  // The first bit after the NAL header: first_mb_in_slice == 0 (its ue(v) code "1"), or
  // first_slice_segment_in_pic_flag.
  const bool firstSlice = (data[sizeof kStartCode + headerBytes] & 0x80) != 0;
  // Slices, and the units that may come before a frame's first slice (SEI, parameter sets,
  // delimiter); the rest (filler, end of sequence, suffix SEI) close the frame before.
  bool slice = false;
  bool prefix = false;
  if (codec_ == Codec::H264) {
    const int type = header & 0x1f;
    slice = type >= 1 && type <= 5;
    prefix = (type >= 6 && type <= 9) || (type >= 14 && type <= 18);
  } else {
    const int type = (header >> 1) & 0x3f;
    slice = type <= 31;
    prefix = (type >= 32 && type <= 35) || type == 39 || (type >= 41 && type <= 44) ||
             (type >= 48 && type <= 55);
  }
  if (slice) return firstSlice ? Unit::FirstOfFrame : Unit::PartOfFrame;
  return prefix ? Unit::Prefix : Unit::PartOfFrame;
}

std::optional<int64_t> CameraFrameTimes::Steady(std::optional<int64_t> time,
                                                std::span<const uint8_t> data, bool afterLoss) {
  if (codec_ == Codec::Other || !time) return time;
  const int64_t shifted = *time + shift_;
  const Unit unit = Classify(data);
  const bool begins = !anyBefore_ || afterLoss || (!prefixBefore_ && (unit == Unit::Prefix ||
                                                          unit == Unit::FirstOfFrame));
  anyBefore_ = true;
  prefixBefore_ = unit == Unit::Prefix || (unit == Unit::Continuation && prefixBefore_);
  if (begins || !frameTime_) {
    frameTime_ = shifted;
    return shifted;
  }
  shift_ += *frameTime_ - shifted;
  return frameTime_;
}

}  // namespace media
