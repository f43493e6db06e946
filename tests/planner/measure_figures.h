#pragma once
// Figures of a recording as media/ gives them, made up for the measuring models' tests.
#include <optional>
#include <string>

#include "media/measure_recording.h"

namespace measure_test {

struct Clip {
  std::string codec = "H.264";
  int width = 1920;
  int height = 1080;
  double frameRate = 25;
  double averageKbps = 3000;
  double peakKbps = 4000;
  std::optional<double> audioKbps = std::nullopt;
};

inline media::RecordingFigures FiguresOf(const Clip& clip) {
  media::RecordingFigures figures;
  figures.container = "QuickTime / MOV";
  figures.videoStreams = {{0, "Video 1: " + clip.codec}};
  figures.video.codec = clip.codec;
  figures.video.width = clip.width;
  figures.video.height = clip.height;
  figures.video.frameRate = clip.frameRate;
  figures.video.durationSeconds = 20;
  figures.video.frames = static_cast<uint64_t>(20 * clip.frameRate);
  figures.video.keyframes = 10;
  figures.video.keyframeInterval = clip.frameRate * 2;
  figures.video.averageKbps = clip.averageKbps;
  figures.video.peakKbps = clip.peakKbps;
  if (clip.audioKbps) {
    figures.audio.emplace();
    figures.audio->codec = "AAC (Advanced Audio Coding)";
    figures.audio->averageKbps = *clip.audioKbps;
  }
  figures.coverage.fileBytes = 1000;
  figures.coverage.coveredBytes = 1000;
  figures.coverage.seconds = 20;
  figures.coverage.coveredSeconds = 20;
  return figures;
}

inline media::MeasureResult Measured(const Clip& clip) { return FiguresOf(clip); }

inline media::MeasureResult Failed(media::MeasureFailure failure, std::string reason) {
  return media::MeasureError{failure, std::move(reason)};
}

}  // namespace measure_test
