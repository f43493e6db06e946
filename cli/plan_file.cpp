#include "cli/plan_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "config_file/config_file_commands.h"
#include "config_file/utf8_path.h"

namespace {

// Why the file cannot even be opened, in the system's words; nothing when it can.
std::optional<std::string> UnopenableReason(const std::string& path) {
  std::error_code error;
  if (std::filesystem::is_directory(PathFromUtf8(path), error)) return std::strerror(EISDIR);
  errno = 0;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return std::strerror(errno != 0 ? errno : ENOENT);
  std::fclose(file);
  return std::nullopt;
}

}  // namespace

std::variant<Plan, PlanError> ReadPlan(const std::string& path) {
  if (auto reason = UnopenableReason(path)) return PlanError{std::move(*reason)};
  Plan plan;
  switch (LoadConfiguration(path, plan.configs, plan.planning, &plan.disks, &plan.project)) {
    case LoadOutcome::Loaded:
      return plan;
    case LoadOutcome::ReadingError:
      return PlanError{"not a configuration file"};
    case LoadOutcome::LoadingError:
      break;
  }
  return PlanError{
      "incomplete configuration file: a configuration or the planning inputs "
      "lack a value"};
}

namespace {

std::optional<std::string> DisksPerArrayError(RaidLevel level, uint32_t disks) {
  const DisksPerArrayRange range = DisksPerArrayRangeOf(level);
  if (disks >= range.Minimum && disks <= range.Maximum && (disks - range.Minimum) % range.Step == 0)
    return std::nullopt;
  const std::string allowed = range.Minimum == range.Maximum
                                  ? std::to_string(range.Minimum)
                                  : std::to_string(range.Minimum) + " to " +
                                        std::to_string(range.Maximum) +
                                        (range.Step == 2 ? " (even numbers)" : "");
  return "--disks-per-array: Value " + std::to_string(disks) + " not in range " + allowed +
         " for " + std::string(RaidLevelText(level));
}

}  // namespace

std::optional<std::string> ApplyOverrides(const PlanningOverrides& overrides, Plan& plan) {
  StorageCapacity& planning = plan.planning;
  if (overrides.expectedRecordDurationDays)
    planning.ExpectedRecordDurationDays = *overrides.expectedRecordDurationDays;
  if (overrides.availableStorageSpace)
    planning.AvailableStorageSpace = *overrides.availableStorageSpace;
  if (overrides.unit) planning.AvailableStorageSpaceUnit = *overrides.unit;
  plan.configs.RecalculatePlanning(planning);

  SitePlanning& disks = plan.disks;
  if (overrides.diskSizeTB) disks.DiskSizeTB = *overrides.diskSizeTB;
  if (overrides.raidLevel) {
    disks.Level = *overrides.raidLevel;
    disks.DisksPerArray = DisksPerArrayRangeOf(disks.Level).Default;
  }
  if (overrides.disksPerArray) {
    if (auto error = DisksPerArrayError(disks.Level, *overrides.disksPerArray)) return error;
    disks.DisksPerArray = *overrides.disksPerArray;
  }
  if (overrides.hotSpares) disks.HotSpares = *overrides.hotSpares;
  if (overrides.reservePercent) disks.ReservePercent = *overrides.reservePercent;
  disks = ClampedSitePlanning(disks);
  return std::nullopt;
}
