#pragma once
// A plan read from its file the way the window's Load reads it, and the overrides of one run.
#include <optional>
#include <string>

#include "calc/plan.h"
#include "config_file/config_file_commands.h"

// The plan of a file as the window's Load reads it into a fresh window, or why there is none.
PlanReadResult ReadPlan(const std::string& path);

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

// The overrides in place of the plan's inputs. A new
// RAID level without a number of disks per array takes the level's default. Returns what is
// wrong when the disks per array do not suit the level (the message of a usage error).
std::optional<std::string> ApplyOverrides(const PlanningOverrides& overrides, Plan& plan);
