/*
 * Gathers what a report prints from a plan, computing the planning results once and deriving the
 * site, retention and recorder figures from them. Optional sections stay empty unless the plan
 * calls for them, which the section builders read as nothing to show.
 */
#include "report/report_content.h"

#include "calc/retention.h"
#include "calc/storage_chart_bars.h"

StorageReportContent ReportContentOf(const Plan& plan, const std::string& versionText,
                                     const std::tm& localTime) {
  const CameraConfigs& configs = plan.configs;
  const StorageCapacity planning = CapacityPlanningOf(plan);
  StorageReportContent content;
  content.configs = configs.ConfigsInUse();
  content.ExpectedRecordDurationDays = planning.ExpectedRecordDurationDays;
  content.AvailableStorageSpace = planning.AvailableStorageSpace;
  content.UnitText = planning.AvailableStorageSpaceUnit;
  content.StoragePerDayText = planning.StoragePerDayText;
  content.StorageRequiredText = planning.StorageRequiredText;
  content.MaxRecordingDurationText = planning.MaxRecordingDurationText;
  content.VersionText = versionText;
  content.LocalTime = localTime;
  content.Site = ComputeSiteFigures(configs, planning, DiskInputsOf(plan));
  // The inputs are kept in their clamped form for the report to show.
  content.DiskInputs = ClampedSitePlanning(DiskInputsOf(plan));
  content.Project = plan.project;
  content.ChartBars = StorageChartBars(configs, kReportChartBars);
  content.Set = &configs;
  content.RetentionHeldText = planning.RetentionHeldText;
  // Days are added in the order of content.configs, because RetentionCells matches the two lists
  // by index.
  if (!content.RetentionHeldText.empty()) {
    const RetentionFigures retention = RetentionFiguresOf(configs, planning);
    for (const ConfigData* config : content.configs)
      content.DaysHeld.push_back(DaysHeld(*config, planning, retention));
  }
  if (plan.recorders) {
    // The model is clamped before planning, so the recorders are planned from the same values that
    // the report prints.
    content.RecorderInputs = ClampedRecorderModel(*plan.recorders);
    content.Recorders =
        PlanRecorders(configs, planning.ExpectedRecordDurationDays, *content.RecorderInputs);
  }
  return content;
}

std::tm LocalTimeNow() {
  const std::time_t now = std::time(nullptr);
  // localtime_r fills this local variable, where localtime would return a buffer shared with other
  // callers.
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}
