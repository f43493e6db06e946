#pragma once
// A plan read from its file the way the window's Load reads it, and the overrides of one run.
#include <optional>
#include <string>
#include <variant>

#include "calc/camera_configs.h"
#include "calc/project_details.h"
#include "calc/site_planning.h"
#include "calc/storage_capacity.h"

struct Plan {
  CameraConfigs configs;
  StorageCapacity planning;  // totals and planning results already calculated
  SitePlanning disks;        // the plan's disk inputs
  ProjectDetails project;    // empty when the plan has none
};

// The reason a file cannot be used: the system's ("No such file or directory") or ours ("not a
// configuration file").
struct PlanError {
  std::string reason;
};

std::variant<Plan, PlanError> ReadPlan(const std::string& path);

struct PlanningOverrides {
  std::optional<double> expectedRecordDurationDays;
  std::optional<uint32_t> availableStorageSpace;
  std::optional<std::string> unit;  // "GB" or "TB"
  std::optional<double> diskSizeTB;
  std::optional<RaidLevel> raidLevel;
  std::optional<uint32_t> disksPerArray;
  std::optional<uint32_t> hotSpares;
  std::optional<uint32_t> reservePercent;
};

// The overrides in place of the plan's inputs, with the planning results recalculated. A new
// RAID level without a number of disks per array takes the level's default. Returns what is
// wrong when the disks per array do not suit the level (the message of a usage error).
std::optional<std::string> ApplyOverrides(const PlanningOverrides& overrides, Plan& plan);
