#pragma once
// The optional Measurement element of a configuration, after its VideoAnalyticsMetaData: where
// the bit-rate came from when it was measured from recordings. Written only for a
// configuration that has one, so other plans are written exactly as before.
#include <string>
#include <vector>

#include <optional>

#include "calc/bitrate_measurement.h"
#include "calc/plan_validation.h"
#include "config_file/xml_wrappers.h"

// One line of the element: a group tag alone, or a leaf with its content ready for the file.
struct MeasurementLine {
  std::string nameOrTag;
  std::string content;
  bool leaf = false;
};
std::vector<MeasurementLine> MeasurementLines(const BitRateMeasurement& measurement);

// The Measurement element of a ConfigData node (null when it has none). Empty when it is absent
// or breaks any rule (a number
// that is not one or lies outside its limits, a text too long or over lines, a folder in a file
// name, too many recordings): an untrusted file may leave the bit-rate unexplained but cannot
// make the plan claim figures that no recording gave. leftOut, when given, receives why an
// element was left out (the first rule broken, with the value as written), else nothing.
BitRateMeasurement ReadMeasurement(const CXmlNodeWrapper& element,
                                   std::optional<PlanValueProblem>* leftOut = nullptr);
