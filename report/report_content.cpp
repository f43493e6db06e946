#include "report/report_content.h"

StorageReportContent ReportContentOf(const CameraConfigs& configs, const StorageCapacity& planning,
                                     const std::string& unitText, const std::string& versionText,
                                     const std::tm& localTime) {
  StorageReportContent content;
  for (uint32_t slot = 0; slot < configs.UsedCount(); ++slot) {
    if (configs.Slot(slot).InUse) content.configs.push_back(&configs.Slot(slot));
  }
  content.ExpectedRecordDurationDays = planning.ExpectedRecordDurationDays;
  content.AvailableStorageSpace = planning.AvailableStorageSpace;
  content.UnitText = unitText;
  content.StoragePerDayText = planning.StoragePerDayText;
  content.StorageRequiredText = planning.StorageRequiredText;
  content.MaxRecordingDurationText = planning.MaxRecordingDurationText;
  content.VersionText = versionText;
  content.LocalTime = localTime;
  return content;
}
