#pragma once
// The range of every numeric input of the window (the editor's numbers, the planning inputs and
// the disk inputs), the tip that names it, and what a text typed into the input makes of it.
// A plan validator reads the same constants, so the file and the window agree on the limits.
#include <cstdint>
#include <string>
#include <string_view>

#include "calc/editor_rules.h"
#include "calc/site_planning.h"

inline constexpr int kAnyDecimals = -1;

struct NumberRange {
  std::string_view name;  // as the tip names the input: "Reserve"
  double minimum = 0;
  double maximum = 0;
  int decimals = 0;               // digits after the decimal point, or kAnyDecimals
  uint32_t step = 1;              // whole numbers only: minimum, minimum + step, ...
  std::string_view unit = {};     // "%", "TB", "days"; empty for a count
  std::string_view context = {};  // what the range depends on: "RAID 10"
  double arrowStep = 0;           // what Up and Down add or take; 0: step

  bool Holds(double value) const;
};

// What one press of Up or Down adds to the input or takes from it.
double ArrowStep(const NumberRange& range);

// The available-storage text is read as a signed 32-bit number: larger ones would be clamped.
inline constexpr uint32_t kMaxAvailableStorageSpace = 2147483647;
// About 270 years: more is a typing error, not a plan.
inline constexpr double kMaxExpectedRecordDurationDays = 100000;

inline constexpr NumberRange kExpectedRecordDurationRange{
    "Expected Recording Duration", 0, kMaxExpectedRecordDurationDays, kAnyDecimals, 1, "days"};
// Typed with one decimal; Up and Down step by half a terabyte.
inline constexpr NumberRange kDiskSizeRange{
    "Disk Size", SitePlanning::kMinDiskSizeTB, SitePlanning::kMaxDiskSizeTB, 1, 1, "TB", {}, 0.5};
inline constexpr NumberRange kHotSparesRange{"Hot Spares", 0, SitePlanning::kMaxHotSpares};
inline constexpr NumberRange kReserveRange{"Reserve", 0, SitePlanning::kMaxReservePercent,
                                           0,         1, "%"};
// The hours of a day a measured recording stands for.
inline constexpr NumberRange kRecordingHoursRange{"Hours per Day", 0, 24, 2, 1, "h"};
// The frame rate given for raw streams without timing information; 0: none given.
inline constexpr NumberRange kRawFrameRateRange{"Frame rate of raw streams", 0, 1000, 3, 1, "fps"};

// A configuration's own retention.
inline constexpr NumberRange kRetentionRange{"Retention", 1, 100000, 0, 1, "days"};
// The recorder model.
inline constexpr NumberRange kRecorderMaxCamerasRange{"Recorder Maximum Cameras", 1, 100000};
inline constexpr NumberRange kRecorderMaxIncomingRange{
    "Recorder Maximum Incoming", 1, 100000, 1, 1, "Mbit/s", {}, 10};
inline constexpr NumberRange kRecorderDriveBaysRange{"Recorder Drive Bays", 1, 1024};
inline constexpr NumberRange kSpareRecordersRange{"Spare Recorders", 0, 1000};
inline constexpr NumberRange kLiveStreamsRange{"Live Streams", 0, 100000};
inline constexpr NumberRange kPlaybackStreamsRange{"Playback Streams", 0, 100000};

// 0 to the editor's largest value of the input.
NumberRange EditorInputRange(NumericInput input);
// In the unit selected beside the input: "GB", else "TB" (as the calculation reads it).
NumberRange AvailableStorageSpaceRange(std::string_view unit);
// The level's disks per array.
NumberRange DisksPerArrayInputRange(RaidLevel level);

// The values alone: "0 to 50 %", "0.5 to 100 TB, one decimal", "4 to 32, in steps of 2", "2".
std::string RangeText(const NumberRange& range);

// "Reserve: 0 to 50 %", "Disk Size: 0.5 to 100 TB, one decimal",
// "Disks per Array for RAID 10: 4 to 32, in steps of 2", "Disks per Array for RAID 1: 2".
std::string RangeTip(const NumberRange& range);

// A RAID level changed the disks per array: the level's range and both counts.
std::string DisksPerArrayChangedTip(RaidLevel level, uint32_t before, uint32_t after);

// What the digits typed so far make of an input: a value it holds, the start of one (a number
// below the minimum or between the steps that more digits can still make right), or neither.
enum class TypedNumber { Fits, Incomplete, Refused };

// text: digits with at most one "." (anything else is refused); empty is Incomplete.
TypedNumber CheckTypedNumber(const NumberRange& range, std::string_view text);
