#pragma once
// Recordings that stand for parts of a day (a day clip and a night clip) combined into the
// figures of one whole day: averages weighted by the hours each stands for. Plain values over
// the measurement's figures, for the window, the page and the command line alike.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "media/recording_figures.h"

inline constexpr double kHoursPerDay = 24;

struct RecordingShare {
  const media::RecordingFigures* figures = nullptr;
  double hours = 0;  // the hours of the day this recording stands for
};

// A recording of 0 hours counts in nothing: not in the averages, the peak or the hours.
struct DayAverage {
  double hours = 0;                // the hours the recordings stand for together
  size_t counted = 0;              // the recordings that stand for some hours
  std::vector<size_t> notCounted;  // the positions of the shares of 0 hours
  double averageKbps = 0;          // video, weighted by hours
  double peakKbps = 0;             // the highest one-second peak of a counted recording
  // Weighted by hours like the video, a recording without audio counting as silence; given when
  // a counted recording has audio.
  std::optional<double> audioKbps;
  double audioHours = 0;  // the hours of the counted recordings with audio
  double VideoAndAudioKbps() const { return averageKbps + audioKbps.value_or(0); }
};

// The day divided equally among count recordings.
std::vector<double> EqualHours(size_t count);

// The hours of recordings of which some were typed: those typed are kept, and the others share
// what the typed ones leave of the day equally (nothing when they fill it).
std::vector<double> ShareOutHours(std::span<const std::optional<double>> typed);

// Why these hours cannot stand for parts of one day (none given for a recording, a negative or
// non-finite number, more than 24 in all, or none at all); nothing when they can.
std::optional<std::string> HoursProblem(std::span<const double> hours, size_t recordings);

// The shares' hours must pass HoursProblem.
DayAverage AverageOverDay(std::span<const RecordingShare> shares);
