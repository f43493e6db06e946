// Any bytes as a configuration file, through the count and the staged read of the Load
// command. Besides not crashing, a load that fails must leave the model as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "config_file/config_file_commands.h"

namespace {

// One file per process, rewritten for every input.
class InputFile {
 public:
  InputFile() {
    std::random_device random;
    path_ = (std::filesystem::temp_directory_path() /
             ("config_reader_fuzz_" + std::to_string(random()) + ".xml"))
                .string();
  }
  ~InputFile() {
    std::error_code error;
    std::filesystem::remove(path_, error);
  }
  const std::string& Write(const uint8_t* data, size_t size) {
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path_;
  }

 private:
  std::string path_;
};

bool SameSet(const CameraConfigs& a, const CameraConfigs& b) {
  if (a.Capacity() != b.Capacity() || a.UsedCount() != b.UsedCount()) return false;
  for (uint32_t slot = 0; slot < a.Capacity(); ++slot) {
    if (!(a.Slot(slot) == b.Slot(slot))) return false;
  }
  return true;
}

CameraConfigs StartingSet() {
  CameraConfigs configs;
  for (int i = 0; i < 3; ++i) {
    uint32_t slot = 0;
    configs.ReserveSlotForNew(slot);
    configs.CommitNewConfig(slot);
  }
  configs.RemoveConfigByName("Config002");
  return configs;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static InputFile file;
  static const CameraConfigs before = StartingSet();
  const StorageCapacity capacityBefore;
  const SitePlanning siteBefore{12.0, RaidLevel::Raid6, 12, 1, 5};

  CameraConfigs configs = before;
  StorageCapacity capacity = capacityBefore;
  SitePlanning site = siteBefore;
  const ProjectDetails projectBefore{"Name", "Customer", "Prepared by", "Notes"};
  ProjectDetails project = projectBefore;
  const LoadOutcome outcome =
      LoadConfiguration(file.Write(data, size), configs, capacity, &site, &project);
  if (outcome != LoadOutcome::Loaded &&
      (!SameSet(configs, before) || !(capacity == capacityBefore) || !(site == siteBefore) ||
       !(project == projectBefore)))
    std::abort();
  if (outcome == LoadOutcome::Loaded && !(ClampedSitePlanning(site) == site)) std::abort();
  if (outcome == LoadOutcome::Loaded && configs.UsedCount() > 0 &&
      !configs.Slot(configs.UsedCount() - 1).InUse) {
    std::abort();
  }
  return 0;
}
