#pragma once
// The built programs, the fixture plans and the model's own view of a plan.
#include <filesystem>
#include <string>
#include <vector>

#include "calc/camera_configs.h"
#include "calc/storage_capacity.h"
#include "config_file/config_file_commands.h"
#include "tests/cli/program_run.h"

inline const std::string kStorageProgram = OSTREL_STORAGE_PROGRAM;
inline const std::string kWindowProgram = OSTREL_WINDOW_PROGRAM;

// Entrance (the record defaults), Car Park (the second worked example of the daily storage)
// and "Lobby & Café" (H.265, scheduled); 10 TB available, 30 days.
inline std::string SitePlan() { return std::string(OSTREL_CLI_PLANS) + "/site.xml"; }

inline ProgramResult Storage(std::vector<std::string> arguments) {
  return RunProgram({kStorageProgram, std::move(arguments), {}, {}, {}});
}

// The plan as the window's Load reads it.
struct LoadedPlan {
  Plan whole;
  CameraConfigs& configs = whole.configs;
  StorageCapacity planning;  // the inputs with the results calculated
  SitePlanning& site = whole.disks;
  explicit LoadedPlan(const std::string& path) {
    PlanReadResult read = LoadConfiguration(path, Plan{});
    if (!read.Succeeded()) throw std::runtime_error(path);
    whole = std::move(read.Value());
    planning = CapacityPlanningOf(whole);
  }
  const ConfigData& Config(uint32_t slot) const { return configs.Slot(slot); }
};

// A folder of its own for one test, removed afterwards.
class ScratchDirectory {
 public:
  ScratchDirectory() : path_(TemporaryFileName("ostrel_cli")) {
    std::filesystem::create_directories(path_);
  }
  ~ScratchDirectory() { std::filesystem::remove_all(path_); }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  std::string File(const std::string& name) const { return (path_ / name).string(); }
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_))
      names.push_back(entry.path().filename().string());
    return names;
  }

 private:
  std::filesystem::path path_;
};
