/*
 * Checks how a list of camera configurations becomes the bars of a storage chart with a limit on
 * the number of bars. WithCameras builds configurations that differ in name and camera count
 * alone, so their daily storage is in proportion to that count and the expected sums can be worked
 * out by hand. Labels reduces the bars to their names, which shows both the choice and the order.
 */
#include "calc/storage_chart_bars.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Configurations named by their camera count, which orders their storage.
CameraConfigs WithCameras(const std::vector<uint32_t>& cameras) {
  CameraConfigs configs;
  // Slot(i) is written below for each i under this count, so the capacity has to be there first.
  configs.SetCapacity(static_cast<uint32_t>(cameras.size()));
  for (uint32_t i = 0; i < cameras.size(); ++i) {
    configs.Slot(i).ConfigName = "C" + std::to_string(cameras[i]);
    configs.Slot(i).NumberOfCamera = cameras[i];
    configs.Slot(i).InUse = true;
  }
  configs.AcceptLoadedSlots();
  return configs;
}

std::vector<std::string> Labels(const std::vector<StorageChartBar>& bars) {
  std::vector<std::string> labels;
  for (const StorageChartBar& bar : bars) labels.push_back(bar.Label);
  return labels;
}

TEST(StorageChartBars, EveryConfigurationInListOrderWhenTheyFit) {
  const CameraConfigs configs = WithCameras({3, 1, 2});
  const auto bars = StorageChartBars(configs, 3);
  EXPECT_EQ(Labels(bars), (std::vector<std::string>{"C3", "C1", "C2"}));
  EXPECT_EQ(bars[0].StoragePerDayTB, configs.Slot(0).GetStoragePerDayTB());
  EXPECT_DOUBLE_EQ(bars[0].StoragePerDay.TotalGB(), bars[0].StoragePerDayTB * 1024);
  EXPECT_TRUE(StorageChartBars(CameraConfigs(), 20).empty());
}

TEST(StorageChartBars, LargestKeepTheirBarsAndTheRestAddUp) {
  const CameraConfigs configs = WithCameras({5, 9, 1, 7, 9, 2, 8});
  const auto bars = StorageChartBars(configs, 4);
  // The three largest (9, 9, 8) in list order, then the others (5, 1, 7, 2).
  EXPECT_EQ(Labels(bars),
            (std::vector<std::string>{"C9", "C9", "C8", "Others (4 configurations)"}));
  EXPECT_EQ(bars[3].Configurations, 4u);
  // The last bar holds 5 + 1 + 7 + 2 = 15 cameras and the others 9 + 9 + 8 = 26, 41 together, so
  // grouping loses no storage.
  EXPECT_DOUBLE_EQ(bars[3].StoragePerDayTB, 15 * ConfigData().GetStoragePerDayTB());
  double total = 0;
  for (const StorageChartBar& bar : bars) total += bar.StoragePerDayTB;
  EXPECT_DOUBLE_EQ(total, 41 * ConfigData().GetStoragePerDayTB());

  // Ties go to the earlier configuration.
  EXPECT_EQ(Labels(StorageChartBars(WithCameras({4, 4, 4}), 2)),
            (std::vector<std::string>{"C4", "Others (2 configurations)"}));
}

}  // namespace
