#include "calc/plan.h"

StorageCapacity CapacityPlanningOf(const CameraConfigs& configs, const PlanningInputs& inputs) {
  StorageCapacity capacity;
  capacity.ExpectedRecordDurationDays = inputs.ExpectedRecordDurationDays;
  capacity.AvailableStorageSpace = inputs.AvailableStorageSpace;
  capacity.AvailableStorageSpaceUnit = inputs.AvailableStorageSpaceUnit;
  configs.RecalculateTotals(capacity);
  return capacity;
}

StorageCapacity CapacityPlanningOf(const Plan& plan) {
  return CapacityPlanningOf(plan.configs, plan.planning);
}

const SitePlanning& DiskInputsOf(const Plan& plan) {
  return plan.recorders ? plan.recorders->Disks : plan.disks;
}

SitePlanning& DiskInputsOf(Plan& plan) {
  return plan.recorders ? plan.recorders->Disks : plan.disks;
}
