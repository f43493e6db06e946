#pragma once
// What a successful load leaves in a set: exactly these records, all in use.
#include <vector>

#include "calc/camera_configs.h"

inline void Load(CameraConfigs& configs, const std::vector<ConfigData>& records) {
  configs.SetCapacity(static_cast<uint32_t>(records.size()));
  for (uint32_t i = 0; i < records.size(); ++i) {
    records[i].CopyTo(configs.Slot(i));
    configs.Slot(i).InUse = true;
  }
  configs.AcceptLoadedSlots();
}
