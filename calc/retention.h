#pragma once
// Retention per configuration: a configuration keeps its recordings for days of its own or, with
// none, for the plan's Expected Recording Duration. The storage required is then the sum of each
// configuration's storage per day times its retention, and available storage S against required
// storage R holds S / R of every retention alike.
//
// While no configuration has a retention of its own every figure is the one of a single
// retention: the required storage is computed as expected days times the total per day, and the
// days held are the Maximum Recording Duration.
#include <cstdint>
#include <string>
#include <string_view>

#include "calc/camera_configs.h"
#include "calc/config_data.h"
#include "calc/storage_capacity.h"

inline constexpr uint32_t kMinRetentionDays = 1;
inline constexpr uint32_t kMaxRetentionDays = 100000;  // as the Expected Recording Duration

// The configuration's own retention, else expectedDays.
double RetentionDaysOf(const ConfigData& config, double expectedDays);

// Some configuration in use has a retention of its own.
bool UsesRetention(const CameraConfigs& configs);

// The plan's storage against its retentions.
struct RetentionFigures {
  bool Used = false;        // UsesRetention
  double RequiredTB = 0;    // binary TB: the sum of per day times retention
  double AvailableTB = 0;   // binary TB: the available storage in its unit
  double HeldShare = 0;     // AvailableTB / RequiredTB; 0 when nothing is required
};
RetentionFigures RetentionFiguresOf(const CameraConfigs& configs, const StorageCapacity& capacity);

// The days of the configuration's recordings that the available storage holds: the share held
// times its retention; 0 when nothing is required.
double DaysHeld(const ConfigData& config, const StorageCapacity& capacity,
                const RetentionFigures& figures);

// "holds 87 % of each configuration's retention", "holds every retention, 12 % to spare", or why
// there is no share, worded as the planning results are. The percentages are cut, not rounded, so
// that a retention not quite held never reads as 100 %.
std::string RetentionHeldText(const RetentionFigures& figures, bool setIsEmpty,
                              double totalStoragePerDayTB);

// "90 days", "30 days (expected duration)" for a configuration without its own.
std::string RetentionText(const ConfigData& config, double expectedDays);
// "78.300 days".
std::string DaysHeldText(double days);
