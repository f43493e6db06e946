#include "media/frame_tally.h"

namespace media {

FrameTally::FrameTally(PacketTally video, std::optional<PacketTally> audio,
                       std::unique_ptr<FrameHeaders> headers, bool framesInParts)
    : video_(std::move(video)),
      audio_(std::move(audio)),
      headers_(std::move(headers)),
      framesInParts_(framesInParts) {}

void FrameTally::AddVideo(std::optional<int64_t> time, uint64_t bytes,
                          std::span<const uint8_t> data, bool key,
                          std::optional<int64_t> presentation, int64_t duration) {
  if (headers_) {
    // Timed as the parser times them: with the times of the packet, where there are any.
    const auto frame = parserTimes_ ? headers_->Read(data, presentation, time, 1, 90000)
                                    : headers_->Read(data);
    if (parserTimes_) {
      presentation = frame.pts;
      time = frame.dts ? frame.dts : frame.pts;
    }
    key = key || frame.keyframe.value_or(false);
    if (!HavePictureSize() && frame.width > 0) SetPictureSize(frame.width, frame.height);
    if (!rate_ && frame.rateNumerator > 0)
      rate_ = std::pair(frame.rateNumerator, frame.rateDenominator);
    if (parserTimes_ && duration == 0) {
      // The headers' rate counts frames (two fields each): a picture lasts 1 + repeat fields.
      const int64_t num = frame.rateNumerator;
      const int64_t den = frame.rateDenominator;
      if (num == 0) {
        duration = *parserTimes_;
      } else if (den * 1000 > num) {
        duration = (1 + int64_t{frame.repeatPicture}) * den * 90000 / (2 * num);
      }
    }
  }
  // A frame split over several packets: the later parts carry no time of their own, or the
  // same one.
  if (framesInParts_ && video_.Packets() > 0 && (!time || time == lastVideoTime_)) {
    video_.AddToLast(bytes, key);
  } else {
    video_.Add(time, bytes, key);
    if (presentation) video_.Present(*presentation, duration);
  }
  lastVideoTime_ = time;
}

void FrameTally::AddAudio(std::optional<int64_t> time, uint64_t bytes, bool key) {
  if (audio_) audio_->Add(time, bytes, key);
}

void FrameTally::SetPictureSize(int width, int height) {
  if (width <= 0 || height <= 0) return;
  width_ = width;
  height_ = height;
}

}  // namespace media
