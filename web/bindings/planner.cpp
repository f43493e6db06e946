#include "web/bindings/planner.h"

#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <string_view>

#include "calc/config_list.h"
#include "calc/config_list_export.h"
#include "calc/copy_name.h"
#include "calc/editor_rules.h"
#include "calc/input_ranges.h"
#include "calc/input_tips.h"
#include "calc/plan_validation.h"
#include "calc/site_planning.h"
#include "calc/storage_chart_bars.h"
#include "calc/text_format.h"
#include "calc/vocabularies.h"
#include "config_file/config_file_commands.h"
#include "config_file/config_file_writer.h"
#include "ostrel_version.h"
#include "report/report_content.h"
#include "report/report_font.h"
#include "report/storage_report.h"
#include "web/bindings/config_json.h"

namespace {

using nlohmann::json;

constexpr std::string_view kProgramTitle = "OstrelStorageSpaceCalculator";
// As many bars as the desktop's chart draws.
constexpr size_t kChartBars = 20;

std::string Dumped(const json& value) {
  // A name from a file that is not UTF-8 gets U+FFFD rather than failing the view.
  return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

json Refused(std::string_view title, std::string_view message) {
  return {{"ok", false}, {"title", title}, {"message", message}};
}

json Done() { return {{"ok", true}}; }

std::string Gigabytes(double gigabytes) { return FormatFixed(gigabytes, 3) + " GB"; }

// The list columns that show a value outside its input's range.
json OutOfRangeColumns(const ConfigData& c) {
  json columns = json::array();
  const auto outside = [&c](std::initializer_list<NumericInput> inputs) {
    for (const NumericInput input : inputs) {
      const NumericInputLimit& limit = LimitOf(input);
      if (c.*limit.field > limit.largest) return true;
    }
    return false;
  };
  using I = NumericInput;
  if (outside({I::NumberOfCamera})) columns.push_back(3);
  if (outside({I::FrameRate})) columns.push_back(5);
  if (outside({I::VideoBitRate})) columns.push_back(7);
  if (outside({I::HoursPerDay, I::PreAlarmDuration, I::PostAlarmDuration})) columns.push_back(8);
  if (outside({I::AlarmsPerHours, I::SaveImageForPercentAlarms})) columns.push_back(9);
  if (outside({I::MetaDataRecordFrameRate, I::ObjExistancePercent, I::AvgNumOfObjects}))
    columns.push_back(10);
  if (outside({I::MotionRecordFrameRate})) columns.push_back(11);
  return columns;
}

json RowsJson(const CameraConfigs& configs) {
  json rows = json::array();
  uint32_t row = 0;
  configs.ForEachInUse([&](uint32_t, const ConfigData& c) {
    json cells = json::array();
    for (std::string& cell : ConfigListRow(row++, c)) cells.push_back(OnOneLine(std::move(cell)));
    rows.push_back({{"cells", std::move(cells)}, {"outOfRange", OutOfRangeColumns(c)}});
  });
  return rows;
}

json ChartJson(const CameraConfigs& configs) {
  json bars = json::array();
  for (const StorageChartBar& bar : StorageChartBars(configs, kChartBars)) {
    const StorageBreakdown& parts = bar.StoragePerDay;
    bars.push_back({{"label", OnOneLine(bar.Label)},
                    {"videoTB", parts.VideoGB / 1024},
                    {"alarmTB", parts.AlarmGB / 1024},
                    {"metaDataTB", parts.MetaDataGB / 1024},
                    {"motionTB", parts.MotionHistoryGB / 1024},
                    {"totalTB", bar.StoragePerDayTB},
                    {"totalText", FormatStorageTB(bar.StoragePerDayTB)}});
  }
  return {{"bars", std::move(bars)}};
}

json BreakdownJson(const StorageBreakdown& parts) {
  json list = json::array();
  for (const auto& [part, gigabytes] :
       {std::pair{"Video", parts.VideoGB}, std::pair{"Alarm Images", parts.AlarmGB},
        std::pair{"Metadata", parts.MetaDataGB},
        std::pair{"Motion History", parts.MotionHistoryGB}}) {
    list.push_back({{"part", part}, {"text", Gigabytes(gigabytes)}, {"gb", gigabytes}});
  }
  return list;
}

json ProjectJson(const ProjectDetails& project) {
  return {{"name", project.Name},
          {"customer", project.Customer},
          {"preparedBy", project.PreparedBy},
          {"notes", project.Notes}};
}

std::string TextOf(const json& object, const char* key, const std::string& otherwise) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : otherwise;
}

template <class Number>
Number NumberOf(const json& object, const char* key, Number otherwise) {
  const auto found = object.find(key);
  if (found == object.end() || !found->is_number()) return otherwise;
  return found->get<Number>();
}

json ParsedObject(const std::string& text) {
  json parsed = json::parse(text, nullptr, /*allow_exceptions=*/false);
  return parsed.is_object() ? parsed : json::object();
}

// A private folder for the files the module reads and writes on the page's behalf.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::error_code error;
    std::string pattern = (std::filesystem::temp_directory_path(error) / "planner-XXXXXX").string();
    if (!error && mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code error;
    if (!path_.empty()) std::filesystem::remove_all(path_, error);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  bool Made() const { return !path_.empty(); }
  // The file's own name, so that a message that names the file names the user's.
  std::string PathOf(const std::string& fileName) const {
    std::string name = std::filesystem::path(fileName).filename().string();
    if (name.empty() || name == "." || name == "..") name = "plan.xml";
    return (std::filesystem::path(path_) / name).string();
  }

 private:
  std::string path_;
};

bool WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out.flush());
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::tm LocalTimeNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

}  // namespace

