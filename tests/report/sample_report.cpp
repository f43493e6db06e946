// Writes a storage report of a sample set for looking at: sample_report <file.pdf> <count>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "calc/camera_configs.h"
#include "calc/vocabularies.h"
#include "report/storage_report.h"

// Ends with 2 for wrong arguments, 1 when the report could not be written and 0 when it was.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <file.pdf> <count>\n", argv[0]);
    return 2;
  }
  const long count = std::strtol(argv[2], nullptr, 10);
  // strtol gives 0 for a text without a leading number, so such input is turned away here as well.
  if (count < 1 || count > 100000) {
    std::fprintf(stderr, "count must be 1 to 100000\n");
    return 2;
  }
  std::vector<ConfigData> configs(static_cast<size_t>(count));
  for (size_t i = 0; i < configs.size(); ++i) {
    ConfigData& c = configs[i];
    c.ConfigName = "Camera group " + std::to_string(i + 1);
    c.NumberOfCamera = static_cast<uint32_t>(1 + i % 16);
    // Steps of 7 through the list give neighbouring groups different resolutions as long as the
    // list's length does not divide 7.
    c.VidResolution = kResolutions[(i * 7) % kResolutions.size()].text;
    c.RecordingMode = kRecordingModes[i % kRecordingModes.size()];
    c.AlarmsPerHours = static_cast<uint32_t>(i % 5);
    c.SaveAlarmImageEnabled = i % 3 == 0 ? "Yes" : "No";
    c.MetaDataRecordingEnabled = i % 4 == 0 ? "Yes" : "No";
    c.MotionRecordEnabled = i % 8 == 0 ? "Yes" : "No";
    c.InUse = true;
  }
  // The set holds copies and serves to compute the totals; the report itself points at the
  // configurations in the vector.
  CameraConfigs set;
  set.SetCapacity(static_cast<uint32_t>(count));
  for (size_t i = 0; i < configs.size(); ++i) set.Slot(static_cast<uint32_t>(i)) = configs[i];
  set.AcceptLoadedSlots();
  StorageCapacity capacity;
  capacity.AvailableStorageSpace = 100;
  // Has to come before the content is filled, since the total texts are copied out of capacity
  // below.
  set.RecalculateTotals(capacity);

  StorageReportContent content;
  for (const ConfigData& c : configs) content.configs.push_back(&c);
  content.ExpectedRecordDurationDays = capacity.ExpectedRecordDurationDays;
  content.AvailableStorageSpace = capacity.AvailableStorageSpace;
  content.UnitText = capacity.AvailableStorageSpaceUnit;
  content.StoragePerDayText = capacity.StoragePerDayText;
  content.StorageRequiredText = capacity.StorageRequiredText;
  content.MaxRecordingDurationText = capacity.MaxRecordingDurationText;
  content.VersionText = "1.0.0.0";
  // Fixed to 12/15/2026, 12:00, so the same count gives the same date in each run.
  content.LocalTime.tm_year = 126;
  content.LocalTime.tm_mon = 11;
  content.LocalTime.tm_mday = 15;
  content.LocalTime.tm_hour = 12;
  const StorageReportResult result = WriteStorageReport(content, argv[1]);
  if (!result.written) {
    std::fprintf(stderr, "%s\n", result.errorText.c_str());
    return 1;
  }
  return 0;
}
