#include "cli/summary_formats.h"

#include <algorithm>
#include <cassert>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "calc/config_list.h"
#include "calc/config_list_export.h"
#include "calc/plan_validation.h"
#include "calc/recorders.h"
#include "calc/retention.h"
#include "calc/text_format.h"
#include "cli/display_width.h"

namespace {

using nlohmann::ordered_json;

template <class Visit>
void ForEachConfigInUse(const CameraConfigs& configs, Visit visit) {
  uint32_t row = 0;
  configs.ForEachInUse([&](uint32_t, const ConfigData& config) { visit(row++, config); });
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

std::string Dumped(const ordered_json& json) {
  // A name that is not UTF-8 (files from elsewhere) gets U+FFFD rather than failing the run.
  return json.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

// JSON text on its way to a stream, a megabyte at a time; the rest goes when it is destroyed.
// The values are written by the serializer that dump() uses, kept for the whole document: dump()
// would make one and a result string for every value, which costs more than the writing itself.
class JsonTextBuffer {
 public:
  explicit JsonTextBuffer(std::ostream& out) : out_(out) { text_.reserve(2 * kBlockBytes); }
  JsonTextBuffer(const JsonTextBuffer&) = delete;
  JsonTextBuffer& operator=(const JsonTextBuffer&) = delete;
  ~JsonTextBuffer() { Flush(); }

  // The value as Dumped writes it; returns that text, valid until the next append.
  std::string_view Value(const ordered_json& value) {
    const size_t start = text_.size();
    serializer_.dump(value, /*pretty_print=*/false, /*ensure_ascii=*/false, /*indent_step=*/0);
    return std::string_view(text_).substr(start);
  }
  // A JSON string, made in the storage of the previous one.
  std::string_view Text(std::string_view text) {
    text_value_.get_ref<std::string&>() = text;
    return Value(text_value_);
  }
  template <class N>
  void Number(N number) {
    number_value_ = number;
    Value(number_value_);
  }
  // Text that is already JSON.
  void Json(std::string_view text) {
    text_ += text;
    if (text_.size() >= kBlockBytes) Flush();
  }
  void Flush() {
    out_.write(text_.data(), static_cast<std::streamsize>(text_.size()));
    text_.clear();
  }

 private:
  static constexpr size_t kBlockBytes = size_t{1} << 20;

  std::ostream& out_;
  std::string text_;
  nlohmann::detail::serializer<ordered_json> serializer_{
      nlohmann::detail::output_adapter<char>(text_), ' ', ordered_json::error_handler_t::replace};
  ordered_json text_value_ = "";
  ordered_json number_value_;
};

// The JSON strings of texts that recur throughout a plan (the vocabulary and the summaries made
// of it), escaped by nlohmann once each. Bounded, so that texts that never recur cost only a
// lookup.
class RecurringTexts {
 public:
  void Write(std::string_view text, JsonTextBuffer& out) {
    if (const auto found = json_.find(text); found != json_.end()) {
      out.Json(found->second);
      return;
    }
    const std::string_view json = out.Text(text);
    if (json_.size() < kMostTexts) json_.emplace(text, json);
  }

 private:
  static constexpr size_t kMostTexts = 4096;

  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  std::unordered_map<std::string, std::string, Hash, std::equal_to<>> json_;
};

// The list's column of this heading: its cells are the summaries the window shows.
constexpr size_t kRecordingModeColumn = 8;
constexpr size_t kAlarmsColumn = 9;
constexpr size_t kMetaDataColumn = 10;
constexpr size_t kMotionColumn = 11;

// One configuration's JSON object. nlohmann dumps the object once with every value null; the
// texts between those nulls hold the keys, and each configuration only adds its values.
// A plan whose configurations have retentions of their own: what each keeps and holds.
struct RetentionOfPlan {
  StorageCapacity capacity;
  RetentionFigures figures;
};

class ConfigurationJson {
 public:
  explicit ConfigurationJson(const RetentionOfPlan* retention) : retention_(retention) {
    ordered_json object;
    for (const char* key : {"name", "cameras", "resolution", "frameRate", "encoding", "bitRateKbps",
                            "recordingMode", "recordingModeSummary", "alarmsSummary",
                            "videoAnalyticsMetadata", "motionHistoryRecording", "storagePerDayGB",
                            "storagePerDayText", "breakdownGB", "networkMbps"}) {
      object[key] = nullptr;
    }
    if (retention_ != nullptr) {
      object["retentionDays"] = nullptr;
      object["daysHeld"] = nullptr;
    }
    object["breakdownGB"] = BreakdownJson({});
    for (ordered_json& part : object["breakdownGB"]) part = nullptr;

    const std::string dumped = Dumped(object);
    constexpr std::string_view kNull = "null";
    size_t from = 0;
    for (size_t at = dumped.find(kNull); at != std::string::npos; at = dumped.find(kNull, from)) {
      between_.push_back(dumped.substr(from, at - from));
      from = at + kNull.size();
    }
    between_.push_back(dumped.substr(from));
  }

  void Write(uint32_t row, const ConfigData& c, JsonTextBuffer& out) {
    auto between = between_.cbegin();
    out.Json(*between++);
    const auto text = [&](std::string_view value) {
      out.Text(value);
      out.Json(*between++);
    };
    const auto recurring = [&](std::string_view value) {
      recurring_.Write(value, out);
      out.Json(*between++);
    };
    const auto number = [&](auto value) {
      out.Number(value);
      out.Json(*between++);
    };
    // A count a file held as no count is its text; a configuration without figures has null
    // in place of each figure and says why in its storage text.
    const auto count = [&](uint32_t ConfigData::*field) {
      if (const std::string* written = c.NumberAsWritten(field)) {
        text(*written);
      } else {
        number(c.*field);
      }
    };
    const bool figures = HasFigure(c);
    const auto figure = [&](double value) {
      if (figures) {
        number(value);
      } else {
        out.Json("null");
        out.Json(*between++);
      }
    };
    text(c.ConfigName);
    count(&ConfigData::NumberOfCamera);
    recurring(c.VidResolution);
    count(&ConfigData::FrameRate);
    recurring(c.VidEncoding);
    count(&ConfigData::VideoBitRate);
    recurring(c.RecordingMode);
    recurring(ConfigListCell(row, c, kRecordingModeColumn));
    recurring(ConfigListCell(row, c, kAlarmsColumn));
    recurring(ConfigListCell(row, c, kMetaDataColumn));
    recurring(ConfigListCell(row, c, kMotionColumn));
    const double perDayTB = c.GetStoragePerDayTB();
    figure(perDayTB * 1024);
    text(figures ? FormatStorageTB(perDayTB) : StoragePerDayShown(c));
    const StorageBreakdown parts = StoragePerDayBreakdown(c);
    figure(parts.VideoGB);
    figure(parts.AlarmGB);
    figure(parts.MetaDataGB);
    figure(parts.MotionHistoryGB);
    figure(NetworkLoadMbps(c));
    if (retention_ != nullptr) {
      number(RetentionDaysOf(c, retention_->capacity.ExpectedRecordDurationDays));
      figure(DaysHeld(c, retention_->capacity, retention_->figures));
    }
    assert(between == between_.cend());
  }

 private:
  const RetentionOfPlan* retention_;
  std::vector<std::string> between_;  // one more than the values
  RecurringTexts recurring_;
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

ordered_json RecordersJson(const Plan& plan, const RecorderPlan& recorders) {
  ordered_json items = ordered_json::array();
  for (size_t i = 0; i < recorders.Recorders.size(); ++i) {
    const Recorder& r = recorders.Recorders[i];
    ordered_json configurations = ordered_json::array();
    for (const RecorderShare& share : r.Configurations) {
      configurations.push_back(
          {{"name", plan.configs.Slot(share.Slot).ConfigName}, {"cameras", share.Cameras}});
    }
    items.push_back({{"name", RecorderName(*plan.recorders, i)},
                     {"cameras", r.Cameras},
                     {"configurations", std::move(configurations)},
                     {"incomingMbps", r.IncomingMbps},
                     {"peakIncomingMbps", r.PeakIncomingMbps},
                     {"writeMBps", r.WriteMBps},
                     {"storageRequiredTB", r.RequiredTB},
                     {"disks", r.Disks.Disks},
                     {"arrays", r.Disks.Arrays},
                     {"usableTB", r.Disks.UsableTB},
                     {"daysHeld", r.Disks.DaysHeld}});
  }
  return {{"inUse", recorders.Recorders.size()},
          {"spare", recorders.SpareRecorders},
          {"incomingMbps", recorders.IncomingMbps},
          {"peakIncomingMbps", recorders.PeakIncomingMbps},
          {"outgoingMbps", recorders.OutgoingMbps},
          {"disks", recorders.Disks},
          {"text", RecorderPlanText(recorders)},
          {"refused", recorders.Refused},
          {"items", std::move(items)}};
}

// The recorders' figures under the totals: the site's line, each refusal, then each recorder.
void WriteRecordersText(const Plan& plan, const RecorderPlan& recorders, std::ostream& out) {
  std::vector<Row> rows = {{"Recorders:", RecorderPlanText(recorders)}};
  for (const std::string& refused : recorders.Refused) rows.push_back({"Refused:", refused});
  out << '\n';
  WriteAligned(rows, out);
  for (size_t i = 0; i < recorders.Recorders.size(); ++i) {
    out << RecorderName(*plan.recorders, i) << ":\n";
    rows.clear();
    for (const std::string& line : RecorderLines(plan.configs, recorders.Recorders[i])) {
      const size_t colon = line.find(": ");
      rows.push_back({"  " + line.substr(0, colon + 1), line.substr(colon + 2)});
    }
    WriteAligned(rows, out);
  }
}

}  // namespace

void WriteSummaryText(const Plan& plan, std::ostream& out) {
  std::vector<Row> rows(1);
  for (const ConfigListColumn& column : kConfigListColumns) rows[0].emplace_back(column.heading);
  rows[0].emplace_back("Network Load");
  const StorageCapacity p = CapacityPlanningOf(plan);
  const RetentionFigures retention = RetentionFiguresOf(plan.configs, p);
  if (retention.Used) {
    rows[0].emplace_back("Retention");
    rows[0].emplace_back("Days Held");
  }
  ForEachConfigInUse(plan.configs, [&](uint32_t row, const ConfigData& c) {
    const auto cells = ConfigListRow(row, c);
    rows.emplace_back(cells.begin(), cells.end());
    rows.back().push_back(HasFigure(c) ? NetworkLoadText(NetworkLoadMbps(c)) : std::string());
    if (retention.Used) {
      rows.back().push_back(RetentionText(c, p.ExpectedRecordDurationDays));
      rows.back().push_back(HasFigure(c) ? DaysHeldText(DaysHeld(c, p, retention)) : std::string());
    }
  });
  WriteAligned(rows, out);

  const SiteFigures site = ComputeSiteFigures(plan.configs, p, DiskInputsOf(plan));
  const StorageBreakdown& parts = site.Totals.StoragePerDay;
  out << '\n';
  std::vector<Row> totals = {
      {"Cameras:", CameraCountText(site.Totals.Cameras) + site.Totals.LeftOutText},
      {"Network Load:", NetworkLoadText(site.Totals.NetworkLoadMbps) + site.Totals.LeftOutText},
  };
  if (site.Totals.MeasuredPeak) {
    totals.push_back(
        {"Network Load at Peak (measured):", NetworkLoadText(site.Totals.NetworkPeakLoadMbps)});
  }
  const std::vector<Row> rest = {
      {"Average Write Rate:", WriteRateText(site.Totals.AverageWriteRateMBps)},
      {"Storage Space Requirement (per day):", p.StoragePerDayText},
      {"  Video:", Gigabytes(parts.VideoGB)},
      {"  Alarm Images:", Gigabytes(parts.AlarmGB)},
      {"  Metadata:", Gigabytes(parts.MetaDataGB)},
      {"  Motion History:", Gigabytes(parts.MotionHistoryGB)},
      {"Expected Recording Duration:", ExpectedDurationShown(plan.planning) + " days"},
      {"Storage Space Required:", p.StorageRequiredText},
      {"Available Storage Space:",
       AvailableStorageShown(plan.planning) + " " + p.AvailableStorageSpaceUnit},
      {"Maximum Recording Duration:", p.MaxRecordingDurationText},
      {"Disks:", DiskPlanText(site.Disks)},
  };
  totals.insert(totals.end(), rest.begin(), rest.end());
  if (!p.RetentionHeldText.empty())
    totals.insert(totals.end() - 1, {"Retention Held:", p.RetentionHeldText});
  WriteAligned(totals, out);
  if (plan.recorders) {
    WriteRecordersText(
        plan, PlanRecorders(plan.configs, p.ExpectedRecordDurationDays, *plan.recorders), out);
  }
}

void WriteSummaryCsv(const Plan& plan, std::ostream& out) {
  out << ComposePlanCsv(plan);
}

// The document is written one configuration at a time, one line each, so that a large plan is
// never held a second time as a JSON tree: the configurations go between the brackets of the
// empty array that the rest of the document is dumped with.
void WriteSummaryJson(const Plan& plan, std::ostream& out) {
  const StorageCapacity p = CapacityPlanningOf(plan);
  const SiteFigures site = ComputeSiteFigures(plan.configs, p, DiskInputsOf(plan));
  ordered_json document;
  document["configurations"] = ordered_json::array();
  document["totals"] = {
      {"cameras", site.Totals.Cameras},
      {"storagePerDayTB", p.TotalStoragePerDayTB},
      {"storagePerDayText", p.StoragePerDayText},
      {"networkMbps", site.Totals.NetworkLoadMbps},
      {"averageWriteMBps", site.Totals.AverageWriteRateMBps},
      {"breakdownGB", BreakdownJson(site.Totals.StoragePerDay)},
      {"configurationsLeftOut", site.Totals.ConfigurationsLeftOut},
  };
  if (site.Totals.MeasuredPeak) document["totals"]["networkPeakMbps"] = site.Totals.NetworkPeakLoadMbps;
  // An input a file held as no number is its text.
  const PlanningInputs& inputs = plan.planning;
  document["planning"] = {
      {"expectedRecordDurationDays", inputs.ExpectedRecordDurationAsWritten
                                         ? ordered_json(*inputs.ExpectedRecordDurationAsWritten)
                                         : ordered_json(p.ExpectedRecordDurationDays)},
      {"storageRequiredText", p.StorageRequiredText},
      {"availableStorageSpace", inputs.AvailableStorageSpaceAsWritten
                                    ? ordered_json(*inputs.AvailableStorageSpaceAsWritten)
                                    : ordered_json(p.AvailableStorageSpace)},
      {"unit", p.AvailableStorageSpaceUnit},
      {"maxRecordingDurationText", p.MaxRecordingDurationText},
  };
  if (!p.RetentionHeldText.empty()) document["planning"]["retentionHeldText"] = p.RetentionHeldText;
  document["disks"] = DisksJson(DiskInputsOf(plan), site.Disks);
  if (plan.recorders) {
    document["recorders"] = RecordersJson(
        plan, PlanRecorders(plan.configs, p.ExpectedRecordDurationDays, *plan.recorders));
  }
  RetentionOfPlan retention{p, RetentionFiguresOf(plan.configs, p)};

  const std::string frame = Dumped(document);
  const size_t arrayEnd = frame.find("[]") + 1;  // the configurations come first
  JsonTextBuffer text(out);
  text.Json(std::string_view(frame).substr(0, arrayEnd));
  ConfigurationJson configuration(retention.figures.Used ? &retention : nullptr);
  std::string_view separator = "\n";
  ForEachConfigInUse(plan.configs, [&](uint32_t row, const ConfigData& c) {
    text.Json(separator);
    configuration.Write(row, c, text);
    separator = ",\n";
  });
  text.Json("\n");
  text.Json(std::string_view(frame).substr(arrayEnd));
  text.Json("\n");
}
