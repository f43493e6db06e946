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
  bool operator==(const PlanningInputs&) const = default;
};

struct Plan {
  CameraConfigs configs;
  PlanningInputs planning;
  SitePlanning disks;      // the disk inputs
  ProjectDetails project;  // empty when the plan has none
  std::optional<RecorderModel> recorders{};  // none: the plan's storage is one pool
};

// The planning inputs with the totals and the planning results of the set calculated.
StorageCapacity CapacityPlanningOf(const CameraConfigs& configs, const PlanningInputs& inputs);
StorageCapacity CapacityPlanningOf(const Plan& plan);

// The disk inputs the plan's storage is planned with: the recorder model's while the plan has
// one (the disks of each recorder), else the plan's own (SitePlanning), which are kept for when
// the model is removed.
const SitePlanning& DiskInputsOf(const Plan& plan);
SitePlanning& DiskInputsOf(Plan& plan);