Planner::Planner() = default;

std::string Planner::View() const {
  const Plan& plan = Current();
  const StorageCapacity capacity = CapacityPlanningOf(plan);
  const SiteFigures site = ComputeSiteFigures(plan.configs, capacity, plan.disks);
  json columns = json::array();
  for (const ConfigListColumn& column : kConfigListColumns) columns.push_back(column.heading);
  const SiteTotals& totals = site.Totals;
  json view = {
      {"columns", std::move(columns)},
      {"rows", RowsJson(plan.configs)},
      {"totals",
       {{"cameras", CameraCountText(totals.Cameras)},
        {"networkLoadText", NetworkLoadText(totals.NetworkLoadMbps)},
        {"networkPeakText", totals.MeasuredPeak ? NetworkLoadText(totals.NetworkPeakLoadMbps) : ""},
        {"averageWriteRateText", WriteRateText(totals.AverageWriteRateMBps)},
        {"storagePerDayText", capacity.StoragePerDayText}}},
      {"breakdown", BreakdownJson(totals.StoragePerDay)},
      {"planning",
       {{"expectedRecordDurationDays", plan.planning.ExpectedRecordDurationDays},
        {"expectedText", FormatGeneral(plan.planning.ExpectedRecordDurationDays, 15)},
        {"availableStorageSpace", plan.planning.AvailableStorageSpace},
        {"unit", plan.planning.AvailableStorageSpaceUnit},
        {"storagePerDayText", capacity.StoragePerDayText},
        {"storageRequiredText", capacity.StorageRequiredText},
        {"maxRecordingDurationText", capacity.MaxRecordingDurationText}}},
      {"disks",
       {{"diskSizeTB", plan.disks.DiskSizeTB},
        {"raidLevel", RaidLevelText(plan.disks.Level)},
        {"disksPerArray", plan.disks.DisksPerArray},
        {"hotSpares", plan.disks.HotSpares},
        {"reservePercent", plan.disks.ReservePercent},
        // A level that allows one count only (RAID 1) leaves nothing to type.
        {"disksPerArrayFixed", DisksPerArrayRangeOf(plan.disks.Level).Minimum ==
                                   DisksPerArrayRangeOf(plan.disks.Level).Maximum},
        {"planText", DiskPlanText(site.Disks)}}},
      {"chart", ChartJson(plan.configs)},
      {"project", ProjectJson(plan.project)},
      {"paper", paper_},
      {"fileName", fileName_},
      {"modified", history_.Modified()},
      {"canUndo", history_.CanUndo()},
      {"canRedo", history_.CanRedo()},
  };
  return Dumped(view);
}

