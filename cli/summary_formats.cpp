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

ordered_json ConfigurationJson(uint32_t row, const ConfigData& c) {
  const auto cells = ConfigListRow(row, c);
  return {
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
      {"breakdownGB", BreakdownJson(StoragePerDayBreakdown(c))},
      {"networkMbps", NetworkLoadMbps(c)},
  };
}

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

void WriteSummaryCsv(const Plan& plan, std::ostream& out) { out << ConfigListCsv(plan.configs); }

void WriteSummaryJson(const Plan& plan, std::ostream& out) {
  ordered_json configurations = ordered_json::array();
  ForEachConfigInUse(plan.configs, [&configurations](uint32_t row, const ConfigData& c) {
    configurations.push_back(ConfigurationJson(row, c));
  });
  const StorageCapacity& p = plan.planning;
  const SiteFigures site = ComputeSiteFigures(plan.configs, p, plan.disks);
  const ordered_json document = {
      {"configurations", std::move(configurations)},
      {"totals",
       {
           {"cameras", site.Totals.Cameras},
           {"storagePerDayTB", p.TotalStoragePerDayTB},
           {"storagePerDayText", p.StoragePerDayText},
           {"networkMbps", site.Totals.NetworkLoadMbps},
           {"averageWriteMBps", site.Totals.AverageWriteRateMBps},
           {"breakdownGB", BreakdownJson(site.Totals.StoragePerDay)},
       }},
      {"planning",
       {
           {"expectedRecordDurationDays", p.ExpectedRecordDurationDays},
           {"storageRequiredText", p.StorageRequiredText},
           {"availableStorageSpace", p.AvailableStorageSpace},
           {"unit", p.AvailableStorageSpaceUnit},
           {"maxRecordingDurationText", p.MaxRecordingDurationText},
       }},
      {"disks", DisksJson(plan.disks, site.Disks)},
  };
  // A name that is not UTF-8 (files from elsewhere) gets U+FFFD rather than failing the run.
  out << document.dump(2, ' ', false, ordered_json::error_handler_t::replace) << '\n';
}
