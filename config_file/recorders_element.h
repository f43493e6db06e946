#pragma once
// The optional parts of a plan file for site recorders: a configuration's RetentionDays after its
// Measurement, and the Recorders element after Project. Both are written only when set, so
// other plans are written exactly as before.
#include <optional>

#include "calc/plan_validation.h"
#include "calc/recorders.h"
#include "config_file/xml_wrappers.h"

// The RetentionDays leaf of a ConfigData node (null when it has none): none when absent or not a
// whole number, otherwise brought into its range. text, when given, receives the leaf's text as
// the file held it.
std::optional<uint32_t> ReadRetentionDays(const CXmlNodeWrapper& leaf,
                                          std::optional<std::string>* text = nullptr);

// The recorder model under root: none when the element is absent; a leaf that is absent keeps
// the model's default. Values are as the file holds them (a negative count as 0, an unknown
// RAID level as the default), so that those outside their ranges can be listed: bring them into
// range with ClampedRecorderModel before use. written, when given, receives the leaves' texts.
std::optional<RecorderModel> ReadRecorderModel(const CXmlNodeWrapper& root,
                                               WrittenRecorders* written = nullptr);
