#pragma once
// A configuration's measurement record in JSON, every figure exact, so that the record the page
// carries through the editor is the one a plan file keeps, byte for byte.
#include <nlohmann/json.hpp>
#include <optional>

#include "calc/bitrate_measurement.h"

nlohmann::json MeasurementJson(const BitRateMeasurement& measurement);
// None for an object that is not such a record or whose figures a plan would not keep.
std::optional<BitRateMeasurement> MeasurementOfJson(const nlohmann::json& object);
