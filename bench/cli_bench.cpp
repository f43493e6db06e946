// ostrel-storage summary --format json beside the Load of the same file alone, in the same run.
#include <benchmark/benchmark.h>

#include <ostream>
#include <streambuf>

#include "bench/sample_set.h"
#include "cli/commands.h"
#include "config_file/config_file_commands.h"

namespace {

// Standard output sent nowhere, as with > /dev/null: the text is still formatted in full.
class DiscardingBuffer final : public std::streambuf {
 protected:
  std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
};

const std::string& SampleFile(size_t count) {
  static ScratchFolder folder("ostrel_cli_bench");
  static const std::string path = [&] {
    const auto file = folder.File("sample_" + std::to_string(count) + ".xml");
    WriteSampleFile(file, count);
    return file.string();
  }();
  return path;
}

// What the command does between its arguments and its exit: load, recalculate, compose, write.
void BM_SummaryJson(benchmark::State& state) {
  const std::string& path = SampleFile(static_cast<size_t>(state.range(0)));
  DiscardingBuffer discard;
  std::ostream out(&discard);
  Console console{out, out, false};
  SummaryOptions options;
  options.plan = path;
  options.format = SummaryFormat::Json;
  for (auto _ : state) {
    if (RunSummary(options, console) != kExitSuccess) {
      state.SkipWithError("summary failed");
      break;
    }
  }
  state.counters["configs"] = static_cast<double>(state.range(0));
}

// The window's Load of the same file, nothing more.
void BM_SummaryJson_LoadAlone(benchmark::State& state) {
  const std::string& path = SampleFile(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    PlanReadResult read = LoadConfiguration(path, Plan{});
    if (!read.Succeeded()) {
      state.SkipWithError("load failed");
      break;
    }
    benchmark::DoNotOptimize(read.Value().configs.Slots());
  }
  state.counters["configs"] = static_cast<double>(state.range(0));
}

BENCHMARK(BM_SummaryJson)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SummaryJson_LoadAlone)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
