// Assigning 1,000,000 cameras in 10,000 configurations to recorders, beside the bare sort of the
// configurations by bit-rate that the assignment begins with.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "calc/recorders.h"

namespace {

constexpr uint32_t kConfigurations = 10000;
constexpr uint32_t kCamerasEach = 100;

// Built on the first call and shared by both benchmarks, which fetch it before their timed loops,
// so neither measures filling the 10,000 slots.
const CameraConfigs& Site() {
  static const CameraConfigs set = [] {
    CameraConfigs configs;
    configs.SetCapacity(kConfigurations);
    constexpr uint32_t kBitRates[] = {512, 1024, 2048, 3072, 4096, 6144, 8192};
    for (uint32_t slot = 0; slot < kConfigurations; ++slot) {
      ConfigData c;
      c.ConfigName = "C" + std::to_string(slot);
      c.NumberOfCamera = kCamerasEach;
      // 7919 leaves 2 when divided by 7, so slots 0 to 4 take the rates at indices 0, 2, 4, 6 and
      // 1: 512, 2048, 4096, 8192 and 1024. Neighbouring slots differ, so the sort does not start
      // from ordered input.
      c.VideoBitRate = kBitRates[slot * 7919 % std::size(kBitRates)];
      // Slots 1, 4, 7 and so on get 90 days and slots 2, 5, 8 get 14; slots divisible by 3 keep
      // the value ConfigData starts with.
      if (slot % 3 != 0) c.RetentionDays = slot % 3 == 1 ? 90 : 14;
      configs.RestoreConfig(slot, c);
    }
    return configs;
  }();
  return set;
}

RecorderModel Model() {
  RecorderModel model;
  model.MaxCameras = 64;
  model.MaxIncomingMbps = 400;
  model.DriveBays = 16;
  model.Disks = {18.0, RaidLevel::Raid6, 7, 1, 5};
  model.SpareRecorders = 1;
  return model;
}

void BM_AssignRecorders(benchmark::State& state) {
  const CameraConfigs& set = Site();
  const RecorderModel model = Model();
  size_t recorders = 0;
  for (auto _ : state) {
    const RecorderPlan plan = PlanRecorders(set, 30, model);
    recorders = plan.Recorders.size();
    benchmark::DoNotOptimize(plan.Disks);
  }
  state.counters["recorders"] = static_cast<double>(recorders);
  state.counters["cameras"] = kConfigurations * kCamerasEach;
}
BENCHMARK(BM_AssignRecorders)->Unit(benchmark::kMillisecond);

// The anchor: the configurations' bit-rates read and sorted, heaviest first, as the assignment
// orders them.
void BM_BareSortOfConfigurations(benchmark::State& state) {
  const CameraConfigs& set = Site();
  for (auto _ : state) {
    std::vector<std::pair<double, uint32_t>> order;
    order.reserve(kConfigurations);
    set.ForEachInUse([&order](uint32_t slot, const ConfigData& c) {
      order.emplace_back(static_cast<double>(c.VideoBitRate) / 1000, slot);
    });
    // Seven distinct rates among 10,000 entries make ties common; the stable sort leaves equal
    // rates in the order they were read.
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    benchmark::DoNotOptimize(order.data());
  }
}
BENCHMARK(BM_BareSortOfConfigurations)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
