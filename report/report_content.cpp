#include "report/report_content.h"

#include "calc/storage_chart_bars.h"

StorageReportContent ReportContentOf(const CameraConfigs& configs, const StorageCapacity& planning,
                                     const SitePlanning& disks, const std::string& unitText,
                                     const std::string& versionText, const std::tm& localTime) {
  StorageReportContent content;
  content.configs = configs.ConfigsInUse();
  content.ExpectedRecordDurationDays = planning.ExpectedRecordDurationDays;
  content.AvailableStorageSpace = planning.AvailableStorageSpace;
  content.UnitText = unitText;
  content.StoragePerDayText = planning.StoragePerDayText;
  content.StorageRequiredText = planning.StorageRequiredText;
  content.MaxRecordingDurationText = planning.MaxRecordingDurationText;
  content.VersionText = versionText;
  content.LocalTime = localTime;
  content.Site = ComputeSiteFigures(configs, planning, disks);
  content.DiskInputs = ClampedSitePlanning(disks);
  content.ChartBars = StorageChartBars(configs, kReportChartBars);
  return content;
}
