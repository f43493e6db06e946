#pragma once
// Measurements' results as JSON that reads back into the same values, every figure exact: how
// the page's media module hands the measuring dialog's model (in the planner's module) what it
// measured.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "media/measure_recording.h"

namespace media {

// [{"figures": {...}} or {"error": {"failure", "reason"}}, ...], in the order given.
std::string ResultsJson(const std::vector<MeasureResult>& results);

// None for a text that is not such a list, or that holds a value out of its type's range.
std::optional<std::vector<MeasureResult>> ResultsOfJson(std::string_view text);

}  // namespace media
