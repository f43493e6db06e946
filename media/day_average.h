#pragma once
// Recordings that stand for parts of a day (a day clip and a night clip) combined into the
// figures of one whole day: averages weighted by the hours each stands for.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "media/recording_figures.h"

namespace media {

inline constexpr double kHoursPerDay = 24;

struct RecordingShare {
  const RecordingFigures* figures = nullptr;
  double hours = 0;  // the hours of the day this recording stands for
};

struct DayAverage {
  double hours = 0;               // the hours the recordings stand for together
  double averageKbps = 0;         // video, weighted by hours
  double peakKbps = 0;  // the highest one-second peak of a recording that stands for some hours
  std::optional<double> audioKbps;  // weighted over the recordings with audio, when any has it
};

// The day divided equally among count recordings.
std::vector<double> EqualHours(size_t count);

// Why these hours cannot stand for parts of one day (none given for a recording, a negative or
// non-finite number, more than 24 in all, or none at all); nothing when they can.
std::optional<std::string> HoursProblem(std::span<const double> hours, size_t recordings);

// The shares' hours must pass HoursProblem.
DayAverage AverageOverDay(std::span<const RecordingShare> shares);

}  // namespace media
