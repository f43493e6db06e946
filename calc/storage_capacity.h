#pragma once
// The capacity-planning inputs and the results derived from them and the configuration set.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view kNoConfigurationsText =
    "(Unable to calculate. No configurations added.)";
inline constexpr std::string_view kRecordingNotEnabledText =
    "(Recording is not enabled for any of the configurations)";

// A figure that a value to mend keeps from being given.
inline constexpr std::string_view kNoFigurePrefix = "no figure: ";
inline constexpr std::string_view kNoConfigurationFiguresText =
    "no figure: every configuration holds a value to mend";

// "no figure: Number of Cameras is -5", of what the figure waits for.
std::string NoFigureText(std::string_view waitingFor);
// " without 1 configuration (Yard)", " without 5 configurations (A, B, C and 2 more)": the
// configurations that totals leave out, the first of them by name; empty for none.
std::string WithoutConfigurationsText(uint32_t count, const std::vector<std::string>& firstNames);
inline constexpr size_t kConfigurationsNamedLeftOut = 3;

inline constexpr std::string_view kUnitGB = "GB";
inline constexpr std::string_view kUnitTB = "TB";

struct StorageCapacity {
  // Inputs, stored in the configuration file under these names.
  double ExpectedRecordDurationDays = 30.0;
  uint32_t AvailableStorageSpace = 1;
  std::string AvailableStorageSpaceUnit{kUnitTB};

  // What keeps the results from their figures: an input that is no number within its range
  // ("Expected Recording Duration is NaN"; empty when it is one), set by CapacityPlanningOf.
  std::string ExpectedRecordDurationProblem;
  std::string AvailableStorageSpaceProblem;

  // Results; the texts stand until the first recalculation.
  double TotalStoragePerDayTB = 0.0;
  std::string StoragePerDayText = "0 TB";
  std::string MaxRecordingDurationText{kNoConfigurationsText};
  std::string StorageRequiredText{kNoConfigurationsText};
  // The configurations in use that give no figure, left out of the total and the results.
  uint32_t ConfigurationsLeftOut = 0;
  std::string LeftOutText;                   // WithoutConfigurationsText of them
  bool NoConfigurationGivesFigures = false;  // some are in use and all are left out
  // An addition: how much of each configuration's retention the available storage holds;
  // empty while no configuration has a retention of its own.
  std::string RetentionHeldText;

  bool operator==(const StorageCapacity&) const = default;
};

// The available-storage field: a leading integer, clamped to 32 bits and kept as unsigned
// (so "-1" is 4294967295); 0 for an empty text or one without digits.
uint32_t ReadAvailableStorageSpace(std::string_view text);

// The expected-duration field: the longest leading decimal number, 0.0 when there is none.
double ReadExpectedRecordDurationDays(std::string_view text);
