#pragma once
// A plan: the configuration set with the inputs that go with it. This is what a configuration
// file holds and what the window, the report and the command line work on; the planning results
// are derived from it, never stored in it.
#include <cstdint>
#include <optional>
#include <string>

#include "calc/camera_configs.h"
#include "calc/project_details.h"
#include "calc/recorders.h"
#include "calc/site_planning.h"
#include "calc/storage_capacity.h"

// The capacity-planning inputs, stored in the configuration file under these names.
struct PlanningInputs {
  uint32_t AvailableStorageSpace = 1;
  double ExpectedRecordDurationDays = 30.0;
  std::string AvailableStorageSpaceUnit{kUnitTB};
  // A file's text for an input that holds no number of it ("NaN", "-5" storage, "12abc"), as
  // written: shown and saved so, the input holding 0 and its result no figure until it is typed.
  std::optional<std::string> ExpectedRecordDurationAsWritten{};
  std::optional<std::string> AvailableStorageSpaceAsWritten{};
  bool operator==(const PlanningInputs&) const = default;
};

struct Plan {
  CameraConfigs configs;
  PlanningInputs planning;
  SitePlanning disks;      // the disk inputs
  ProjectDetails project;  // empty when the plan has none
  std::optional<RecorderModel> recorders{};  // none: the plan's storage is one pool
};

// The inputs as their fields show them and the file writes them: as written where a file held
// no number, else the value ("30", "1").
std::string ExpectedDurationShown(const PlanningInputs& inputs);
std::string AvailableStorageShown(const PlanningInputs& inputs);

// The inputs into the capacity's, with what keeps their results from a figure.
void TakePlanningInputs(StorageCapacity& capacity, const PlanningInputs& inputs);
// The planning inputs with the totals and the planning results of the set calculated.
StorageCapacity CapacityPlanningOf(const CameraConfigs& configs, const PlanningInputs& inputs);
StorageCapacity CapacityPlanningOf(const Plan& plan);

// The disk inputs the plan's storage is planned with: the recorder model's while the plan has
// one (the disks of each recorder), else the plan's own (SitePlanning), which are kept for when
// the model is removed.
const SitePlanning& DiskInputsOf(const Plan& plan);
SitePlanning& DiskInputsOf(Plan& plan);
