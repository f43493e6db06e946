// Any bytes as a configuration file, through the count and the staged read of the Load
// command. Besides not crashing, a load must give a complete plan or a failure with a reason.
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
  static const Plan current{StartingSet(), {}, {12.0, RaidLevel::Raid6, 12, 1, 5}, {}};
  PlanReadResult read = LoadConfiguration(file.Write(data, size), current);
  if (!read.Succeeded()) {
    if (read.Failure().reason.empty()) std::abort();
    return 0;
  }
  const Plan& plan = read.Value();
  if (!(ClampedSitePlanning(plan.disks) == plan.disks)) std::abort();
  if (plan.configs.UsedCount() > 0 && !plan.configs.Slot(plan.configs.UsedCount() - 1).InUse)
    std::abort();
  return 0;
}
