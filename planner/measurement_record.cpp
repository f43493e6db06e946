/*
 * Builds the stored account of a measurement: the contributing files, stamped with one date, and
 * the day's totals. An unusable input or an implausible result gives an empty record instead of a
 * partial one.
 */
#include "planner/measurement_record.h"

#include <algorithm>
#include <array>
#include <ctime>

namespace planner {

std::string TodaysDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::array<char, 16> text{};
  // The ten characters and their terminator fit in the 16; strftime's length leaves the terminator
  // out.
  const size_t length = std::strftime(text.data(), text.size(), "%Y-%m-%d", &local);
  return std::string(text.data(), length);
}

namespace {

MeasuredRecording RecordingOf(const MeasuredFile& file, const std::string& date) {
  const media::VideoFigures& video = file.figures->video;
  MeasuredRecording r;
  r.FileName = file.fileName;
  r.Date = date;
  r.Hours = file.hours;
  r.Codec = video.codec;
  // Negative sizes become 0 first, since a plain cast would turn -1 into 4294967295.
  r.Width = static_cast<uint32_t>(std::max(video.width, 0));
  r.Height = static_cast<uint32_t>(std::max(video.height, 0));
  r.FrameRate = video.frameRate;
  r.DurationSeconds = video.durationSeconds;
  r.Frames = video.frames;
  r.KeyframeInterval = video.keyframeInterval;
  r.AverageKbps = video.averageKbps;
  r.PeakKbps = video.peakKbps;
  if (file.figures->audio) r.AudioKbps = file.figures->audio->averageKbps;
  return r;
}

}  // namespace

BitRateMeasurement MeasurementRecord(std::span<const MeasuredFile> files, const DayAverage& day,
                                     const std::string& date, bool includeAudio) {
  BitRateMeasurement measurement;
  for (const MeasuredFile& file : files) {
    // Tested before the hours, so even a file of no hours empties the whole record when it has no
    // figures.
    if (file.figures == nullptr) return {};
    // A recording of no hours gave nothing to the figures.
    if (file.hours > 0) measurement.Recordings.push_back(RecordingOf(file, date));
  }
  measurement.AverageKbps = day.averageKbps;
  measurement.PeakKbps = day.peakKbps;
  if (includeAudio) measurement.IncludedAudioKbps = day.audioKbps;
  return IsPlausible(measurement) ? measurement : BitRateMeasurement{};
}

}  // namespace planner
