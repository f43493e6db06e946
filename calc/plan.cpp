/*
 * Puts a plan's inputs into a StorageCapacity, has the configuration set work out its totals
 * there, and chooses which disk inputs apply. The inputs and their problem texts go in first, and
 * RecalculateTotals is called on the capacity that already holds them.
 */
#include "calc/plan.h"

#include "calc/input_ranges.h"
#include "calc/plan_validation.h"
#include "calc/text_format.h"

std::string ExpectedDurationShown(const PlanningInputs& inputs) {
  if (inputs.ExpectedRecordDurationAsWritten) return *inputs.ExpectedRecordDurationAsWritten;
  return FormatGeneral(inputs.ExpectedRecordDurationDays, 15);
}

std::string AvailableStorageShown(const PlanningInputs& inputs) {
  if (inputs.AvailableStorageSpaceAsWritten) return *inputs.AvailableStorageSpaceAsWritten;
  return std::to_string(inputs.AvailableStorageSpace);
}

void TakePlanningInputs(StorageCapacity& capacity, const PlanningInputs& inputs) {
  capacity.ExpectedRecordDurationDays = inputs.ExpectedRecordDurationDays;
  capacity.AvailableStorageSpace = inputs.AvailableStorageSpace;
  capacity.AvailableStorageSpaceUnit = inputs.AvailableStorageSpaceUnit;
  // Cleared first because the loop writes only for an input with a problem; a capacity used again
  // would otherwise keep an old text.
  capacity.ExpectedRecordDurationProblem.clear();
  capacity.AvailableStorageSpaceProblem.clear();
  // An input yields at most one problem, so no text overwrites another.
  for (const PlanValueProblem& problem : PlanningInputProblems(inputs)) {
    std::string& waiting = problem.field == kExpectedRecordDurationRange.name
                               ? capacity.ExpectedRecordDurationProblem
                               : capacity.AvailableStorageSpaceProblem;
    waiting = problem.Short();
  }
}

StorageCapacity CapacityPlanningOf(const CameraConfigs& configs, const PlanningInputs& inputs) {
  StorageCapacity capacity;
  TakePlanningInputs(capacity, inputs);
  configs.RecalculateTotals(capacity);
  return capacity;
}

StorageCapacity CapacityPlanningOf(const Plan& plan) {
  return CapacityPlanningOf(plan.configs, plan.planning);
}

const SitePlanning& DiskInputsOf(const Plan& plan) {
  return plan.recorders ? plan.recorders->Disks : plan.disks;
}

// The reference points into the plan: one to the recorder model's disks dangles once the model is
// removed.
SitePlanning& DiskInputsOf(Plan& plan) {
  return plan.recorders ? plan.recorders->Disks : plan.disks;
}