std::string Planner::NewConfig() const {
  ConfigData record;
  Current().configs.ProposeConfigName(record.ConfigName);
  return Dumped(ConfigJson(record));
}

std::string Planner::ConfigAt(std::size_t row) const {
  const CameraConfigs& configs = Current().configs;
  const auto slot = configs.SlotOfRow(static_cast<uint32_t>(row));
  if (!slot) return Dumped(json::object());
  return Dumped(ConfigJson(configs.Slot(*slot)));
}

std::string Planner::EditorState(const std::string& configJson) const {
  ConfigData record;
  ApplyConfigJson(ParsedObject(configJson), record);
  std::string limit;
  if (record.AutoCalBitRate) {
    const BitRateEstimate estimate =
        EstimateReferenceBitRate(record.VidResolution, record.FrameRate, record.VidEncoding);
    record.VideoBitRate = static_cast<uint32_t>(estimate.BitRate);
    limit = BitRateLimitText(estimate.Status);
  }
  const ModeInputsEnabled mode = ModeInputsFor(record.RecordingMode).value_or(ModeInputsEnabled{});
  const MetaDataInputsEnabled meta =
      MetaDataInputsFor(record.MetaDataRecordingEnabled, record.MotionRecordEnabled);
  json outOfRange = json::array();
  for (const NumericInputLimit& input : kNumericInputLimits) {
    if (record.*input.field > input.largest) outOfRange.push_back(KeyOfNumericInput(input.input));
  }
  std::string storage;
  record.FormatStoragePerDay(storage);
  const json state = {
      {"config", ConfigJson(record)},
      {"storagePerDayText", storage},
      {"limitText", limit},
      {"enabled",
       {{"bitRateKbps", !record.AutoCalBitRate},
        {"hoursPerDay", mode.hoursPerDay},
        {"preAlarmSeconds", mode.preAlarm},
        {"postAlarmSeconds", mode.postAlarm},
        {"saveImagePercent", IsSwitchOn(record.SaveAlarmImageEnabled)},
        {"metaDataFrameRate", meta.objects},
        {"objectExistencePercent", meta.objects},
        {"objectCount", meta.objects},
        {"motionHistory", meta.motionSwitch},
        {"motionFrameRate", meta.motion},
        {"motionGridSize", meta.motion}}},
      {"outOfRange", std::move(outOfRange)},
  };
  return Dumped(state);
}

std::string Planner::Change(Plan next, std::string typing) {
  history_.Push(std::move(next), std::move(typing));
  return Dumped(Done());
}

std::string Planner::Add(const std::string& configJson) {
  ConfigData record;
  ApplyConfigJson(ParsedObject(configJson), record);
  return AddRecord(std::move(record));
}

std::string Planner::AddRecord(ConfigData record) {
  Plan next = Current();
  if (!next.configs.IsConfigNameAvailable(record.ConfigName)) {
    return Dumped(Refused("Validation Error",
                          "The configuration name already exists. Please type another config name"));
  }
  uint32_t slot = 0;
  switch (next.configs.ReserveSlotForNew(slot)) {
    case ConfigSetOutcome::Done:
      break;
    case ConfigSetOutcome::LimitReached:
      return Dumped(
          Refused("Validation", "Maximum number of configs already set. Unable to add new config"));
    default:
      return Dumped(Refused("Error", "Unable to add config (2). Please try again"));
  }
  record.InUse = false;
  record.CopyTo(next.configs.Slot(slot));
  if (next.configs.CommitNewConfig(slot) != ConfigSetOutcome::Done)
    return Dumped(Refused("Error", "Unable to add config (3). Please try again"));
  return Change(std::move(next));
}

std::string Planner::Edit(std::size_t row, const std::string& configJson) {
  Plan next = Current();
  const auto slot = next.configs.SlotOfRow(static_cast<uint32_t>(row));
  if (!slot) return Dumped(Refused("Validation Error", "Please select configuration to edit"));
  ConfigData& record = next.configs.Slot(*slot);
  const std::string name = record.ConfigName;  // the editor does not rename
  ApplyConfigJson(ParsedObject(configJson), record);
  record.ConfigName = name;
  record.InUse = true;
  if (record == Current().configs.Slot(*slot)) return Dumped(Done());
  return Change(std::move(next));
}

