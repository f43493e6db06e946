// The configuration file's Load path and writer, each beside the bare work of its
// dependency on the same file in the same run.
#include <benchmark/benchmark.h>
#include <expat.h>
#include <libxml/parser.h>
#include <malloc.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <pugixml.hpp>
#include <string>

#include "bench/bare_safe_write.h"
#include "bench/sample_set.h"
#include "config_file/config_file_commands.h"
#include "config_file/config_file_writer.h"
#include "config_file/strict_xml.h"

namespace {

// Freed memory stays with the process (below 32 MiB a block), so that neither side's time holds
// the page faults of a heap that the other side's last run happened to leave grown or to give
// back: the bare parse took 160 ms after our Load and 375 ms after its own run, and which one
// it followed made the ratio anything from 0.6 to 1.8.
const bool kHeapKept = mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max()) == 1 &&
                       mallopt(M_MMAP_THRESHOLD, 32 << 20) == 1;

ScratchFolder& Folder() {
  static ScratchFolder folder("ostrel_file_bench");
  return folder;
}

// One sample file per size, written on first use and kept for the whole run.
std::string SampleFile(size_t count) {
  static std::map<size_t, std::string> files;
  auto found = files.find(count);
  if (found == files.end()) {
    const auto path = Folder().File("sample_" + std::to_string(count) + ".xml");
    WriteSampleFile(path, count);
    found = files.emplace(count, path.string()).first;
  }
  return found->second;
}

void SetFileCounters(benchmark::State& state, const std::string& path, size_t count) {
  if (!kHeapKept) state.SkipWithError("the allocator does not keep freed memory");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(std::filesystem::file_size(path)));
  state.counters["configs"] = static_cast<double>(count);
}

// Count, staged read and swap into a set, as the window's Load button does.
void BM_Load_Ours(benchmark::State& state) {
  const auto count = static_cast<size_t>(state.range(0));
  const std::string path = SampleFile(count);
  for (auto _ : state) {
    PlanReadResult read = LoadConfiguration(path, Plan{});
    if (!read.Succeeded() || read.Value().configs.UsedCount() != count) {
      state.SkipWithError("load failed");
      break;
    }
    benchmark::DoNotOptimize(read.Value().configs.Slots());
  }
  SetFileCounters(state, path, count);
}

// One pugixml parse with the reader's options, then every text node read once.
void BM_Load_BarePugixml(benchmark::State& state) {
  const auto count = static_cast<size_t>(state.range(0));
  const std::string path = SampleFile(count);
  for (auto _ : state) {
    pugi::xml_document document;
    if (!document.load_file(path.c_str(), pugi::parse_default | pugi::parse_ws_pcdata_single)) {
      state.SkipWithError("parse failed");
      break;
    }
    size_t textBytes = 0;
    for (pugi::xml_node node = document.first_child(); node;) {
      if (node.type() == pugi::node_pcdata) textBytes += std::strlen(node.value());
      if (node.first_child()) {
        node = node.first_child();
        continue;
      }
      while (node && !node.next_sibling()) node = node.parent();
      if (node) node = node.next_sibling();
    }
    benchmark::DoNotOptimize(textBytes);
  }
  SetFileCounters(state, path, count);
}

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The strict checks that Load adds to the pugixml parse, alone: read the file, check it.
void BM_Check_Strict(benchmark::State& state) {
  const auto count = static_cast<size_t>(state.range(0));
  const std::string path = SampleFile(count);
  for (auto _ : state) {
    if (!PassesStrictXmlChecks(FileBytes(path))) {
      state.SkipWithError("check failed");
      break;
    }
  }
  SetFileCounters(state, path, count);
}

// The alternative to those checks: a conforming parser (expat, no handlers, so it builds
// nothing) run over the file before the pugixml parse.
void BM_Check_BareExpat(benchmark::State& state) {
  const auto count = static_cast<size_t>(state.range(0));
  const std::string path = SampleFile(count);
  for (auto _ : state) {
    const std::string bytes = FileBytes(path);
    XML_Parser parser = XML_ParserCreate(nullptr);
    const XML_Status status =
        XML_Parse(parser, bytes.data(), static_cast<int>(bytes.size()), XML_TRUE);
    XML_ParserFree(parser);
    if (status != XML_STATUS_OK) {
      state.SkipWithError("parse failed");
      break;
    }
  }
  SetFileCounters(state, path, count);
}

// The same with libxml2, the reference of the strict checks' differential fuzzing: its SAX
// parse without callbacks, so that nothing is built.
void BM_Check_BareLibxml2(benchmark::State& state) {
  const auto count = static_cast<size_t>(state.range(0));
  const std::string path = SampleFile(count);
  xmlInitParser();
  for (auto _ : state) {
    const std::string bytes = FileBytes(path);
    xmlSAXHandler handler{};
    handler.initialized = XML_SAX2_MAGIC;
    if (xmlSAXUserParseMemory(&handler, nullptr, bytes.data(), static_cast<int>(bytes.size())) !=
        0) {
      state.SkipWithError("parse failed");
      break;
    }
  }
  SetFileCounters(state, path, count);
}

struct WriterInput {
  StorageCapacity capacity;
  CameraConfigs set;
  std::string bytes;  // what the writer writes
};

const WriterInput& Input(size_t count) {
  static std::map<size_t, std::unique_ptr<WriterInput>> inputs;
  auto& input = inputs[count];
  if (!input) {
    input = std::make_unique<WriterInput>();
    input->set = SampleSet(count, input->capacity);
    input->bytes = ComposeConfigFile(
        input->set.Slots(), input->set.UsedCount(), input->capacity.AvailableStorageSpace,
        input->capacity.AvailableStorageSpaceUnit, input->capacity.ExpectedRecordDurationDays);
  }
  return *input;
}

void BM_Write_Ours(benchmark::State& state) {
  const WriterInput& input = Input(static_cast<size_t>(state.range(0)));
  const std::string path = Folder().File("written_ours.xml").string();
  for (auto _ : state) {
    if (!WriteConfigFile(input.set.Slots(), input.set.UsedCount(),
                         input.capacity.AvailableStorageSpace,
                         input.capacity.AvailableStorageSpaceUnit, path,
                         input.capacity.ExpectedRecordDurationDays)) {
      state.SkipWithError("write failed");
      break;
    }
  }
  if (std::filesystem::file_size(path) != input.bytes.size())
    state.SkipWithError("unexpected file size");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.bytes.size()));
}

// The same bytes safely: one buffered write to a temporary file, flushed and renamed.
void BM_Write_BareSafeWrite(benchmark::State& state) {
  const WriterInput& input = Input(static_cast<size_t>(state.range(0)));
  const std::string path = Folder().File("written_bare.xml").string();
  const std::string temporary = path + ".tmp";
  for (auto _ : state) {
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    const bool written = file != nullptr && std::fwrite(input.bytes.data(), 1, input.bytes.size(),
                                                        file) == input.bytes.size();
    if (file == nullptr || std::fclose(file) != 0 || !written ||
        !BareSyncAndRename(temporary, path)) {
      state.SkipWithError("write failed");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.bytes.size()));
}

}  // namespace

BENCHMARK(BM_Load_Ours)->Arg(1200)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load_BarePugixml)->Arg(1200)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Check_Strict)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Check_BareExpat)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Check_BareLibxml2)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Write_Ours)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Write_BareSafeWrite)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
