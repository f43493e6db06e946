/*
 * Turns measured recordings into editor settings, with notes for whatever had to be approximated
 * or left alone. SettingsFromMeasurement first rules out input it must refuse, then picks the
 * recording with the most hours as the source of resolution, frame rate and codec, while the
 * bit-rate comes from the average passed in. The Set functions each fill their part of one shared
 * result and append notes, so the order of the calls is the order of the notes. BitRateFromAverage
 * is used both to set the bit-rate and to test later whether it still matches the measurement, so
 * both sides round alike.
 */
#include "calc/measured_settings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "calc/config_data.h"
#include "calc/editor_rules.h"
#include "calc/text_format.h"
#include "calc/vocabularies.h"

namespace {

std::string SizeText(uint32_t width, uint32_t height) {
  return std::to_string(width) + " x " + std::to_string(height);
}

// Several list entries may have the same size. The current text wins if it is one of them, so that
// applying a measurement does not switch to another name for the same picture; otherwise the first
// match is taken, or null if there is none.
const ResolutionChoice* ExactResolution(uint32_t width, uint32_t height,
                                        std::string_view current) {
  const ResolutionChoice* first = nullptr;
  for (const ResolutionChoice& choice : kResolutions) {
    if (choice.width != width || choice.height != height) continue;
    if (choice.text == current) return &choice;
    if (first == nullptr) first = &choice;
  }
  return first;
}

const ResolutionChoice& NearestByPixels(uint32_t width, uint32_t height) {
  // Widened to 64 bits before multiplying, since a product of two 32-bit sizes can exceed 32 bits.
  const int64_t pixels = int64_t{width} * height;
  const ResolutionChoice* nearest = &kResolutions.front();
  int64_t nearestDistance = INT64_MAX;
  for (const ResolutionChoice& choice : kResolutions) {
    const int64_t distance = std::llabs(int64_t{choice.width} * choice.height - pixels);
    // The strict comparison keeps the earlier entry of the list on a tie. Only the pixel count
    // matters, not the shape: 1000 x 500 and 500 x 1000 are equally near.
    if (distance < nearestDistance) {
      nearest = &choice;
      nearestDistance = distance;
    }
  }
  return *nearest;
}

void SetResolution(const MeasuredVideo& main, std::string_view current, MeasuredSettings& out) {
  if (main.width == 0 || main.height == 0) {
    out.notes.push_back("The recording does not give its picture size; the resolution stays as it is.");
    return;
  }
  if (const ResolutionChoice* exact = ExactResolution(main.width, main.height, current)) {
    out.resolution = std::string(exact->text);
    return;
  }
  const ResolutionChoice& nearest = NearestByPixels(main.width, main.height);
  out.resolution = std::string(nearest.text);
  out.notes.push_back(SizeText(main.width, main.height) +
                      " is not in the list of resolutions; the nearest by pixel count is " +
                      std::string(nearest.text) + ".");
}

// Rounds, then clamps to 1 to largest before the cast, because converting a double that does not
// fit the integer is undefined. 0.3 gives 1, and 70000 with a limit of 65000 gives 65000. NaN
// would pass through the clamp, so callers must exclude it first.
uint32_t WithinLimit(double value, uint32_t largest) {
  return static_cast<uint32_t>(std::clamp(std::round(value), 1.0, static_cast<double>(largest)));
}

void SetFrameRate(const MeasuredVideo& main, MeasuredSettings& out) {
  if (!std::isfinite(main.frameRate) || main.frameRate <= 0) {
    out.notes.push_back("The recording does not give its frame rate; the frame-rate stays as it is.");
    return;
  }
  const uint32_t largest = LimitOf(NumericInput::FrameRate).largest;
  out.frameRate = WithinLimit(main.frameRate, largest);
  // The half leaves out values that merely round down to the limit: with a limit of 1000, 1000.4
  // is set to 1000 without a note, while 1000.6 gets one.
  if (main.frameRate > largest + 0.5) {
    out.notes.push_back("The frame rate of " + FormatFixed(main.frameRate, 2) +
                        " fps is above the largest the editor takes; it is set to " +
                        std::to_string(largest) + ".");
  }
}

void SetBitRate(double averageKbps, MeasuredSettings& out) {
  const uint32_t largest = LimitOf(NumericInput::VideoBitRate).largest;
  out.bitRateKbps = BitRateFromAverage(averageKbps);
  if (averageKbps > largest + 0.5) {
    out.notes.push_back("The average of " + FormatFixed(averageKbps, 0) +
                        " kbps is above the largest bit-rate the editor takes; it is set to " +
                        std::to_string(largest) + " kbps.");
  }
}

// Where the other recordings differ from the one whose figures are taken.
void NoteDifferences(std::span<const MeasuredVideo> recordings, const MeasuredVideo& main,
                     MeasuredSettings& out) {
  bool size = false, rate = false, codec = false;
  for (const MeasuredVideo& other : recordings) {
    size = size || other.width != main.width || other.height != main.height;
    // Rates are compared as whole numbers, as they would be set, so 29.97 and 30 do not count as
    // different.
    rate = rate || std::round(other.frameRate) != std::round(main.frameRate);
    codec = codec || other.codec != main.codec;
  }
  std::string what;
  for (const auto& [differs, name] : {std::pair{size, "picture size"},
                                      std::pair{rate, "frame rate"}, std::pair{codec, "codec"}}) {
    if (!differs) continue;
    if (!what.empty()) what += ", ";
    what += name;
  }
  if (what.empty()) return;
  std::vector<std::string> tied;
  for (const MeasuredVideo& other : recordings) {
    // The main recording has the most hours, so an equal number marks a tie for first place. The
    // main one is in the list itself, and a single name therefore means no tie.
    if (other.hours == main.hours) tied.push_back(other.name);
  }
  if (tied.size() == 1) {
    out.notes.push_back("The recordings differ in " + what + "; these are taken from " + main.name +
                        ", which stands for the most hours.");
    return;
  }
  std::string names;
  for (size_t i = 0; i < tied.size(); ++i) {
    if (i > 0) names += i + 1 == tied.size() ? " and " : ", ";
    names += tied[i];
  }
  out.notes.push_back("The recordings differ in " + what + "; " + names +
                      " stand for the same hours, the most, and these are taken from " + main.name +
                      ", the first of them.");
}

}  // namespace