std::string Planner::CopyProposal(std::size_t row) const {
  const CameraConfigs& configs = Current().configs;
  const auto source = configs.SlotOfRow(static_cast<uint32_t>(row));
  if (!source) return Dumped(Refused("Validation Error", "Please select configuration to edit"));
  json proposal = ConfigJson(configs.Slot(*source));
  proposal["name"] = ProposeCopyName(configs, configs.Slot(*source).ConfigName);
  return Dumped({{"ok", true}, {"config", std::move(proposal)}});
}

std::string Planner::AddCopy(std::size_t row, const std::string& configJson) {
  const CameraConfigs& configs = Current().configs;
  const auto source = configs.SlotOfRow(static_cast<uint32_t>(row));
  if (!source) return Dumped(Refused("Validation Error", "Please select configuration to edit"));
  // The whole record, its measurement too, as the editor left it.
  ConfigData copy = configs.Slot(*source);
  ApplyConfigJson(ParsedObject(configJson), copy);
  return AddRecord(std::move(copy));
}

std::string Planner::Delete(const std::vector<std::size_t>& rows) {
  if (rows.empty())
    return Dumped(Refused("Validation Error", "Please select configuration to delete"));
  Plan next = Current();
  std::set<uint32_t> slots;
  for (const std::size_t row : rows) {
    if (const auto slot = next.configs.SlotOfRow(static_cast<uint32_t>(row))) slots.insert(*slot);
  }
  if (slots.empty())
    return Dumped(Refused("Error", "Unable to delete the configuration. Please try again"));
  for (auto slot = slots.rbegin(); slot != slots.rend(); ++slot) next.configs.FreeSlot(*slot);
  return Change(std::move(next));
}

std::string Planner::SetPlanning(const std::string& planningJson) {
  const json given = ParsedObject(planningJson);
  Plan next = Current();
  PlanningInputs& planning = next.planning;
  planning.ExpectedRecordDurationDays =
      NumberOf(given, "expectedRecordDurationDays", planning.ExpectedRecordDurationDays);
  planning.AvailableStorageSpace =
      NumberOf(given, "availableStorageSpace", planning.AvailableStorageSpace);
  const std::string unit = TextOf(given, "unit", planning.AvailableStorageSpaceUnit);
  if (unit == kUnitGB || unit == kUnitTB) planning.AvailableStorageSpaceUnit = unit;
  if (planning == Current().planning) return Dumped(Done());
  return Change(std::move(next), TextOf(given, "typing", ""));
}

std::string Planner::SetDisks(const std::string& disksJson) {
  const json given = ParsedObject(disksJson);
  Plan next = Current();
  SitePlanning& disks = next.disks;
  const SitePlanning before = disks;
  disks.DiskSizeTB = NumberOf(given, "diskSizeTB", disks.DiskSizeTB);
  if (const auto level = RaidLevelFromText(TextOf(given, "raidLevel", ""))) disks.Level = *level;
  disks.DisksPerArray = NumberOf(given, "disksPerArray", disks.DisksPerArray);
  disks.HotSpares = NumberOf(given, "hotSpares", disks.HotSpares);
  disks.ReservePercent = NumberOf(given, "reservePercent", disks.ReservePercent);
  const uint32_t asked = disks.DisksPerArray;
  disks = ClampedSitePlanning(disks);
  json outcome = Done();
  if (disks.Level != before.Level && disks.DisksPerArray != asked)
    outcome["tip"] = DisksPerArrayChangedTip(disks.Level, asked, disks.DisksPerArray);
  if (disks != Current().disks) history_.Push(std::move(next), TextOf(given, "typing", ""));
  return Dumped(outcome);
}

std::string Planner::SetProject(const std::string& projectJson) {
  const json given = ParsedObject(projectJson);
  Plan next = Current();
  ProjectDetails& project = next.project;
  project.Name = TextOf(given, "name", project.Name);
  project.Customer = TextOf(given, "customer", project.Customer);
  project.PreparedBy = TextOf(given, "preparedBy", project.PreparedBy);
  project.Notes = TextOf(given, "notes", project.Notes);
  if (project == Current().project) return Dumped(Done());
  return Change(std::move(next));
}

