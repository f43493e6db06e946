/*
 * Carries out the commands on a plan and reports what each did as an Outcome. An edit copies the
 * current plan, checks and changes the copy, and hands it through Change to the history, so a
 * refusal leaves the session as it was. Opening or starting a plan goes to the history directly,
 * because the file and the saved state change with it. Save only chooses a route; the writing is
 * done by WriteFile, which marks the plan saved once it succeeded. Callers that store the bytes
 * themselves use FileBytes and then MarkSaved.
 */
#include "planner/plan_session.h"

#include <filesystem>
#include <set>
#include <utility>

#include "calc/config_list_export.h"
#include "calc/config_name.h"
#include "calc/copy_name.h"
#include "calc/measured_settings.h"
#include "calc/plan_validation.h"
#include "calc/input_ranges.h"
#include "calc/site_planning.h"
#include "config_file/config_file_commands.h"
#include "config_file/config_file_writer.h"
#include "config_file/utf8_path.h"
#include "file_io/file_replacement.h"
#include "file_io/output_target.h"
#include "planner/text_limits.h"
#include "planner/recorders_view.h"
#include "planner/texts.h"
#include "report/report_content.h"
#include "report/report_font.h"

namespace planner {

namespace {

namespace fs = std::filesystem;
using std::string;

const string kTitle(texts::kProgramTitle);

string Utf8Of(const fs::path& path) {
  // In C++20 u8string holds char8_t, so the bytes are copied one by one into an ordinary string,
  // still as UTF-8.
  const std::u8string text = path.u8string();
  return string(text.begin(), text.end());
}

string NameOfFile(const string& file) {
  return file.empty() ? string() : Utf8Of(PathFromUtf8(file).filename());
}

// Names the first input that differs, in this order: a change of both space and days is called
// "Available Storage Space". The last name is returned without a comparison, so SetPlanning turns
// equal inputs away beforehand.
std::string_view PlanningInputName(const PlanningInputs& before, const PlanningInputs& after) {
  if (before.AvailableStorageSpace != after.AvailableStorageSpace) return "Available Storage Space";
  if (before.ExpectedRecordDurationDays != after.ExpectedRecordDurationDays)
    return "Expected Recording Duration";
  return "Storage Unit";
}

// The level first, since choosing one also proposes its disks per array.
std::string_view DiskInputName(const SitePlanning& before, const SitePlanning& after) {
  if (before.Level != after.Level) return "RAID Level";
  if (before.DiskSizeTB != after.DiskSizeTB) return "Disk Size";
  if (before.DisksPerArray != after.DisksPerArray) return "Disks per Array";
  if (before.HotSpares != after.HotSpares) return "Hot Spares";
  // Reached when nothing above differs, so callers must know already that something changed.
  return "Reserve";
}

// What changed in the model, named as its input.
std::string_view RecorderInputName(const std::optional<RecorderModel>& before,
                                   const std::optional<RecorderModel>& after) {
  // Turning the recorder model on or off has no single input to name, and the comparisons below
  // need both models.
  if (!before || !after) return kRecordersTitle;
  if (before->Name != after->Name) return kRecorderNameInput;
  for (const RecorderNumberInput& input : kRecorderNumberInputs) {
    if (RecorderNumberOf(*before, input.number) != RecorderNumberOf(*after, input.number))
      return input.range->name;
  }
  return DiskInputName(before->Disks, after->Disks);
}

// Gives no slot both when nothing is selected and when the row has no configuration, so callers
// handle the two alike.
std::optional<uint32_t> SlotOf(const CameraConfigs& configs, std::optional<uint32_t> row) {
  return row ? configs.SlotOfRow(*row) : std::nullopt;
}

Outcome NoSelection(std::string_view text) {
  return Outcome::Refusal(string(texts::kValidationError), string(text));
}

}  // namespace

PlanSession::PlanSession(Plan initial) : history_(std::move(initial)) {}

string PlanSession::DisplayName() const {
  const string name = NameOfFile(File());
  return name.empty() ? string(texts::kUntitled) : name;
}

string PlanSession::Folder() const {
  if (File().empty()) return {};
  // Made absolute first, because a bare file name has an empty parent path.
  return Utf8Of(fs::absolute(PathFromUtf8(File())).parent_path());
}

Outcome PlanSession::Undo() {
  if (!history_.Undo()) return Outcome::Unchanged();
  // LastRow is read after the step back, since Undo sets it to the row of the step just undone.
  return Outcome::Changed(history_.LastRow());
}

Outcome PlanSession::Redo() {
  if (!history_.Redo()) return Outcome::Unchanged();
  return Outcome::Changed(history_.LastRow());
}

// The common end of the edits: next is the complete new plan, not a difference. Calls in a row
// with the same non-empty typing key merge into one undo step, while an empty key starts a new
// step.
Outcome PlanSession::Change(Plan next, string name, std::optional<uint32_t> row,
                            std::string_view typing) {
  history_.Push(std::move(next), std::move(name), string(typing), row);
  return Outcome::Changed(row);
}

// Configurations

Outcome PlanSession::CanAdd() const {
  // Reserving a slot alters the set, so it is tried on a copy that is then dropped.
  CameraConfigs trial = Current().configs;
  uint32_t slot = 0;
  switch (trial.ReserveSlotForNew(slot)) {
    case ConfigSetOutcome::Done:
      return Outcome::Unchanged();
    case ConfigSetOutcome::LimitReached:
      return Outcome::Refusal(string(texts::kValidation), string(texts::kLimitReached))
          .With(string(texts::kError), texts::UnableToAdd(1));
    default:
      return Outcome::Refusal(string(texts::kError), texts::UnableToAdd(2));
  }
}

ConfigData PlanSession::NewRecord() const {
  ConfigData record;
  Current().configs.ProposeConfigName(record.ConfigName);
  return record;
}

Outcome PlanSession::CopyProposal(std::optional<uint32_t> row, ConfigData& proposal) const {
  const CameraConfigs& configs = Current().configs;
  const auto source = SlotOf(configs, row);
  if (!source) return NoSelection(texts::kSelectToEdit);
  // Checked before proposal is written, so a refusal leaves the caller's record untouched.
  if (Outcome refused = CanAdd(); refused.Refused()) return refused;
  proposal = configs.Slot(*source);
  // The copied name is the starting point for the new one, so the slot has to be copied first.
  proposal.ConfigName = ProposeCopyName(configs, proposal.ConfigName);
  return Outcome::Unchanged();
}

Outcome PlanSession::Add(ConfigData record) { return AddRecord(Current(), std::move(record)); }

// Works on its own copy of the plan, passed by value. A refusal at any stage, even after a slot
// was reserved, simply drops that copy.
Outcome PlanSession::AddRecord(Plan next, ConfigData record) {
  // White space around a new name is no part of it.
  record.ConfigName =
      string(TrimmedConfigName(CutToLength(record.ConfigName, kMaxConfigNameLength)));
  // Done before the record is stored, so a measurement that no longer matches its bit-rate does
  // not enter the plan.
  DropStaleMeasurement(record);
  if (const string refusal = NumbersOutsideRangesRefusal(record); !refusal.empty())
    return Outcome::Refusal(string(texts::kValidationError), refusal);
  // Tested on the cut and trimmed name, the form that will be stored.
  if (!next.configs.IsConfigNameAvailable(record.ConfigName))
    return Outcome::Refusal(string(texts::kValidationError), string(texts::kDuplicateName));
  uint32_t slot = 0;
  switch (next.configs.ReserveSlotForNew(slot)) {
    case ConfigSetOutcome::Done:
      break;
    case ConfigSetOutcome::LimitReached:
      return Outcome::Refusal(string(texts::kValidation), string(texts::kLimitReached));
    default:
      return Outcome::Refusal(string(texts::kError), texts::UnableToAdd(2));
  }
  record.InUse = false;
  const string name = ShownConfigName(record.ConfigName);
  record.CopyTo(next.configs.Slot(slot));
  if (next.configs.CommitNewConfig(slot) != ConfigSetOutcome::Done)
    return Outcome::Refusal(string(texts::kError), texts::UnableToAdd(3));
  // Looked up in a statement of its own: inside the call below, next might already have been moved
  // from, as the order of arguments is not fixed.
  const std::optional<uint32_t> row = next.configs.RowOfSlot(slot);
  return Change(std::move(next), texts::AddStep(name), row);
}

Outcome PlanSession::Edit(std::optional<uint32_t> row, ConfigData edited) {
  Plan next = Current();
  const auto slot = SlotOf(next.configs, row);
  if (!slot) return NoSelection(texts::kSelectToEdit);
  ConfigData& record = next.configs.Slot(*slot);
  edited.ConfigName = record.ConfigName;  // Rename changes a name, not the editor
  // Name and flag are both set before the comparison below, so whatever the caller passed in them
  // can neither count as a change nor reach the plan.
  edited.InUse = true;
  DropStaleMeasurement(edited);
  // A value from a file outside its range is put in range by the user first.
  if (const string refusal = NumbersOutsideRangesRefusal(edited); !refusal.empty())
    return Outcome::Refusal(string(texts::kValidationError), refusal);
  // Compared after the stale measurement was dropped, so losing the measurement alone is still a
  // change.
  if (edited == record) return Outcome::Unchanged();
  record = std::move(edited);
  // Read from record, as edited has just been moved from, and copied out before next is moved,
  // since record refers into next.
  const string name = ShownConfigName(record.ConfigName);
  return Change(std::move(next), texts::EditStep(name), row);
}

Outcome PlanSession::Rename(std::optional<uint32_t> row, std::string_view typed) {
  Plan next = Current();
  const auto slot = SlotOf(next.configs, row);
  if (!slot) return NoSelection(texts::kSelectToRename);
  // Cutting comes before trimming, so a space that the cut leaves at the end is removed too.
  const string name(TrimmedConfigName(CutToLength(typed, kMaxConfigNameLength)));
  ConfigData& record = next.configs.Slot(*slot);
  // Comes before the test for an empty name, so a configuration that already has an empty name can
  // be confirmed without a refusal.
  if (name == record.ConfigName) return Outcome::Unchanged();
  if (name.empty()) return Outcome::Refusal(string(texts::kValidationError), string(texts::kEmptyName));
  // The same name but for the white space around it is the name itself.
  const bool itself = SameConfigName(name, record.ConfigName);
  // A stored "Gate " can thus be renamed to "Gate", though the name it would collide with is its
  // own.
  if (!itself && !next.configs.IsConfigNameAvailable(name))
    return Outcome::Refusal(string(texts::kValidationError), string(texts::kDuplicateName));
  // The old name is needed for the step's text and is overwritten on the next line.
  const string before = ShownConfigName(record.ConfigName);
  record.ConfigName = name;
  return Change(std::move(next), texts::RenameStep(before, ShownConfigName(name)), row);
}

Outcome PlanSession::DeleteQuestion(const std::vector<uint32_t>& rows, Question& question) const {
  const CameraConfigs& configs = Current().configs;
  std::vector<string> names;
  // The set sorts the rows and drops repeats, so rows 3, 1, 3 list two names, row 1 first. Rows
  // without a configuration are passed over.
  for (const uint32_t row : std::set<uint32_t>(rows.begin(), rows.end())) {
    if (const auto slot = configs.SlotOfRow(row)) names.push_back(ShownConfigName(configs.Slot(*slot).ConfigName));
  }
  if (names.empty()) return NoSelection(texts::kSelectToDelete);
  question = texts::DeleteQuestion(names);
  return Outcome::Unchanged();
}

Outcome PlanSession::Delete(const std::vector<uint32_t>& rows) {
  if (rows.empty()) return NoSelection(texts::kSelectToDelete);
  Plan next = Current();
  std::set<uint32_t> slots;
  std::vector<string> names;
  // Turns the rows into slots before anything is freed, so that each row is looked up in the list
  // the user selected from.
  for (const uint32_t row : std::set<uint32_t>(rows.begin(), rows.end())) {
    if (const auto slot = next.configs.SlotOfRow(row)) {
      slots.insert(*slot);
      names.push_back(ShownConfigName(next.configs.Slot(*slot).ConfigName));
    }
  }
  // Rows were given but none has a configuration, which gets another message than an empty
  // selection.
  if (slots.empty()) return Outcome::Refusal(string(texts::kError), string(texts::kUnableToDelete));
  // The row that takes the place of the first one deleted.
  const uint32_t first = next.configs.RowOfSlot(*slots.begin()).value_or(0);
  // The row to select was worked out above, while the slots still had their rows.
  for (auto slot = slots.rbegin(); slot != slots.rend(); ++slot) next.configs.FreeSlot(*slot);
  return Change(std::move(next), texts::DeleteStep(names), first);
}

// Inputs

Outcome PlanSession::SetPlanning(const PlanningInputs& inputs, std::string_view typing) {
  // Equal inputs stop here, so they add no undo step.
  if (inputs == Current().planning) return Outcome::Unchanged();
  Plan next = Current();
  // The name comes from comparing old with new, so it is built before next takes the new inputs.
  const string name = texts::ChangeStep(PlanningInputName(next.planning, inputs));
  next.planning = inputs;
  return Change(std::move(next), name, std::nullopt, typing);
}

Outcome PlanSession::SetDisks(const SitePlanning& asked, std::string_view typing) {
  const SitePlanning before = DiskInputsOf(Current());
  const SitePlanning disks = ClampedSitePlanning(asked);
  Outcome outcome = Outcome::Unchanged();
  // Compares the clamped values: a request that clamping brings back to the present ones adds no
  // step.
  if (disks != before) {
    Plan next = Current();
    DiskInputsOf(next) = disks;
    outcome = Change(std::move(next), texts::ChangeStep(DiskInputName(before, disks)),
                     std::nullopt, typing);
  }
  // Explains a count that the new level did not accept: if 2 was asked and clamping made it 3, the
  // tip is given 2 and 3. Without a change of level there is no tip.
  if (disks.Level != before.Level && disks.DisksPerArray != asked.DisksPerArray)
    outcome.tip = DisksPerArrayChangedTip(disks.Level, asked.DisksPerArray, disks.DisksPerArray);
  return outcome;
}

Outcome PlanSession::SetRaidLevel(RaidLevel level) {
  const SitePlanning before = DiskInputsOf(Current());
  SitePlanning disks = before;
  disks.Level = level;
  // The old count may not suit the new level, so the level's default takes its place.
  disks.DisksPerArray = DisksPerArrayRangeOf(level).Default;
  Outcome outcome = SetDisks(disks);
  // SetDisks compares with the count it was asked for, here already the default, so the change
  // from the user's earlier count is explained here.
  if (outcome.DidChange() && disks.DisksPerArray != before.DisksPerArray)
    outcome.tip = DisksPerArrayChangedTip(level, before.DisksPerArray, disks.DisksPerArray);
  return outcome;
}

Outcome PlanSession::SetRecorders(const std::optional<RecorderModel>& asked,
                                  std::string_view typing) {
  // Stays empty when nothing is asked for, which removes the recorder model from the plan.
  std::optional<RecorderModel> model;
  if (asked) model = ClampedRecorderModel(*asked);
  // A reference into the history's current plan, which Change replaces, so it must not be read
  // after that call.
  const std::optional<RecorderModel>& before = Current().recorders;
  if (model == before) return Outcome::Unchanged();
  Plan next = Current();
  // Built while model still holds its value; the next line moves it away.
  const string name = texts::ChangeStep(RecorderInputName(before, model));
  next.recorders = std::move(model);
  return Change(std::move(next), name, std::nullopt, typing);
}

Outcome PlanSession::SetProject(const ProjectDetails& details) {
  // Compared in the form in which it would be kept, so input that ends up as the present details
  // adds no step.
  const ProjectDetails kept = EditedProjectDetails(details);
  if (kept == Current().project) return Outcome::Unchanged();
  Plan next = Current();
  next.project = kept;
  return Change(std::move(next), string(texts::kProjectDetailsStep), std::nullopt);
}

// Files

Outcome PlanSession::Open(const string& path, const string& shownFile) {
  return Read(path, shownFile, /*unsaved=*/false);
}

Outcome PlanSession::Restore(const string& path, const string& shownFile) {
  return Read(path, shownFile, /*unsaved=*/true);
}

// The plan is read from path, while shownFile is the name used in messages and kept as the plan's
// file. Restored work may hold no configurations; an opened file without them is refused.
Outcome PlanSession::Read(const string& path, const string& shownFile, bool unsaved) {
  PlanReadResult read =
      LoadConfiguration(path, Plan{CameraConfigs(), Current().planning, {}, {}},
                        unsaved ? NoConfigurations::Read : NoConfigurations::Refused);
  // Nothing has reached the history yet, so a failed read keeps the present plan and its undo
  // steps.
  if (!read.Succeeded())
    return Outcome::Refusal(kTitle, LoadFailureText(read.Failure(), NameOfFile(shownFile)));
  // The problems and the cut texts are gathered while read still holds the plan, which either
  // branch below moves out.
  const std::vector<PlanValueProblem> problems = read.Problems();
  const string cutText = CutTextsText(CutOverlongTexts(read.Value()));
  // Restored work starts with no history and counts as modified. An opened plan is one undoable
  // step and counts as saved.
  if (unsaved)
    history_.Reset(std::move(read.Value()), shownFile, /*modified=*/true);
  else
    history_.Open(std::move(read.Value()), shownFile, texts::LoadStep(NameOfFile(shownFile)));
  Outcome opened = Outcome::Changed(0);
  if (!problems.empty()) opened.messages.push_back({kTitle, PlanValueProblemsText(problems), false});
  if (!cutText.empty()) opened.messages.push_back({kTitle, cutText, false});
  return opened;
}

// Goes through the history's Open with an empty file name, so the new plan is untitled and
// unmodified, and Undo brings back both the old plan and its file.
Outcome PlanSession::NewPlan() {
  // The planning inputs stay, as a file without them keeps them.
  history_.Open(Plan{CameraConfigs(), Current().planning, {}, {}}, string(),
                string(texts::kNewPlanStep));
  return Outcome::Changed(0);
}

std::optional<Question> PlanSession::UnsavedWorkQuestion(std::string_view beforeWhat) const {
  if (!Modified()) return std::nullopt;
  return texts::SaveChangesQuestion(DisplayName(), beforeWhat);
}

Outcome PlanSession::CanSave() const {
  // Configurations must exist and at least one must be in use; CanExport asks for the first alone.
  if (Current().configs.UsedCount() == 0 || Current().configs.InUseCount() == 0)
    return Outcome::Refusal(kTitle, string(kNoConfigurationsToSaveText));
  return Outcome::Unchanged();
}

// Writes no plan. The caller acts on the kind returned, and an untitled plan keeps the route's
// default kind.
SaveRoute PlanSession::Save() const {
  SaveRoute route;
  if (Outcome refused = CanSave(); refused.Refused()) {
    route.kind = SaveRoute::Kind::Refused;
    route.refusal = std::move(refused);
    return route;
  }
  if (File().empty()) return route;  // Save As
  route.path = File();
  // A file that may not be written (set read-only, in a folder that refuses) is named before
  // anything is written, with another name offered: Yes keeps the work too.
  if (const int refused = file_io::CheckOutputTarget(route.path)) {
    route.kind = SaveRoute::Kind::AskSaveAs;
    // The true makes Yes the answer that Enter gives.
    route.question = Question{kTitle, file_io::WriteFailureText(texts::kSaveFailed, refused, route.path),
                              true, string(texts::kSaveUnderAnotherName)};
    return route;
  }
  route.kind = SaveRoute::Kind::OwnFile;
  return route;
}

string PlanSession::ProposedFileName(bool ownFileRefused) const {
  const string name = NameOfFile(File());
  if (name.empty()) return string(texts::kUntitledFileName);
  // A caller that already knows of the refusal skips the check and gets another name.
  if (!ownFileRefused && file_io::CheckOutputTarget(PathFromUtf8(File())) == 0) return name;
  // The file that refused is not proposed again: the first name beside it that no file has.
  const fs::path own = PathFromUtf8(File());
  const string stem = Utf8Of(own.stem());
  // Tries copy 2, then 3 and so on, until a name is not found. With the error argument, exists
  // returns false instead of throwing, so a failed lookup ends the search as well.
  for (int copy = 2;; ++copy) {
    const string other = texts::OtherFileName(stem, copy);
    std::error_code error;
    if (!fs::exists(own.parent_path() / PathFromUtf8(other), error)) return other;
  }
}

// Needs just the size, so a file can be refused before its contents are read, in the same words as
// Read uses.
Outcome PlanSession::CheckFileSize(uint64_t bytes, const string& shownFile) {
  const std::optional<PlanReadFailure> refused = RefusedFileSize(bytes);
  return refused ? Outcome::Refusal(kTitle, LoadFailureText(*refused, NameOfFile(shownFile)))
                 : Outcome::Unchanged();
}

Outcome PlanSession::SaveTo(const string& chosenPath) {
  // The adjusted path, not the chosen one, is written and becomes the plan's file.
  return WriteFile(ConfigFileSavePath(chosenPath));
}

Outcome PlanSession::SaveToOwnFile() {
  if (File().empty()) return Outcome::Refusal(kTitle, string(texts::kSaveFailed), /*warning=*/true);
  return WriteFile(File());
}

Outcome PlanSession::WriteFile(const string& path) {
  // Asked again here, because SaveTo and SaveToOwnFile do not depend on Save having been called.
  if (Outcome refused = CanSave(); refused.Refused()) return refused;
  const SaveResult saved = SaveConfiguration(Current(), path);
  if (saved != SaveOutcome::Saved)
    return Outcome::Refusal(kTitle, file_io::WriteFailureText(texts::kSaveFailed, saved.error, path),
                            /*warning=*/true);
  // Reached after a successful write, so a failure leaves the plan modified and its file name as
  // it was. It also ends a run of typing: the next value typed becomes a step of its own.
  history_.MarkSaved(path);
  // The plan's values are the same; what may differ is the file name and the modified state.
  return Outcome::Unchanged();
}

// Does not ask CanSave, and leaves the modified state alone until MarkSaved is called.
string PlanSession::FileBytes() const { return ComposePlanFile(Current()); }

// An empty name keeps the plan's present file.
void PlanSession::MarkSaved(const string& shownFile) { history_.MarkSaved(shownFile); }

Outcome PlanSession::CanExport() const {
  if (Current().configs.UsedCount() == 0)
    return Outcome::Refusal(kTitle, string(kNoConfigurationsToSaveText));
  return Outcome::Unchanged();
}

Outcome PlanSession::ExportCsvTo(const string& path) const {
  if (Outcome refused = CanExport(); refused.Refused()) return refused;
  // Replaced as the plan and the report are, so a failure leaves any previous file as it was.
  if (const int error = file_io::ReplaceFileWith(PathFromUtf8(path), CsvBytes(), PathFromUtf8(File())))
    return Outcome::Refusal(kTitle, file_io::WriteFailureText(texts::kExportFailed, error, path),
                            /*warning=*/true);
  // An export is not a save, so the plan stays modified if it was.
  return Outcome::Unchanged();
}

string PlanSession::CsvBytes() const { return ComposeConfigListCsv(Current().configs); }

string PlanSession::CopyRows(const std::vector<uint32_t>& rows) const {
  return ComposeConfigListRowsTsv(Current().configs, rows);
}

std::optional<Message> PlanSession::ReportWarning() const {
  // Version and time stay empty, as only the names that the report's text style cannot show are
  // wanted here.
  const StorageReportContent content = ReportContentOf(Current(), {}, {});
  const std::vector<string> notShown = ReportTextStyleOf(content).namesNotShown;
  if (notShown.empty()) return std::nullopt;
  return Message{kTitle, NamesNotShownText(notShown), false};
}

ReportJob PlanSession::Report(PaperSize paper, const string& versionText, const std::tm& now) const {
  ReportJob job;
  // A refused job returns without content, so callers look at the refusal first.
  if (Current().configs.InUseCount() == 0) {
    job.refusal = Outcome::Refusal(kTitle, string(kNoConfigurationsToSaveText));
    return job;
  }
  job.content = ReportContentOf(Current(), versionText, now);
  job.content.Paper = paper;
  const std::vector<string> notShown = ReportTextStyleOf(job.content).namesNotShown;
  // A warning does not stop the report: the job carries its content as well.
  if (!notShown.empty()) job.warning = Message{kTitle, NamesNotShownText(notShown), false};
  return job;
}

}  // namespace planner