// Compares whole numbers, so an average of 2048.4 still holds for a bit-rate of 2048 but not for
// 2049. An automatic bit-rate never counts as measured.
bool MeasurementStillHolds(double measuredAverageKbps, bool autoBitRate, uint32_t bitRateKbps) {
  return !autoBitRate && bitRateKbps == BitRateFromAverage(measuredAverageKbps);
}

// Clears the stored measurement once the record's bit-rate is automatic or no longer the one the
// measurement gives; the bit-rate itself is left as it is.
void DropStaleMeasurement(ConfigData& record) {
  if (!MeasurementStillHolds(record.Measurement.AppliedKbps(), record.AutoCalBitRate,
                             record.VideoBitRate))
    record.Measurement = {};
}

uint32_t BitRateFromAverage(double averageKbps) {
  // NaN must not reach the clamp. Infinity also gives 1 here, not the largest value.
  if (!std::isfinite(averageKbps)) return 1;
  return WithinLimit(averageKbps, LimitOf(NumericInput::VideoBitRate).largest);
}

MeasuredSettings SettingsFromMeasurement(std::span<const MeasuredVideo> recordings,
                                         double averageKbps, std::string_view currentResolution) {
  MeasuredSettings out;
  if (recordings.empty()) {
    out.refusal = "No recording has been measured.";
    return out;
  }
  // Every recording is checked, not just the one whose codec is used, because all of them feed the
  // average. A refusal returns before any setting is filled in.
  for (const MeasuredVideo& recording : recordings) {
    if (recording.codec != kEncodingH264 && recording.codec != kEncodingH265) {
      out.refusal = recording.name + " is encoded in " + recording.codec +
                    "; a configuration is encoded in H.264 or H.265 only.";
      return out;
    }
  }
  if (!std::isfinite(averageKbps) || averageKbps < 0) {
    out.refusal = "The recordings give no average bit-rate.";
    return out;
  }
  // The list is known not to be empty here, so the result can be dereferenced. Among equal hours
  // max_element returns the first, which the wording in NoteDifferences relies on.
  const MeasuredVideo& main = *std::max_element(
      recordings.begin(), recordings.end(),
      [](const MeasuredVideo& a, const MeasuredVideo& b) { return a.hours < b.hours; });
  SetResolution(main, currentResolution, out);
  SetFrameRate(main, out);
  out.encoding = main.codec;
  SetBitRate(averageKbps, out);
  NoteDifferences(recordings, main, out);
  return out;
}
