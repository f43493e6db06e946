#pragma once
// What the storage chart shows: a bar per configuration, split into the four parts of its
// storage per day. A chart of many configurations keeps the largest and adds up the rest, so
// that it stays readable and quick to draw however large the set grows.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "calc/camera_configs.h"
#include "calc/site_planning.h"

struct StorageChartBar {
  std::string Label;  // the configuration's name, or "Others (n configurations)"
  StorageBreakdown StoragePerDay;
  double StoragePerDayTB = 0;
  uint32_t Configurations = 1;
};

// One bar per configuration in use, in list order. With more than maxBars configurations
// (maxBars ≥ 2), the maxBars − 1 largest keep their bars, still in list order, and one last
// bar adds up all the others.
std::vector<StorageChartBar> StorageChartBars(const CameraConfigs& configs, size_t maxBars);
