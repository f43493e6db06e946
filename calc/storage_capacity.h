#pragma once
// The capacity-planning inputs and the results derived from them and the configuration set.
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr std::string_view kNoConfigurationsText =
    "(Unable to calculate. No configurations added.)";
inline constexpr std::string_view kRecordingNotEnabledText =
    "(Recording is not enabled for any of the configurations)";

inline constexpr std::string_view kUnitGB = "GB";
inline constexpr std::string_view kUnitTB = "TB";

struct StorageCapacity {
  // Inputs, stored in the configuration file under these names.
  double ExpectedRecordDurationDays = 30.0;
  uint32_t AvailableStorageSpace = 1;
  std::string AvailableStorageSpaceUnit{kUnitTB};

  // Results; the texts stand until the first recalculation.
  double TotalStoragePerDayTB = 0.0;
  std::string StoragePerDayText = "0 TB";
  std::string MaxRecordingDurationText{kNoConfigurationsText};
  std::string StorageRequiredText{kNoConfigurationsText};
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
