// Any bytes as a configuration file, through the count and the staged read of the Load
// command. Besides not crashing, a load must give a complete plan or a failure with a reason.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "config_file/config_file_commands.h"
#include "fuzz/input_file.h"

namespace {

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
  static fuzz::InputFile file("config_reader_fuzz_");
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
  // A measurement that breaks a rule is left out, never loaded in part.
  plan.configs.ForEachInUse([](uint32_t, const ConfigData& config) {
    if (!config.Measurement.IsEmpty() && !IsPlausible(config.Measurement)) std::abort();
  });
  return 0;
}
