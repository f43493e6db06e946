#include "web/bindings/planner.h"

#include <ctime>
#include <filesystem>
#include <set>
#include <string_view>
#include <utility>

#include "calc/config_list_export.h"
#include "calc/config_name.h"
#include "calc/copy_name.h"
#include "calc/input_ranges.h"
#include "calc/measured_settings.h"
#include "calc/plan_validation.h"
#include "calc/site_planning.h"
#include "config_file/config_file_commands.h"
#include "config_file/config_file_writer.h"
#include "ostrel_version.h"
#include "report/report_content.h"
#include "report/report_font.h"
#include "report/storage_report.h"
#include "web/bindings/config_json.h"
#include "web/bindings/input_json.h"
#include "web/bindings/json_text.h"
#include "web/bindings/scratch_folder.h"
#include "web/bindings/view_json.h"

using page_json::Done;
using page_json::Dumped;
using page_json::json;
using page_json::NumberOf;
using page_json::ParsedObject;
using page_json::Refused;
using page_json::TextOf;

namespace {

constexpr std::string_view kProgramTitle = "OstrelStorageSpaceCalculator";

}  // namespace

Planner::Planner() = default;

std::string Planner::View() const {
  json view = PlanViewJson(Current());
  view["paper"] = paper_;
  view["fileName"] = history_.FileName();
  view["modified"] = history_.Modified();
  view["canUndo"] = history_.CanUndo();
  view["canRedo"] = history_.CanRedo();
  return Dumped(view);
}

std::string Planner::EditorState(const std::string& configJson) const {
  ConfigData record;
  ApplyConfigJson(ParsedObject(configJson), record);
  return Dumped(EditorStateJson(std::move(record)));
}

std::string Planner::CheckTyped(const std::string& key, const std::string& text,
                                const std::string& contextJson) const {
  return Dumped(TypedNumberJson(key, text, ParsedObject(contextJson), Current()));
}

std::string Planner::Vocabularies() const { return Dumped(VocabulariesJson(Current())); }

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
  // White space around a new name is no part of it, as in the desktop's editor.
  record.ConfigName = std::string(TrimmedConfigName(record.ConfigName));
  DropStaleMeasurement(record);
  if (const std::string refusal = NumbersOutsideRangesRefusal(record); !refusal.empty())
    return Dumped(Refused("Validation Error", refusal));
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
  DropStaleMeasurement(record);
  // A value from a file outside its range is put in range by the user first, as on the desktop.
  if (const std::string refusal = NumbersOutsideRangesRefusal(record); !refusal.empty())
    return Dumped(Refused("Validation Error", refusal));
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
  project = EditedProjectDetails(project);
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
  PlanReadResult read =
      LoadConfiguration(path, Plan{CameraConfigs(), Current().planning, {}, {}},
                        unsaved ? NoConfigurations::Read : NoConfigurations::Refused);
  if (!read.Succeeded()) return Dumped(Refused(kProgramTitle, LoadFailureText(read.Failure())));
  const std::vector<PlanValueProblem> problems = read.Problems();
  std::string name =
      fileName.empty() ? std::string() : std::filesystem::path(path).filename().string();
  if (unsaved)
    history_.Reset(std::move(read.Value()), std::move(name), /*modified=*/true);
  else
    history_.Open(std::move(read.Value()), std::move(name));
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

std::string Planner::CopyBytes() const { return ComposePlanFile(Current()); }

void Planner::MarkSaved(const std::string& fileName) {
  history_.MarkSaved(fileName.empty() ? std::string()
                                      : std::filesystem::path(fileName).filename().string());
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
  // Composed in memory: through a file of the module's own, every byte would be copied twice more.
  std::string pdf;
  const StorageReportResult result = WriteStorageReportThrough(content, [&pdf](std::string_view bytes) {
    pdf.append(bytes);
    return true;
  });
  if (!result.written) {
    *outcome = Dumped(Refused(kProgramTitle, result.errorText.empty() ? "The report could not be written."
                                                                        : result.errorText));
    return {};
  }
  *outcome = Dumped({{"ok", true},
                     {"fileName", ProposedReportFileName(content.LocalTime)},
                     {"namesNotShown", notShown.empty() ? "" : NamesNotShownText(notShown)}});
  return pdf;
}