void Planner::SetPaper(const std::string& paper) {
  if (paper == "A4" || paper == "Letter") paper_ = paper;
}

bool Planner::Undo() { return history_.Undo(); }
bool Planner::Redo() { return history_.Redo(); }

std::string Planner::Open(const std::string& bytes, const std::string& fileName) {
  return OpenBytes(bytes, fileName, /*unsaved=*/false);
}

std::string Planner::Restore(const std::string& bytes, const std::string& fileName) {
  return OpenBytes(bytes, fileName, /*unsaved=*/true);
}

std::string Planner::OpenBytes(const std::string& bytes, const std::string& fileName,
                               bool unsaved) {
  const ScratchFolder folder;
  const std::string path = folder.PathOf(fileName);
  if (!folder.Made() || !WriteBytes(path, bytes))
    return Dumped(Refused(kProgramTitle, std::string(kReadingErrorText)));
  // Read beside the shown plan, which keeps its planning inputs where the file has none.
  PlanReadResult read = LoadConfiguration(path, Plan{CameraConfigs(), Current().planning, {}, {}});
  if (!read.Succeeded()) return Dumped(Refused(kProgramTitle, LoadFailureText(read.Failure())));
  const std::vector<PlanValueProblem> problems = read.Problems();
  history_.Reset(std::move(read.Value()), unsaved);
  fileName_ = fileName.empty() ? std::string() : std::filesystem::path(path).filename().string();
  return Dumped({{"ok", true},
                 {"title", kProgramTitle},
                 {"message", ""},
                 {"problems", problems.empty() ? "" : PlanValueProblemsText(problems)}});
}

std::string Planner::Save(std::string* outcome) const {
  if (Current().configs.UsedCount() == 0 || Current().configs.InUseCount() == 0) {
    *outcome = Dumped(Refused(kProgramTitle, kNoConfigurationsToSaveText));
    return {};
  }
  *outcome = Dumped(Done());
  return ComposePlanFile(Current());
}

void Planner::MarkSaved(const std::string& fileName) {
  history_.MarkSaved();
  if (!fileName.empty()) fileName_ = std::filesystem::path(fileName).filename().string();
}

std::string Planner::ExportCsv(std::string* outcome) const {
  if (Current().configs.UsedCount() == 0) {
    *outcome = Dumped(Refused(kProgramTitle, kNoConfigurationsToSaveText));
    return {};
  }
  *outcome = Dumped(Done());
  return ComposeConfigListCsv(Current().configs);
}

std::string Planner::CopyRows(const std::vector<std::size_t>& rows) const {
  std::vector<uint32_t> list;
  for (const std::size_t row : rows) list.push_back(static_cast<uint32_t>(row));
  return ComposeConfigListRowsTsv(Current().configs, list);
}

std::string Planner::ReportCharactersMissing() const {
  const StorageReportContent content = ReportContentOf(Current(), kOstrelVersionText, {});
  const std::vector<std::string> notShown = ReportTextStyleOf(content).namesNotShown;
  return notShown.empty() ? std::string() : NamesNotShownText(notShown);
}

std::string Planner::Report(std::string* outcome) const {
  if (Current().configs.InUseCount() == 0) {
    *outcome = Dumped(Refused(kProgramTitle, kNoConfigurationsToSaveText));
    return {};
  }
  StorageReportContent content = ReportContentOf(Current(), kOstrelVersionText, LocalTimeNow());
  content.Paper = paper_ == "Letter" ? PaperSize::USLetter : PaperSize::A4;
  const std::vector<std::string> notShown = ReportTextStyleOf(content).namesNotShown;
  const ScratchFolder folder;
  const std::string path = folder.PathOf(ProposedReportFileName(content.LocalTime));
  const StorageReportResult result =
      folder.Made() ? WriteStorageReport(content, path, {}) : StorageReportResult{};
  if (!result.written) {
    *outcome = Dumped(Refused(kProgramTitle, result.errorText.empty() ? "The report could not be written."
                                                                        : result.errorText));
    return {};
  }
  *outcome = Dumped({{"ok", true},
                     {"fileName", ProposedReportFileName(content.LocalTime)},
                     {"namesNotShown", notShown.empty() ? "" : NamesNotShownText(notShown)}});
  return ReadBytes(path);
}

