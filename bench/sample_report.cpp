// Writes a storage report of the sample set, for looking at:
// sample_report <file.pdf> <count> [a4|letter] [details|scripts]
// "scripts" names the configurations and fills the project details in many scripts.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/sample_set.h"
#include "report/storage_report.h"

namespace {

// With 14 entries the table is shorter than most sample sets, so the renaming loop in main wraps
// around it.
const std::vector<std::string> kScriptNames = {
    "Entrée Café",     "Łódź Brama Północna", "Cổng chính Hà Nội", "Είσοδος Αθήνα",
    "Камера Москва",   "东门摄像机",          "東京駅 北口カメラ", "서울 정문 카메라",
    "Žluťoučký kůň",   "Київ Вхід",           "ひらがな カタカナ", "Győr Kapu",
    "深圳仓库 装卸区", "부산 항구 창고",
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 5) {
    std::fprintf(stderr, "usage: %s <file.pdf> <count> [a4|letter] [details|scripts]\n", argv[0]);
    return 2;
  }
  // strtol gives 0 for text that does not start with a number, so the range check below turns that
  // away as well. The upper limit of 100000 also keeps the later casts to size_t and uint32_t free
  // of loss.
  const long count = std::strtol(argv[2], nullptr, 10);
  if (count < 1 || count > 100000) {
    std::fprintf(stderr, "count must be 1 to 100000\n");
    return 2;
  }
  // The fourth argument is read by position, so a paper size has to be given before "scripts" or
  // "details" can be.
  const bool scripts = argc > 4 && std::strcmp(argv[4], "scripts") == 0;
  Plan plan = SamplePlan(static_cast<size_t>(count));
  if (scripts) {
    for (uint32_t i = 0; i < plan.configs.Capacity(); ++i) {
      plan.configs.Slot(i).ConfigName = kScriptNames[i % kScriptNames.size()];
      // From the second round on, the slot's number from one is appended to keep the names
      // distinct: i = 14 takes entry 0 again and becomes "Entrée Café 15".
      if (i >= kScriptNames.size()) plan.configs.Slot(i).ConfigName += " " + std::to_string(i + 1);
    }
  }
  // The content refers to configurations held by plan, so plan has to stay alive and keep its
  // slots in place until the report is written.
  StorageReportContent content = SampleReportContent(plan);
  if (argc > 3 && std::strcmp(argv[3], "letter") == 0) content.Paper = PaperSize::USLetter;
  if (argc > 4 && std::strcmp(argv[4], "details") == 0) {
    content.Project = {"Harbour Logistics Centre, Gate 4", "Northwind Freight Ltd.",
                       "J. Lindqvist, Site Security Design",
                       "Retention as agreed on site: 30 days for all cameras.\n"
                       "Disks to be ordered with the recorder; one hot spare per rack."};
  }
  if (scripts) {
    content.Project = {"Projekt Łódź – 東京支社", "ООО «Северный порт»", "Nguyễn Văn An",
                       "Σημειώσεις: κάμερες στην είσοδο.\n서울 지점: 카메라 두 대 추가.\n"
                       "日本語のメモ：保存期間は三十日。"};
  }
  // A failed write ends with exit code 1, while wrong arguments end with 2, so a calling script
  // can tell them apart.
  const StorageReportResult result = WriteStorageReport(content, argv[1]);
  if (!result.written) {
    std::fprintf(stderr, "%s\n", result.errorText.c_str());
    return 1;
  }
  return 0;
}
