#include "calc/config_list_export.h"

#include <array>
#include <charconv>

#include "calc/config_list.h"
#include "calc/site_planning.h"

namespace {

// The shortest text that reads back as the same double.
std::string ExactNumber(double value) {
  std::array<char, 32> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return std::string(buffer.data(), result.ptr);
}

}  // namespace

std::vector<std::string> ConfigExportHeadings() {
  std::vector<std::string> headings;
  for (const ConfigListColumn& column : kConfigListColumns) headings.emplace_back(column.heading);
  for (const char* heading : {"Storage per Day (GB)", "Video (GB)", "Alarms (GB)", "Metadata (GB)",
                              "Motion History (GB)", "Network Load (Mbit/s)"}) {
    headings.emplace_back(heading);
  }
  return headings;
}

std::vector<std::string> ConfigExportFields(uint32_t row, const ConfigData& config) {
  const auto cells = ConfigListRow(row, config);
  std::vector<std::string> fields(cells.begin(), cells.end());
  const StorageBreakdown parts = StoragePerDayBreakdown(config);
  for (double number : {config.GetStoragePerDayTB() * 1024, parts.VideoGB, parts.AlarmGB,
                        parts.MetaDataGB, parts.MotionHistoryGB, NetworkLoadMbps(config)}) {
    fields.push_back(ExactNumber(number));
  }
  return fields;
}

std::string CsvRecord(const std::vector<std::string>& fields) {
  std::string record;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) record += ',';
    const std::string& field = fields[i];
    if (field.find_first_of(",\"\r\n") == std::string::npos) {
      record += field;
      continue;
    }
    record += '"';
    for (char c : field) {
      if (c == '"') record += '"';
      record += c;
    }
    record += '"';
  }
  return record + "\r\n";
}

std::string ConfigListCsv(const CameraConfigs& configs) {
  std::string csv = CsvRecord(ConfigExportHeadings());
  uint32_t row = 0;
  for (uint32_t slot = 0; slot < configs.UsedCount(); ++slot) {
    if (configs.Slot(slot).InUse) csv += CsvRecord(ConfigExportFields(row++, configs.Slot(slot)));
  }
  return csv;
}
