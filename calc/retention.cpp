/*
 * Weighs the available storage against what the configurations' retentions require and words the
 * outcome. RetentionFiguresOf sums the requirement and reduces it to one HeldShare; DaysHeld
 * scales a configuration's retention by that share and RetentionHeldText prints it as a
 * percentage. Both take the share as given, so the figures must come from the same configurations
 * and capacity.
 */
#include "calc/retention.h"

#include <cmath>

#include "calc/plan_validation.h"
#include "calc/text_format.h"

double RetentionDaysOf(const ConfigData& config, double expectedDays) {
  return config.RetentionDays ? static_cast<double>(*config.RetentionDays) : expectedDays;
}

bool UsesRetention(const CameraConfigs& configs) {
  bool used = false;
  configs.ForEachInUse([&used](uint32_t, const ConfigData& c) { used = used || c.RetentionDays; });
  return used;
}

RetentionFigures RetentionFiguresOf(const CameraConfigs& configs, const StorageCapacity& capacity) {
  RetentionFigures figures;
  figures.Used = UsesRetention(configs);
  const double expected = capacity.ExpectedRecordDurationDays;
  if (figures.Used) {
    // A configuration with a value to mend gives no figure and is left out, as from the total.
    configs.ForEachInUse([&](uint32_t, const ConfigData& c) {
      if (HasFigure(c)) figures.RequiredTB += c.GetStoragePerDayTB() * RetentionDaysOf(c, expected);
    });
  } else {
    // The total comes from capacity, not from configs, so it must already have been computed for
    // these configurations.
    figures.RequiredTB = expected * capacity.TotalStoragePerDayTB;
  }
  figures.AvailableTB = static_cast<double>(capacity.AvailableStorageSpace);
  // Any unit other than GB is taken as TB; 512 GB becomes 0.5 TB.
  if (capacity.AvailableStorageSpaceUnit == kUnitGB) figures.AvailableTB *= 1.0 / 1024;
  // A requirement of zero, NaN or infinity leaves the share at 0. Otherwise 30 TB against 40 gives
  // 0.75, which makes 67.5 days of a 90-day retention.
  if (figures.RequiredTB > 0 && std::isfinite(figures.RequiredTB))
    figures.HeldShare = figures.AvailableTB / figures.RequiredTB;
  return figures;
}

double DaysHeld(const ConfigData& config, const StorageCapacity& capacity,
                const RetentionFigures& figures) {
  if (!HasFigure(config)) return 0;
  const double days = figures.HeldShare * RetentionDaysOf(config, capacity.ExpectedRecordDurationDays);
  return std::isfinite(days) ? days : 0;
}

std::string RetentionHeldText(const RetentionFigures& figures, bool setIsEmpty,
                              double totalStoragePerDayTB) {
  if (setIsEmpty) return std::string(kNoConfigurationsText);
  if (!(totalStoragePerDayTB > 0)) return std::string(kRecordingNotEnabledText);
  if (!(figures.RequiredTB > 0)) return "(No storage required: every retention needs none.)";
  const double percent = figures.HeldShare * 100;
  // A share of 0.996 reads 99 %, one of 1.125 reads 12 % to spare.
  if (figures.HeldShare < 1)
    return "holds " + FormatFixed(std::floor(percent), 0) + " % of each configuration's retention";
  return "holds every retention, " + FormatFixed(std::floor(percent - 100), 0) + " % to spare";
}

std::string RetentionText(const ConfigData& config, double expectedDays) {
  if (config.RetentionDays) return std::to_string(*config.RetentionDays) + " days";
  return FormatGeneral(expectedDays, 15) + " days (expected duration)";
}

std::string DaysHeldText(double days) { return FormatFixed(days, 3) + " days"; }
