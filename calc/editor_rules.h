#pragma once
// The configuration editor's input rules, kept apart from any widget: which numbers each
// numeric input accepts, which inputs a recording mode or switch enables, and the texts the
// editor shows for the reference bit-rate limits.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "calc/bitrate_estimate.h"
#include "calc/config_data.h"

enum class NumericInput {
  NumberOfCamera,
  FrameRate,
  VideoBitRate,
  HoursPerDay,
  PreAlarmDuration,
  PostAlarmDuration,
  AlarmsPerHours,
  SaveImageForPercentAlarms,
  MetaDataRecordFrameRate,
  ObjExistancePercent,
  AvgNumOfObjects,
  MotionRecordFrameRate,
};

struct NumericInputLimit {
  NumericInput input;
  uint32_t ConfigData::*field;
  uint32_t largest;  // inclusive; 0 is always accepted
  bool reestimates;  // a change re-runs the reference bit-rate estimate while it is automatic
};

// One row per NumericInput, in the order of the enumeration.
inline constexpr std::array<NumericInputLimit, 12> kNumericInputLimits = {{
    {NumericInput::NumberOfCamera, &ConfigData::NumberOfCamera, 65000, true},
    {NumericInput::FrameRate, &ConfigData::FrameRate, 1000, true},
    {NumericInput::VideoBitRate, &ConfigData::VideoBitRate, 65000, false},
    {NumericInput::HoursPerDay, &ConfigData::HoursPerDay, 24, true},
    {NumericInput::PreAlarmDuration, &ConfigData::PreAlarmDuration, 65000, true},
    {NumericInput::PostAlarmDuration, &ConfigData::PostAlarmDuration, 65000, true},
    {NumericInput::AlarmsPerHours, &ConfigData::AlarmsPerHours, 65000, true},
    {NumericInput::SaveImageForPercentAlarms, &ConfigData::SaveImageForPercentAlarms, 100, true},
    {NumericInput::MetaDataRecordFrameRate, &ConfigData::MetaDataRecordFrameRate, 1000, true},
    {NumericInput::ObjExistancePercent, &ConfigData::ObjExistancePercent, 100, true},
    {NumericInput::AvgNumOfObjects, &ConfigData::AvgNumOfObjects, 65000, true},
    {NumericInput::MotionRecordFrameRate, &ConfigData::MotionRecordFrameRate, 65000, true},
}};

constexpr bool RowsFollowEnumeration() {
  for (size_t i = 0; i < kNumericInputLimits.size(); ++i) {
    if (static_cast<size_t>(kNumericInputLimits[i].input) != i) return false;
  }
  return true;
}
static_assert(RowsFollowEnumeration(), "LimitOf indexes the table by the enumeration");

constexpr const NumericInputLimit& LimitOf(NumericInput input) {
  return kNumericInputLimits[static_cast<size_t>(input)];
}

// What a numeric input makes of the text it now holds.
struct NumericText {
  enum class Kind { Empty, Accepted, Refused };
  Kind kind = Kind::Empty;
  uint32_t value = 0;  // the accepted number
};

// The leading decimal integer of the text, taken as unsigned 32-bit (so a sign that only
// pasting can bring in makes a huge number), accepted up to the input's largest value.
NumericText ReadNumericText(std::string_view text, uint32_t largest);

struct ModeInputsEnabled {
  bool hoursPerDay = false;
  bool preAlarm = false;
  bool postAlarm = false;
  bool operator==(const ModeInputsEnabled&) const = default;
};

// Empty for a text outside the five recording modes: the inputs then stay as they are.
std::optional<ModeInputsEnabled> ModeInputsFor(std::string_view recordingMode);

struct MetaDataInputsEnabled {
  bool objects = false;       // frame rate, object existence and object count
  bool motionSwitch = false;  // the motion history list
  bool motion = false;        // motion frame rate and grid size
  bool operator==(const MetaDataInputsEnabled&) const = default;
};

MetaDataInputsEnabled MetaDataInputsFor(std::string_view metaDataEnabled,
                                        std::string_view motionEnabled);

// Only the exact text "Yes" switches an input on.
bool IsSwitchOn(std::string_view value);

// "Minimum bitrate limit", "Maximum bitrate limit" or empty.
std::string_view BitRateLimitText(BitRateLimitStatus status);
