/*
 * Builds readable sentences from a measurement's byte counts and times. DurationText formats the
 * times for the other three functions, which return an empty string when there is nothing to
 * report, so a caller can test for that. Numbers are rounded for display only after the
 * comparisons have been made on the exact values.
 */
#include "calc/measure_texts.h"

#include <cmath>

#include "calc/text_format.h"

namespace {

std::string TwoDigits(long long value) { return (value < 10 ? "0" : "") + std::to_string(value); }

constexpr double kBytesPerMB = 1024.0 * 1024.0;

std::string Megabytes(uint64_t bytes) {
  return FormatFixed(static_cast<double>(bytes) / kBytesPerMB, 1);
}

std::string Percent(double part, double whole) {
  // A whole of 0 reads as 100 %, which also avoids dividing by zero.
  return FormatFixed(whole > 0 ? part / whole * 100 : 100, 1) + " %";
}

}  // namespace

std::string DurationText(double seconds) {
  if (!std::isfinite(seconds) || seconds < 0) return "unknown";
  // Compared after rounding to tenths, so 59.97 goes on to become "1 min 00 s" instead of printing
  // as "60.0 s".
  if (std::round(seconds * 10) < 600) return FormatFixed(seconds, 1) + " s";
  // Rounding comes before the split so that it carries: 3599.6 becomes 3600 and reads "1 h 00 min
  // 00 s", with no 60 left in the seconds.
  const auto whole = static_cast<long long>(std::llround(seconds));
  const long long hours = whole / 3600;
  const long long minutes = whole / 60 % 60;
  const std::string rest = TwoDigits(whole % 60) + " s";
  if (hours == 0) return std::to_string(minutes) + " min " + rest;
  return std::to_string(hours) + " h " + TwoDigits(minutes) + " min " + rest;
}

std::string CoverageText(uint64_t fileBytes, uint64_t coveredBytes, double seconds,
                         double coveredSeconds) {
  // Both bytes and time must be covered for silence. With fileBytes 0 the first test is always
  // true, so time alone decides.
  if (coveredBytes >= fileBytes && coveredSeconds >= seconds) return {};
  // A camera's stream has no file: only its time is told.
  if (fileBytes == 0) {
    return DurationText(coveredSeconds) + " of its " + DurationText(seconds) + " (" +
           Percent(coveredSeconds, seconds) + "); the camera sent no frames in the rest";
  }
  const auto file = static_cast<double>(fileBytes);
  const auto covered = static_cast<double>(coveredBytes);
  return FormatFixed(covered / kBytesPerMB, 1) + " of the file's " +
         FormatFixed(file / kBytesPerMB, 1) + " MB (" + Percent(covered, file) + ") and " +
         DurationText(coveredSeconds) + " of its " + DurationText(seconds) + " (" +
         Percent(coveredSeconds, seconds) + "); the rest holds no packets";
}

std::string JoinsText(const std::vector<double>& jumpsAtSeconds) {
  if (jumpsAtSeconds.empty()) return {};
  std::string at;
  for (size_t i = 0; i < jumpsAtSeconds.size(); ++i) {
    // The last of several jumps is joined by "and", the earlier ones by commas: "10.0 s, 20.0 s
    // and 30.0 s".
    if (i > 0) at += i + 1 == jumpsAtSeconds.size() ? " and " : ", ";
    at += DurationText(jumpsAtSeconds[i]);
  }
  // Each jump separates two parts, so two jumps mean three parts.
  return std::to_string(jumpsAtSeconds.size() + 1) + " parts joined: times jump at " + at;
}

std::string CutText(uint64_t fileBytes, uint64_t describedBytes, double seconds,
                    double describedSeconds) {
  if (describedBytes <= fileBytes) return {};
  std::string text = "the file ends at " + Megabytes(fileBytes) + " MB of the " +
                     Megabytes(describedBytes) + " MB its index describes";
  // Without a described duration the sentence stops after the sizes.
  if (describedSeconds > 0)
    text += ": " + DurationText(seconds) + " of " + DurationText(describedSeconds) + " measured";
  return text;
}
