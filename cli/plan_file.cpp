/*
 * Loads a plan and then writes one run's overrides into it in place. The level goes in before the
 * disks per array, because that number is checked against whichever level the plan then has.
 */
#include "cli/plan_file.h"

// LoadConfiguration keeps the current plan's inputs where the file has none, so the empty Plan
// leaves defaults there; a file without configurations is a failure.
PlanReadResult ReadPlan(const std::string& path) { return LoadConfiguration(path, Plan{}); }

namespace {

std::optional<std::string> DisksPerArrayError(RaidLevel level, uint32_t disks) {
  const DisksPerArrayRange range = DisksPerArrayRangeOf(level);
  // The lower bound is tested first, so the unsigned subtraction cannot wrap. With a range of 4 to
  // 16 in steps of 2, 7 fails: (7 - 4) % 2 is 1.
  if (disks >= range.Minimum && disks <= range.Maximum && (disks - range.Minimum) % range.Step == 0)
    return std::nullopt;
  const std::string given = "--disks-per-array: Value " + std::to_string(disks);
  const std::string levelText(RaidLevelText(level));
  // A level of one size has no range to speak of: its size in words.
  if (range.Minimum == range.Maximum) {
    return given + " not allowed for " + levelText + ", which takes exactly " +
           std::to_string(range.Minimum) + " disks per array";
  }
  return given + " not in range " + std::to_string(range.Minimum) + " to " +
         std::to_string(range.Maximum) + (range.Step == 2 ? " (even numbers)" : "") + " for " +
         levelText;
}

}  // namespace

std::optional<std::string> ApplyOverrides(const PlanningOverrides& overrides, Plan& plan) {
  PlanningInputs& planning = plan.planning;
  if (overrides.expectedRecordDurationDays)
    planning.ExpectedRecordDurationDays = *overrides.expectedRecordDurationDays;
  if (overrides.availableStorageSpace)
    planning.AvailableStorageSpace = *overrides.availableStorageSpace;
  if (overrides.unit) planning.AvailableStorageSpaceUnit = *overrides.unit;

  SitePlanning& disks = DiskInputsOf(plan);
  if (overrides.diskSizeTB) disks.DiskSizeTB = *overrides.diskSizeTB;
  if (overrides.raidLevel) {
    disks.Level = *overrides.raidLevel;
    disks.DisksPerArray = DisksPerArrayRangeOf(disks.Level).Default;
  }
  if (overrides.disksPerArray) {
    // On this return the overrides handled above are already in the plan.
    if (auto error = DisksPerArrayError(disks.Level, *overrides.disksPerArray)) return error;
    disks.DisksPerArray = *overrides.disksPerArray;
  }
  if (overrides.hotSpares) disks.HotSpares = *overrides.hotSpares;
  if (overrides.reservePercent) disks.ReservePercent = *overrides.reservePercent;
  // The other disk overrides get no error of their own: values outside their ranges are adjusted
  // here.
  disks = ClampedSitePlanning(disks);
  return std::nullopt;
}
