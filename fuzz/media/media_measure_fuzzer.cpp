// Any bytes as a recording, read from memory through the same demultiplexing as a file. Beyond
// not crashing, a measurement that succeeds must give figures that make sense.
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <variant>

#include "media/measure_recording.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

void CheckFigures(const media::RecordingFigures& figures) {
  const media::VideoFigures& video = figures.video;
  Check(figures.measuredStream < figures.videoStreams.size());
  Check(video.frames >= 2 && video.keyframes <= video.frames);
  Check(std::isfinite(video.durationSeconds) && video.durationSeconds > 0);
  Check(std::isfinite(video.frameRate) && video.frameRate > 0);
  Check(std::isfinite(video.averageKbps) && video.averageKbps >= 0);
  Check(std::isfinite(video.peakKbps) && video.peakKbps >= 0);
  if (figures.audio) Check(std::isfinite(figures.audio->averageKbps));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  media::MeasureOptions options;
  options.timeLimit = std::chrono::seconds(5);
  const std::span<const uint8_t> bytes(data, size);
  const auto result = media::MeasureBytes(bytes, options);
  if (const auto* figures = std::get_if<media::RecordingFigures>(&result)) {
    CheckFigures(*figures);
    // A second video stream, where there is one, through the choice of stream.
    if (figures->videoStreams.size() > 1) {
      options.videoStream = 1;
      const auto second = media::MeasureBytes(bytes, options);
      if (const auto* other = std::get_if<media::RecordingFigures>(&second)) CheckFigures(*other);
    }
  }
  return 0;
}
