// Writes a storage report of the sample set, for looking at: sample_report <file.pdf> <count>
#include <cstdio>
#include <cstdlib>

#include "bench/sample_set.h"
#include "report/storage_report.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <file.pdf> <count>\n", argv[0]);
    return 2;
  }
  const long count = std::strtol(argv[2], nullptr, 10);
  if (count < 1 || count > 100000) {
    std::fprintf(stderr, "count must be 1 to 100000\n");
    return 2;
  }
  const std::vector<ConfigData> configs = SampleConfigs(static_cast<size_t>(count));
  StorageCapacity capacity;
  SampleSet(static_cast<size_t>(count), capacity);
  const StorageReportResult result =
      WriteStorageReport(SampleReportContent(configs, capacity), argv[1]);
  if (!result.written) {
    std::fprintf(stderr, "%s\n", result.errorText.c_str());
    return 1;
  }
  return 0;
}
