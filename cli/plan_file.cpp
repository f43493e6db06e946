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
  switch (LoadConfiguration(path, plan.configs, plan.planning)) {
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

void ApplyOverrides(const PlanningOverrides& overrides, Plan& plan) {
  StorageCapacity& planning = plan.planning;
  if (overrides.expectedRecordDurationDays)
    planning.ExpectedRecordDurationDays = *overrides.expectedRecordDurationDays;
  if (overrides.availableStorageSpace)
    planning.AvailableStorageSpace = *overrides.availableStorageSpace;
  if (overrides.unit) planning.AvailableStorageSpaceUnit = *overrides.unit;
  plan.configs.RecalculatePlanning(planning);
}
