#pragma once
// A measurement of recordings and cameras as JSON, as `ostrel-storage measure --format json`
// writes it and the page gives it: each input's figures or its reason, and their average over
// the day.
#include <optional>
#include <string>
#include <vector>

#include "calc/day_average.h"
#include "media/measure_recording.h"

namespace media {

// One input of a measurement, named as every output names it (a camera by its address without
// its user and password).
struct MeasuredInput {
  std::string name;
  double hours = 0;
  MeasureResult result;
  bool camera = false;
  double seconds = 0;                      // a camera's: how long it was read
  std::optional<MeasureError> endedEarly;  // a camera's: why it stopped before its time
};

// The inputs' average over the day; none unless every input was measured, as an average that
// leaves one out would not stand for the day.
std::optional<DayAverage> DayAverageOf(const std::vector<MeasuredInput>& inputs);

// {"recordings": [...], "failures": [...], "dayAverage": {...} or null}, indented by two
// spaces; a name that is not UTF-8 gets U+FFFD rather than failing.
std::string MeasurementJson(const std::vector<MeasuredInput>& inputs);

}  // namespace media
