// Writes a storage report of the sample set, for looking at:
// sample_report <file.pdf> <count> [a4|letter] [details]
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/sample_set.h"
#include "report/storage_report.h"

int main(int argc, char** argv) {
  if (argc < 3 || argc > 5) {
    std::fprintf(stderr, "usage: %s <file.pdf> <count> [a4|letter] [details]\n", argv[0]);
    return 2;
  }
  const long count = std::strtol(argv[2], nullptr, 10);
  if (count < 1 || count > 100000) {
    std::fprintf(stderr, "count must be 1 to 100000\n");
    return 2;
  }
  const Plan plan = SamplePlan(static_cast<size_t>(count));
  StorageReportContent content = SampleReportContent(plan);
  if (argc > 3 && std::strcmp(argv[3], "letter") == 0) content.Paper = PaperSize::USLetter;
  if (argc > 4 && std::strcmp(argv[4], "details") == 0) {
    content.Project = {"Harbour Logistics Centre, Gate 4", "Northwind Freight Ltd.",
                       "J. Lindqvist, Site Security Design",
                       "Retention as agreed on site: 30 days for all cameras.\n"
                       "Disks to be ordered with the recorder; one hot spare per rack."};
  }
  const StorageReportResult result = WriteStorageReport(content, argv[1]);
  if (!result.written) {
    std::fprintf(stderr, "%s\n", result.errorText.c_str());
    return 1;
  }
  return 0;
}
