#include "cli/summary_formats.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "calc/config_list.h"
#include "calc/text_format.h"

namespace {

using Row = std::array<std::string, kConfigListColumns.size()>;

// Terminal columns a UTF-8 text takes: one per character.
size_t DisplayWidth(const std::string& text) {
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

template <class Visit>
void ForEachConfigInUse(const CameraConfigs& configs, Visit visit) {
  uint32_t row = 0;
  for (uint32_t slot = 0; slot < configs.UsedCount(); ++slot) {
    if (configs.Slot(slot).InUse) visit(row++, configs.Slot(slot));
  }
}

void WriteTable(const std::vector<Row>& rows, std::ostream& out) {
  std::array<size_t, kConfigListColumns.size()> widths{};
  for (size_t c = 0; c < widths.size(); ++c) widths[c] = kConfigListColumns[c].heading.size();
  for (const Row& row : rows) {
    for (size_t c = 0; c < widths.size(); ++c)
      widths[c] = std::max(widths[c], DisplayWidth(row[c]));
  }
  auto writeLine = [&](auto cell) {
    std::string line;
    for (size_t c = 0; c < widths.size(); ++c) {
      const std::string text(cell(c));
      line += text;
      if (c + 1 < widths.size()) line.append(widths[c] - DisplayWidth(text) + 2, ' ');
    }
    out << line << '\n';
  };
  writeLine([](size_t c) { return kConfigListColumns[c].heading; });
  for (const Row& row : rows) writeLine([&row](size_t c) { return row[c]; });
}

}  // namespace

void WriteSummaryText(const Plan& plan, std::ostream& out) {
  std::vector<Row> rows;
  ForEachConfigInUse(plan.configs, [&rows](uint32_t row, const ConfigData& c) {
    rows.push_back(ConfigListRow(row, c));
  });
  WriteTable(rows, out);

  const StorageCapacity& p = plan.planning;
  out << '\n'
      << "Storage Space Requirement (per day): " << p.StoragePerDayText << '\n'
      << "Expected Recording Duration: " << FormatGeneral(p.ExpectedRecordDurationDays, 15)
      << " (days)\n"
      << "Storage Space Required: " << p.StorageRequiredText << '\n'
      << "Available Storage Space: " << p.AvailableStorageSpace << ' '
      << p.AvailableStorageSpaceUnit << '\n'
      << "Maximum Recording Duration: " << p.MaxRecordingDurationText << '\n';
}

void WriteSummaryJson(const Plan& plan, std::ostream& out) {
  using nlohmann::ordered_json;
  ordered_json configurations = ordered_json::array();
  uint64_t cameras = 0;
  ForEachConfigInUse(plan.configs, [&](uint32_t row, const ConfigData& c) {
    const Row cells = ConfigListRow(row, c);
    cameras += c.NumberOfCamera;
    configurations.push_back({
        {"name", c.ConfigName},
        {"cameras", c.NumberOfCamera},
        {"resolution", c.VidResolution},
        {"frameRate", c.FrameRate},
        {"encoding", c.VidEncoding},
        {"bitRateKbps", c.VideoBitRate},
        {"recordingMode", c.RecordingMode},
        {"recordingModeSummary", cells[8]},
        {"alarmsSummary", cells[9]},
        {"videoAnalyticsMetadata", cells[10]},
        {"motionHistoryRecording", cells[11]},
        {"storagePerDayGB", c.GetStoragePerDayTB() * 1024},
        {"storagePerDayText", cells[2]},
    });
  });
  const StorageCapacity& p = plan.planning;
  const ordered_json document = {
      {"configurations", std::move(configurations)},
      {"totals",
       {
           {"cameras", cameras},
           {"storagePerDayTB", p.TotalStoragePerDayTB},
           {"storagePerDayText", p.StoragePerDayText},
       }},
      {"planning",
       {
           {"expectedRecordDurationDays", p.ExpectedRecordDurationDays},
           {"storageRequiredText", p.StorageRequiredText},
           {"availableStorageSpace", p.AvailableStorageSpace},
           {"unit", p.AvailableStorageSpaceUnit},
           {"maxRecordingDurationText", p.MaxRecordingDurationText},
       }},
  };
  // A name that is not UTF-8 (files from elsewhere) gets U+FFFD rather than failing the run.
  out << document.dump(2, ' ', false, ordered_json::error_handler_t::replace) << '\n';
}
