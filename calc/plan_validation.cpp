#include "calc/plan_validation.h"

#include <algorithm>

#include "calc/editor_rules.h"
#include "calc/input_ranges.h"
#include "calc/text_format.h"

namespace {

void CheckValue(const NumberRange& range, double value, const std::string& configuration,
                std::vector<PlanValueProblem>& problems) {
  if (range.Holds(value)) return;
  std::string field(range.name);
  if (!range.context.empty()) field.append(" for ").append(range.context);
  problems.push_back({configuration, std::move(field), FormatGeneral(value, 15), RangeText(range)});
}

}  // namespace

std::string PlanValueProblem::Text() const {
  std::string text = configuration.empty() ? std::string() : configuration + ": ";
  return text + field + " is " + value + ", allowed " + allowed;
}

std::string PlanValueProblemsText(const std::vector<PlanValueProblem>& problems) {
  std::string text = "The plan holds values outside the ranges of their inputs:";
  const size_t shown = std::min(problems.size(), kMostProblemsShown);
  for (size_t i = 0; i < shown; ++i) text += "\n" + problems[i].Text();
  if (shown < problems.size())
    text += "\n(and " + std::to_string(problems.size() - shown) + " more)";
  return text;
}

std::vector<PlanValueProblem> PlanValueProblems(const Plan& plan) {
  std::vector<PlanValueProblem> problems;
  plan.configs.ForEachInUse([&problems](uint32_t, const ConfigData& config) {
    for (const NumericInputLimit& limit : kNumericInputLimits) {
      CheckValue(EditorInputRange(limit.input), config.*limit.field, config.ConfigName, problems);
    }
  });
  const PlanningInputs& planning = plan.planning;
  CheckValue(kExpectedRecordDurationRange, planning.ExpectedRecordDurationDays, {}, problems);
  CheckValue(AvailableStorageSpaceRange(planning.AvailableStorageSpaceUnit),
             planning.AvailableStorageSpace, {}, problems);
  const SitePlanning& disks = plan.disks;
  CheckValue(kDiskSizeRange, disks.DiskSizeTB, {}, problems);
  CheckValue(DisksPerArrayInputRange(disks.Level), disks.DisksPerArray, {}, problems);
  CheckValue(kHotSparesRange, disks.HotSpares, {}, problems);
  CheckValue(kReserveRange, disks.ReservePercent, {}, problems);
  return problems;
}
