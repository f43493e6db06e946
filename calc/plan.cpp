/*
 * Copies a plan's three planning inputs into a fresh StorageCapacity and hands it to the
 * configuration set's RecalculateTotals, so each call works from the current inputs.
 */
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
