/*
 * Builds reproducible input for the benchmark programs: each configuration is derived from its
 * index alone, so the same count gives the same configurations on each run. The builders stack up,
 * from a plain list to a set with totals, then to a plan, and from a plan to report content.
 * WriteSampleFile branches off at the set and saves its used slots. Only the scratch folder's name
 * is random, so that runs do not share a folder.
 */
#include "bench/sample_set.h"

#include <random>
#include <stdexcept>
#include <system_error>

#include "calc/vocabularies.h"
#include "config_file/config_file_writer.h"
#include "report/report_content.h"

std::vector<ConfigData> SampleConfigs(size_t count) {
  std::vector<ConfigData> configs(count);
  for (size_t i = 0; i < count; ++i) {
    ConfigData& c = configs[i];
    c.ConfigName = "Camera group " + std::to_string(i + 1);
    c.NumberOfCamera = static_cast<uint32_t>(1 + i % 16);
    // Steps through the table seven entries at a time and wraps at its end, so neighbouring
    // configurations do not simply follow the table's order.
    c.VidResolution = kResolutions[(i * 7) % kResolutions.size()].text;
    c.RecordingMode = kRecordingModes[i % kRecordingModes.size()];
    c.AlarmsPerHours = static_cast<uint32_t>(i % 5);
    // The switches run in cycles of 3, 4 and 8, which mixes their combinations: i = 0 and i = 24
    // have all three on, i = 4 has only metadata, and i = 1 has none.
    c.SaveAlarmImageEnabled = i % 3 == 0 ? "Yes" : "No";
    c.MetaDataRecordingEnabled = i % 4 == 0 ? "Yes" : "No";
    c.MotionRecordEnabled = i % 8 == 0 ? "Yes" : "No";
    c.InUse = true;
  }
  return configs;
}

CameraConfigs SampleSet(size_t count, StorageCapacity& capacity) {
  CameraConfigs set;
  set.SetCapacity(static_cast<uint32_t>(count));
  std::vector<ConfigData> configs = SampleConfigs(count);
  for (size_t i = 0; i < count; ++i) set.Slot(static_cast<uint32_t>(i)) = std::move(configs[i]);
  // Takes the whole capacity as the used range. It has to come before RecalculateTotals, which
  // adds up only slots inside that range.
  set.AcceptLoadedSlots();
  // Set before the totals are calculated, because a space of 0 would make the maximum duration
  // read "0 days".
  capacity.AvailableStorageSpace = 100;
  set.RecalculateTotals(capacity);
  return set;
}

Plan SamplePlan(size_t count) {
  StorageCapacity capacity;
  Plan plan;
  plan.configs = SampleSet(count, capacity);
  plan.planning = {capacity.AvailableStorageSpace, capacity.ExpectedRecordDurationDays,
                   capacity.AvailableStorageSpaceUnit};
  plan.disks.DiskSizeTB = 12;
  plan.disks.Level = RaidLevel::Raid6;
  plan.disks.HotSpares = 1;
  return plan;
}

StorageReportContent SampleReportContent(const Plan& plan) {
  // tm_year counts from 1900 and tm_mon from 0, so 11 means December. The fields not set here,
  // such as the weekday, stay 0.
  std::tm clock{};
  clock.tm_year = 126;
  clock.tm_mon = 11;
  clock.tm_mday = 15;
  clock.tm_hour = 12;
  return ReportContentOf(plan, "1.0.0.0", clock);
}

void WriteSampleFile(const std::filesystem::path& path, size_t count) {
  StorageCapacity capacity;
  const CameraConfigs set = SampleSet(count, capacity);
  if (!WriteConfigFile(set.Slots(), set.UsedCount(), capacity.AvailableStorageSpace,
                       capacity.AvailableStorageSpaceUnit, path.string(),
                       capacity.ExpectedRecordDurationDays)) {
    throw std::runtime_error("cannot write " + path.string());
  }
}

ScratchFolder::ScratchFolder(const std::string& prefix) {
  std::random_device random;
  path_ = std::filesystem::temp_directory_path() / (prefix + "_" + std::to_string(random()));
  std::filesystem::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
  std::error_code error;
  // The overload with an error code keeps a failed removal from throwing out of the destructor,
  // which would end the program; the folder is then left behind.
  std::filesystem::remove_all(path_, error);
}
