/*
 * Hours are settled first and figures weighted by them afterwards. EqualHours or ShareOutHours
 * gives one number per recording, HoursProblem judges that list, and AverageOverDay relies on the
 * judgement having been made. ShareOutHours passes typed numbers through unjudged, so its result
 * needs HoursProblem before it is averaged. No state is kept between calls.
 */
#include "calc/day_average.h"

#include <algorithm>
#include <cmath>

std::vector<double> EqualHours(size_t count) {
  if (count == 0) return {};
  return std::vector<double>(count, kHoursPerDay / static_cast<double>(count));
}

// The result keeps the order and length of typed. With 10 typed and two blanks, 14 hours are left
// and each blank gets 7.
std::vector<double> ShareOutHours(std::span<const std::optional<double>> typed) {
  double typedHours = 0;
  size_t untyped = 0;
  for (const auto& hours : typed) {
    if (hours) {
      typedHours += *hours;
    } else {
      ++untyped;
    }
  }
  // Typed hours above 24 leave 0 for the blanks rather than a negative share.
  const double left = std::max(0.0, kHoursPerDay - typedHours);
  std::vector<double> hours;
  hours.reserve(typed.size());
  for (const auto& one : typed)
    hours.push_back(one ? *one : left / static_cast<double>(std::max<size_t>(untyped, 1)));
  return hours;
}

std::optional<std::string> HoursProblem(std::span<const double> hours, size_t recordings) {
  if (hours.size() != recordings) {
    return "give one number of hours per recording (" + std::to_string(hours.size()) +
           " for " + std::to_string(recordings) +
           "), or none for the day divided equally";
  }
  double total = 0;
  for (const double h : hours) {
    if (!std::isfinite(h) || h < 0 || h > kHoursPerDay)
      return "hours of a recording must lie between 0 and 24";
    total += h;
  }
  if (total <= 0) return "the recordings must stand for some hours of the day";
  // A little room for hours typed with a few decimals, such as 3 × 8.333.
  if (total > kHoursPerDay + 0.01) return "the hours add up to more than the 24 of a day";
  return std::nullopt;
}

DayAverage AverageOverDay(std::span<const RecordingShare> shares) {
  DayAverage day;
  double weightedVideo = 0;
  double weightedAudio = 0;
  for (size_t i = 0; i < shares.size(); ++i) {
    const RecordingShare& share = shares[i];
    // The negated comparison skips NaN as well as 0. The figures pointer is not followed for a
    // skipped share, but must be set for a counted one.
    if (!(share.hours > 0)) {
      day.notCounted.push_back(i);
      continue;
    }
    const media::RecordingFigures& figures = *share.figures;
    ++day.counted;
    day.hours += share.hours;
    weightedVideo += figures.video.averageKbps * share.hours;
    day.peakKbps = std::max(day.peakKbps, figures.video.peakKbps);
    if (figures.audio) {
      day.audioHours += share.hours;
      weightedAudio += figures.audio->averageKbps * share.hours;
    }
  }
  if (day.hours > 0) day.averageKbps = weightedVideo / day.hours;
  // Divided by the video's hours, not by audioHours: 12 hours at 64 kbps and 12 hours without
  // audio give 32.
  if (day.audioHours > 0) day.audioKbps = weightedAudio / day.hours;
  return day;
}