namespace {

std::optional<NumberRange> RangeOfKey(const std::string& key, const json& context,
                                      const Plan& plan) {
  if (const auto input = NumericInputOfKey(key)) return EditorInputRange(*input);
  if (key == "expectedRecordDurationDays") return kExpectedRecordDurationRange;
  if (key == "availableStorageSpace")
    return AvailableStorageSpaceRange(TextOf(context, "unit", plan.planning.AvailableStorageSpaceUnit));
  if (key == "diskSizeTB") return kDiskSizeRange;
  if (key == "disksPerArray") {
    const auto level = RaidLevelFromText(TextOf(context, "raidLevel", ""));
    return DisksPerArrayInputRange(level.value_or(plan.disks.Level));
  }
  if (key == "hotSpares") return kHotSparesRange;
  if (key == "reservePercent") return kReserveRange;
  return std::nullopt;
}

json Verdict(std::string_view verdict, std::string_view tip) {
  return {{"verdict", verdict}, {"tip", tip}};
}

}  // namespace

std::string Planner::CheckTyped(const std::string& key, const std::string& text,
                                const std::string& contextJson) const {
  const json context = ParsedObject(contextJson);
  const std::optional<NumberRange> range = RangeOfKey(key, context, Current());
  if (!range) return Dumped(Verdict("fits", ""));
  const bool decimal = range->decimals != 0;
  for (size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if ((c >= '0' && c <= '9') || (decimal && c == '.')) continue;
    if (key == "availableStorageSpace" && IsDecimalSeparator(static_cast<unsigned char>(c))) {
      const std::string unit = TextOf(context, "unit", Current().planning.AvailableStorageSpaceUnit);
      return Dumped(Verdict("refused", StorageFractionTip(text.substr(0, at), text.substr(at + 1), unit)));
    }
    return Dumped(Verdict("refused", decimal ? kDecimalNumberTip : kDigitsOnlyTip));
  }
  switch (CheckTypedNumber(*range, text)) {
    case TypedNumber::Fits:
      return Dumped(Verdict("fits", ""));
    case TypedNumber::Incomplete:
      return Dumped(Verdict("incomplete", RangeTip(*range)));
    case TypedNumber::Refused:
      break;
  }
  return Dumped(Verdict("refused", RangeTip(*range)));
}

std::string Planner::Vocabularies() const {
  json resolutions = json::array();
  for (const ResolutionChoice& choice : kResolutions) resolutions.push_back(choice.text);
  json raid = json::array();
  for (const RaidLevel level : kRaidLevels) raid.push_back(RaidLevelText(level));
  json ranges = json::object();
  const auto add = [&ranges](std::string_view key, const NumberRange& range) {
    ranges[std::string(key)] = {{"minimum", range.minimum}, {"maximum", range.maximum},
                                {"decimals", range.decimals}, {"step", range.step},
                                {"tip", RangeTip(range)}};
  };
  for (const NumericInputLimit& input : kNumericInputLimits)
    add(KeyOfNumericInput(input.input), EditorInputRange(input.input));
  add("expectedRecordDurationDays", kExpectedRecordDurationRange);
  add("availableStorageSpace", AvailableStorageSpaceRange(Current().planning.AvailableStorageSpaceUnit));
  add("diskSizeTB", kDiskSizeRange);
  add("disksPerArray", DisksPerArrayInputRange(Current().disks.Level));
  add("hotSpares", kHotSparesRange);
  add("reservePercent", kReserveRange);
  const json vocabularies = {
      {"resolutions", std::move(resolutions)},
      {"encodings", kEncodings},
      {"recordingModes", kRecordingModes},
      {"yesNo", kSwitchValues},
      {"gridSizes", kGridSizes},
      {"units", {kUnitGB, kUnitTB}},
      {"raidLevels", std::move(raid)},
      {"papers", {"A4", "Letter"}},
      {"ranges", std::move(ranges)},
  };
  return Dumped(vocabularies);
}
