// Any bytes as a recording (the seeds hold a small clip of every container and raw stream the
// measurement reads), read from memory through the same demultiplexing as a file. Beyond
// not crashing, a measurement that succeeds must give figures that make sense, and where our
// walk of a transport stream, of FLV tags or of a program stream finished, the packet loop
// must give the same.
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <variant>

#include "media/measure_passes.h"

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

void CheckSameAsPacketLoop(std::span<const uint8_t> bytes, const media::MeasureOptions& options,
                           const media::MeasureResult& walked) {
  media::PassChoice loop{.walkAllowed = false};
  const auto looped = media::MeasureBytes(bytes, options, loop);
  const auto* walkError = std::get_if<media::MeasureError>(&walked);
  const auto* loopError = std::get_if<media::MeasureError>(&looped);
  // Stopped by the time limit on either side says nothing about the figures.
  const auto timedOut = [](const media::MeasureError* error) {
    return error != nullptr && error->failure == media::MeasureFailure::TimeLimit;
  };
  if (timedOut(walkError) || timedOut(loopError)) return;
  Check((walkError == nullptr) == (loopError == nullptr));
  if (walkError != nullptr) {
    Check(walkError->failure == loopError->failure);
    return;
  }
  const auto* a = std::get_if<media::RecordingFigures>(&walked);
  const auto* b = std::get_if<media::RecordingFigures>(&looped);
  Check(a->video.frames == b->video.frames && a->video.keyframes == b->video.keyframes &&
        a->video.bytes == b->video.bytes && a->video.width == b->video.width &&
        a->video.height == b->video.height);
  Check(a->video.durationSeconds == b->video.durationSeconds &&
        a->video.peakKbps == b->video.peakKbps);
  Check(a->coverage.coveredBytes == b->coverage.coveredBytes &&
        a->coverage.coveredSeconds == b->coverage.coveredSeconds);
  Check(a->audio.has_value() == b->audio.has_value());
  if (a->audio)
    Check(a->audio->bytes == b->audio->bytes && a->audio->codec == b->audio->codec &&
          a->audio->averageKbps == b->audio->averageKbps);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  media::MeasureOptions options;
  options.timeLimit = std::chrono::seconds(5);
  const std::span<const uint8_t> bytes(data, size);
  media::PassChoice pass;
  const auto result = media::MeasureBytes(bytes, options, pass);
  if (pass.taken == media::PacketPass::TransportStreamWalk ||
      pass.taken == media::PacketPass::FlvWalk ||
      pass.taken == media::PacketPass::ProgramStreamWalk)
    CheckSameAsPacketLoop(bytes, options, result);
  // A raw stream without timing information, with the rate a user would give it.
  if (const auto* error = std::get_if<media::MeasureError>(&result);
      error != nullptr && error->failure == media::MeasureFailure::NeedsFrameRate) {
    media::MeasureOptions given = options;
    given.frameRate = 25;
    const auto timed = media::MeasureBytes(bytes, given);
    if (const auto* figures = std::get_if<media::RecordingFigures>(&timed)) CheckFigures(*figures);
  }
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
