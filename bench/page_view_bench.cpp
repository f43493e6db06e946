// The page's recalculation after one edit of a plan of 1,000 configurations with retention and
// recorders: setPlanning and view() of the bindings' Planner, which the page's worker runs for
// every change (natively here; the page's WebAssembly is measured by bench/web). Beside it the
// same plan without recorders, and the bare anchor: the view's JSON text parsed and written
// again by nlohmann::json, the least a view of that size costs.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <iterator>
#include <string>

#include "config_file/config_file_writer.h"
#include "web/bindings/planner.h"

namespace {

constexpr size_t kConfigurations = 1000;

// Varied configurations, two thirds with a retention of their own.
Plan PlanWith(bool recorders) {
  Plan plan;
  plan.configs.SetCapacity(kConfigurations);
  constexpr uint32_t kBitRates[] = {512, 1024, 2048, 3072, 4096, 6144, 8192};
  for (uint32_t slot = 0; slot < kConfigurations; ++slot) {
    ConfigData c;
    c.ConfigName = "Camera group " + std::to_string(slot + 1);
    c.NumberOfCamera = 1 + slot % 40;
    c.AutoCalBitRate = false;
    c.VideoBitRate = kBitRates[slot * 7919 % std::size(kBitRates)];
    if (slot % 3 != 0) c.RetentionDays = slot % 3 == 1 ? 90 : 14;
    plan.configs.RestoreConfig(slot, c);
  }
  plan.planning.AvailableStorageSpace = 2000;
  if (recorders) {
    RecorderModel model;
    model.Name = "NVR-64";
    model.Disks = {18.0, RaidLevel::Raid6, 7, 1, 5};
    model.SpareRecorders = 1;
    model.LiveStreams = 16;
    model.PlaybackStreams = 4;
    plan.recorders = model;
  }
  return plan;
}

Planner& Opened(bool recorders) {
  static Planner with;
  static Planner without;
  static const bool opened = [] {
    with.Open(ComposePlanFile(PlanWith(true)), "with.xml");
    without.Open(ComposePlanFile(PlanWith(false)), "without.xml");
    return true;
  }();
  (void)opened;
  return recorders ? with : without;
}

void Recalculate(benchmark::State& state, bool recorders) {
  Planner& planner = Opened(recorders);
  int edit = 0;
  size_t bytes = 0;
  for (auto _ : state) {
    // Typed into one input: the steps of undo stay one.
    planner.SetPlanning(R"({"expectedRecordDurationDays": )" + std::to_string(30 + (++edit % 2)) +
                        R"(, "typing": "days"})");
    const std::string view = planner.View();
    bytes = view.size();
    benchmark::DoNotOptimize(view.data());
  }
  state.counters["viewBytes"] = static_cast<double>(bytes);
}

void BM_RecalculateWithRecorders(benchmark::State& state) { Recalculate(state, true); }
BENCHMARK(BM_RecalculateWithRecorders)->Unit(benchmark::kMillisecond);

void BM_RecalculateWithoutRecorders(benchmark::State& state) { Recalculate(state, false); }
BENCHMARK(BM_RecalculateWithoutRecorders)->Unit(benchmark::kMillisecond);

void BM_BareJsonOfTheView(benchmark::State& state) {
  const std::string view = Opened(true).View();
  for (auto _ : state) {
    const std::string again = nlohmann::json::parse(view).dump();
    benchmark::DoNotOptimize(again.data());
  }
}
BENCHMARK(BM_BareJsonOfTheView)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
