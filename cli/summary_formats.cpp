#include "cli/summary_formats.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "calc/config_list.h"
#include "calc/config_list_export.h"
#include "calc/text_format.h"

namespace {

using nlohmann::ordered_json;

// Terminal columns a UTF-8 text takes: one per character.
size_t DisplayWidth(std::string_view text) {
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

using Row = std::vector<std::string>;

void WriteAligned(const std::vector<Row>& rows, std::ostream& out) {
  std::vector<size_t> widths(rows.front().size(), 0);
  for (const Row& row : rows) {
    for (size_t c = 0; c < widths.size(); ++c)
      widths[c] = std::max(widths[c], DisplayWidth(row[c]));
  }
  for (const Row& row : rows) {
    std::string line;
    for (size_t c = 0; c < widths.size(); ++c) {
      line += row[c];
      if (c + 1 < widths.size()) line.append(widths[c] - DisplayWidth(row[c]) + 2, ' ');
    }
    out << line << '\n';
  }
}

std::string Gigabytes(double gigabytes) { return FormatFixed(gigabytes, 3) + " GB"; }

ordered_json BreakdownJson(const StorageBreakdown& parts) {
  return {{"video", parts.VideoGB},
          {"alarmImages", parts.AlarmGB},
          {"metadata", parts.MetaDataGB},
          {"motionHistory", parts.MotionHistoryGB}};
}

// The list's column of this heading: its cells are the summaries the window shows.
constexpr size_t kRecordingModeColumn = 8;
constexpr size_t kAlarmsColumn = 9;
constexpr size_t kMetaDataColumn = 10;
constexpr size_t kMotionColumn = 11;

// One configuration's JSON object. The keys are made once; every configuration then only
// replaces the values in place, which keeps a plan of 100,000 configurations from spending
// most of its time making and freeing the same keys.
class ConfigurationJson {
 public:
  ConfigurationJson() {
    for (const char* key : {"name", "cameras", "resolution", "frameRate", "encoding", "bitRateKbps",
                            "recordingMode", "recordingModeSummary", "alarmsSummary",
                            "videoAnalyticsMetadata", "motionHistoryRecording", "storagePerDayGB",
                            "storagePerDayText", "breakdownGB", "networkMbps"}) {
      json_[key] = "";
    }
    json_["breakdownGB"] = BreakdownJson({});
  }

  const ordered_json& Of(uint32_t row, const ConfigData& c) {
    auto value = json_.begin();
    Text(*value++, c.ConfigName);
    *value++ = c.NumberOfCamera;
    Text(*value++, c.VidResolution);
    *value++ = c.FrameRate;
    Text(*value++, c.VidEncoding);
    *value++ = c.VideoBitRate;
    Text(*value++, c.RecordingMode);
    Text(*value++, ConfigListCell(row, c, kRecordingModeColumn));
    Text(*value++, ConfigListCell(row, c, kAlarmsColumn));
    Text(*value++, ConfigListCell(row, c, kMetaDataColumn));
    Text(*value++, ConfigListCell(row, c, kMotionColumn));
    const double perDayTB = c.GetStoragePerDayTB();
    *value++ = perDayTB * 1024;
    Text(*value++, FormatStorageTB(perDayTB));
    const StorageBreakdown parts = StoragePerDayBreakdown(c);
    auto part = (value++)->begin();
    *part++ = parts.VideoGB;
    *part++ = parts.AlarmGB;
    *part++ = parts.MetaDataGB;
    *part++ = parts.MotionHistoryGB;
    *value++ = NetworkLoadMbps(c);
    return json_;
  }

 private:
  // Into the string the value already holds, reusing its storage.
  static void Text(ordered_json& value, const std::string& text) {
    value.get_ref<std::string&>() = text;
  }

  ordered_json json_;
};

ordered_json DisksJson(const SitePlanning& inputs, const DiskPlan& plan) {
  return {
      {"diskSizeTB", inputs.DiskSizeTB},
      {"raidLevel", RaidLevelText(inputs.Level)},
      {"disksPerArray", inputs.DisksPerArray},
      {"hotSpares", inputs.HotSpares},
      {"reservePercent", inputs.ReservePercent},
      {"disks", plan.Disks},
      {"arrays", plan.Arrays},
      {"usableTB", plan.UsableTB},
      {"rawTB", plan.RawTB},
      {"daysHeld", plan.DaysHeld},
      {"requiredTB", plan.RequiredTB},
      {"dataDisks", plan.DataDisks},
      {"text", DiskPlanText(plan)},
  };
}

}  // namespace

void WriteSummaryText(const Plan& plan, std::ostream& out) {
  std::vector<Row> rows(1);
  for (const ConfigListColumn& column : kConfigListColumns) rows[0].emplace_back(column.heading);
  rows[0].emplace_back("Network Load");
  ForEachConfigInUse(plan.configs, [&rows](uint32_t row, const ConfigData& c) {
    const auto cells = ConfigListRow(row, c);
    rows.emplace_back(cells.begin(), cells.end());
    rows.back().push_back(NetworkLoadText(NetworkLoadMbps(c)));
  });
  WriteAligned(rows, out);

  const StorageCapacity& p = plan.planning;
  const SiteFigures site = ComputeSiteFigures(plan.configs, p, plan.disks);
  const StorageBreakdown& parts = site.Totals.StoragePerDay;
  out << '\n';
  WriteAligned(
      {
          {"Cameras:", CameraCountText(site.Totals.Cameras)},
          {"Network Load:", NetworkLoadText(site.Totals.NetworkLoadMbps)},
          {"Average Write Rate:", WriteRateText(site.Totals.AverageWriteRateMBps)},
          {"Storage Space Requirement (per day):", p.StoragePerDayText},
          {"  Video:", Gigabytes(parts.VideoGB)},
          {"  Alarm Images:", Gigabytes(parts.AlarmGB)},
          {"  Metadata:", Gigabytes(parts.MetaDataGB)},
          {"  Motion History:", Gigabytes(parts.MotionHistoryGB)},
          {"Expected Recording Duration:",
           FormatGeneral(p.ExpectedRecordDurationDays, 15) + " days"},
          {"Storage Space Required:", p.StorageRequiredText},
          {"Available Storage Space:",
           std::to_string(p.AvailableStorageSpace) + " " + p.AvailableStorageSpaceUnit},
          {"Maximum Recording Duration:", p.MaxRecordingDurationText},
          {"Disks:", DiskPlanText(site.Disks)},
      },
      out);
}

void WriteSummaryCsv(const Plan& plan, std::ostream& out) {
  out << ComposeConfigListCsv(plan.configs);
}

std::string Dumped(const ordered_json& json) {
  // A name that is not UTF-8 (files from elsewhere) gets U+FFFD rather than failing the run.
  return json.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

// The document is written one configuration at a time, one line each, so that a large plan is
// never held a second time as a JSON tree: the configurations go between the brackets of the
// empty array that the rest of the document is dumped with.
void WriteSummaryJson(const Plan& plan, std::ostream& out) {
  const StorageCapacity& p = plan.planning;
  const SiteFigures site = ComputeSiteFigures(plan.configs, p, plan.disks);
  ordered_json document;
  document["configurations"] = ordered_json::array();
  document["totals"] = {
      {"cameras", site.Totals.Cameras},
      {"storagePerDayTB", p.TotalStoragePerDayTB},
      {"storagePerDayText", p.StoragePerDayText},
      {"networkMbps", site.Totals.NetworkLoadMbps},
      {"averageWriteMBps", site.Totals.AverageWriteRateMBps},
      {"breakdownGB", BreakdownJson(site.Totals.StoragePerDay)},
  };
  document["planning"] = {
      {"expectedRecordDurationDays", p.ExpectedRecordDurationDays},
      {"storageRequiredText", p.StorageRequiredText},
      {"availableStorageSpace", p.AvailableStorageSpace},
      {"unit", p.AvailableStorageSpaceUnit},
      {"maxRecordingDurationText", p.MaxRecordingDurationText},
  };
  document["disks"] = DisksJson(plan.disks, site.Disks);

  const std::string frame = Dumped(document);
  const size_t arrayEnd = frame.find("[]") + 1;  // the configurations come first
  out << std::string_view(frame).substr(0, arrayEnd) << '\n';
  ConfigurationJson configuration;
  std::string_view separator;
  ForEachConfigInUse(plan.configs, [&](uint32_t row, const ConfigData& c) {
    out << separator << Dumped(configuration.Of(row, c));
    separator = ",\n";
  });
  out << '\n' << std::string_view(frame).substr(arrayEnd) << '\n';
}
