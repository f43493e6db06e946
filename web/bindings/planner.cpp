/*
 * Carries out the page's commands on one plan session and answers in JSON text. Most commands
 * parse what the page sent, lay it over the values the plan already holds, pass the result to
 * session_ and return its outcome through Answer(). Files and reports cross as bytes, with the
 * outcome beside them. The measuring dialog lives in measuring_ from MeasureOpen() until
 * MeasureApply() succeeds or MeasureClose() is called, and its result reaches the plan only when
 * the page sends the editor's record to Add(), AddCopy() or Edit().
 */
#include "web/bindings/planner.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <utility>

#include "calc/site_planning.h"
#include "config_file/config_file_commands.h"
#include "ostrel_version.h"
#include "planner/editor_model.h"
#include "planner/measurement_record.h"
#include "planner/result_texts.h"
#include "planner/recorders_view.h"
#include "planner/retention_view.h"
#include "planner/texts.h"
#include "report/report_content.h"
#include "web/bindings/config_json.h"
#include "web/bindings/input_json.h"
#include "web/bindings/json_text.h"
#include "web/bindings/measure_dialog_json.h"
#include "web/bindings/recorders_json.h"
#include "web/bindings/scratch_folder.h"
#include "web/bindings/view_json.h"

using page_json::Dumped;
using page_json::json;
using page_json::NumberOf;
using page_json::ParsedObject;
using page_json::QuestionJson;
using page_json::TextOf;

namespace {

namespace texts = planner::texts;
using std::string;

json MessageJson(const planner::Message& message) {
  return {{"title", message.title}, {"text", message.text}, {"warning", message.warning}};
}

// "ok" and "changed" are separate answers: a command can be accepted and still change nothing. The
// first message is repeated as title and message for a caller that shows just one; row and tip are
// left out when the outcome has none.
json OutcomeJson(const planner::Outcome& outcome) {
  json messages = json::array();
  for (const planner::Message& message : outcome.messages) messages.push_back(MessageJson(message));
  json result = {{"ok", !outcome.Refused()}, {"changed", outcome.DidChange()},
                 {"messages", std::move(messages)}};
  if (!outcome.messages.empty()) {
    result["title"] = outcome.messages.front().title;
    result["message"] = outcome.messages.front().text;
  }
  if (outcome.row) result["row"] = *outcome.row;
  if (!outcome.tip.empty()) result["tip"] = outcome.tip;
  return result;
}

std::string Answer(const planner::Outcome& outcome) { return Dumped(OutcomeJson(outcome)); }

// Lays the page's fields over the record given, or over a default one. Text that is not a JSON
// object is treated as an empty object.
ConfigData RecordOf(const std::string& configJson, ConfigData record = {}) {
  ApplyConfigJson(ParsedObject(configJson), record);
  return record;
}

// Always holds a row; the optional is the form the session's methods take, and whether the row
// exists is left to them.
std::optional<uint32_t> RowOf(std::size_t row) { return static_cast<uint32_t>(row); }

std::vector<uint32_t> RowsOf(const std::vector<std::size_t>& rows) {
  return {rows.begin(), rows.end()};
}

// Drops any folders, so "site/plan" becomes "plan". An empty name stays empty.
std::string FileNameOf(const std::string& name) {
  return name.empty() ? std::string() : std::filesystem::path(name).filename().string();
}

// By the id of the output that shows each result.
json LongestResultsJson() {
  const planner::LongestResultForms& forms = planner::LongestResultTexts();
  return {{"cameras", forms.cameras},
          {"networkLoadText", forms.networkLoad},
          {"averageWriteRateText", forms.writeRate},
          {"planText", forms.diskPlan},
          {"storageRequiredText", forms.storageRequired},
          {"maxRecordingDurationText", forms.maxRecordingDuration}};
}

// A retention typed that is not one yet is refused as the window's OK refuses it.
std::optional<planner::Outcome> RetentionTypedRefusal(const std::string& configJson) {
  // Only a retention sent as text is tested here. A number, or no retention at all, passes on to
  // the record.
  const json given = ParsedObject(configJson);
  const auto typed = given.find("retentionDays");
  if (typed == given.end() || !typed->is_string()) return std::nullopt;
  return planner::RetentionRefusal(typed->get<std::string>());
}

// The captions of the measuring dialog, and the types of file its chooser offers.
json MeasuringTextsJson() {
  namespace measuring = texts::measuring;
  json columns = json::array();
  for (const std::string_view column : measuring::kColumns) columns.push_back(column);
  json extensions = json::array();
  const std::string_view list = measuring::kRecordingExtensions;
  // Each turn takes one pattern and drops its first character. For "*.mp4 *.mkv", at is 0 and end
  // is 5, which gives ".mp4", and the next turn starts at 6. After the last pattern find() returns
  // npos, which min() turns into the length, so the loop ends. A doubled space or a lone character
  // yields nothing.
  for (size_t at = 0; at < list.size();) {
    const size_t end = std::min(list.find(' ', at), list.size());
    // "*.mp4" is ".mp4" to a browser's file chooser.
    if (end > at + 1) extensions.push_back(list.substr(at + 1, end - at - 1));
    at = end + 1;
  }
  // The editor's buttons, as the window's.
  const std::string opens = "...";
  return {{"caption", texts::kMeasureRecordingCaption},
          {"button", string(texts::kMeasureRecordingCaption) + opens},
          {"cameraCaption", texts::kMeasureCameraCaption},
          {"cameraButton", string(texts::kMeasureCameraCaption) + opens},
          {"cameraNotInBrowser", measuring::kCameraNotInBrowser},
          {"chooseTitle", measuring::kChooseTitle},
          {"recordingsFilterName", measuring::kRecordingsFilterName},
          {"extensions", std::move(extensions)},
          {"columns", std::move(columns)},
          {"add", measuring::kAdd},
          {"remove", measuring::kRemove},
          {"cancel", measuring::kCancel},
          {"videoStream", measuring::kVideoStream},
          {"rawFrameRate", measuring::kRawFrameRate},
          {"rawFrameRateNotGiven", measuring::kRawFrameRateNotGiven},
          {"rawFrameRateTip", measuring::kRawFrameRateTip},
          {"includeAudio", measuring::kIncludeAudio},
          {"applyGroup", measuring::kApplyGroup},
          {"apply", measuring::kApply},
          {"close", measuring::kClose},
          {"dropHint", measuring::kDropHint},
          {"moduleNotStarted", measuring::kModuleNotStarted},
          {"moduleStopped", measuring::kModuleStopped}};
}

}  // namespace

// Constructor and destructor are defined here because destroying measuring_ needs the whole
// MeasureDialogJson type, which this file includes.
Planner::Planner() = default;
Planner::~Planner() = default;

// Adds to the plan's own view what is kept outside the plan: the paper, the file, and the state of
// undo and redo.
std::string Planner::View() const {
  json view = PlanViewJson(Current());
  view["paper"] = paper_;
  view["fileName"] = session_.File();
  view["modified"] = session_.Modified();
  view["canUndo"] = session_.CanUndo();
  view["canRedo"] = session_.CanRedo();
  view["undoName"] = session_.UndoName();
  view["redoName"] = session_.RedoName();
  view["undoTip"] = texts::UndoTip(session_.UndoName());
  view["redoTip"] = texts::RedoTip(session_.RedoName());
  view["title"] = texts::PageTitle(session_.DisplayName(), session_.Modified());
  return Dumped(view);
}

std::string Planner::EditorState(const std::string& configJson,
                                 const std::string& beforeJson) const {
  const ConfigData record = RecordOf(configJson);
  // No earlier record means the editor has just opened. Otherwise both records are passed on, so
  // that the view can depend on what was changed between them.
  const planner::EditorView view = beforeJson.empty()
                                       ? planner::OpenedEditor(record)
                                       : planner::ChangedEditor(RecordOf(beforeJson), record);
  return Dumped(EditorViewJson(view));
}

// Takes nothing from session_, so an edit to the plan does not alter the answer.
std::string Planner::Texts() const {
  return Dumped({{"programTitle", texts::kProgramTitle},
                 {"productName", texts::kProductName},
                 {"untitled", texts::kUntitled},
                 {"untitledFileName", texts::kUntitledFileName},
                 {"csvFileName", texts::kCsvFileName},
                 {"editorCaption", texts::kEditorCaption},
                 {"bitRateNotesTitle", texts::kBitRateNotesTitle},
                 {"bitRateNotes", texts::kBitRateNotes},
                 {"renameCaption", texts::kRenameCaption},
                 {"configurationFiles", texts::kConfigurationFiles},
                 {"selectToEdit", MessageJson({string(texts::kValidationError), string(texts::kSelectToEdit)})},
                 {"selectToRename", MessageJson({string(texts::kValidationError), string(texts::kSelectToRename)})},
                 {"copyRefused", MessageJson({string(texts::kError), string(texts::kCopyRefused)})},
                 {"cancelAdd", QuestionJson(texts::CancelEditorQuestion(true))},
                 {"cancelEdit", QuestionJson(texts::CancelEditorQuestion(false))},
                 {"discardProjectDetails", QuestionJson(texts::DiscardProjectDetailsQuestion())},
                 {"saveFailed", texts::kSaveFailed},
                 {"writeNotAllowed", texts::kWriteNotAllowed},
                 {"notAFont", texts::kNotAFont},
                 {"writingReport", texts::kWritingReport},
                 {"longestResults", LongestResultsJson()},
                 {"measuring", MeasuringTextsJson()}});
}

std::string Planner::RestoreOffer(const std::string& fileName, const std::string& keptAt) const {
  return Dumped({{"text", texts::RestoreOffer(FileNameOf(fileName), keptAt)}});
}

std::string Planner::ProgressText(const std::string& command, const std::string& fileName) const {
  if (command == "open" || command == "restore") return texts::LoadingFile(FileNameOf(fileName));
  if (command == "report") return string(texts::kWritingReport);
  if (command == "save") return string(texts::kSaving);
  // Any other command has no progress text, and the page gets an empty string.
  return {};
}

// The caller has already tried the font; this only words the answer. The refusal names the file
// and carries the explanation as its tip.
std::string Planner::FontTaken(bool taken, const std::string& fileName) const {
  if (taken) return Answer(planner::Outcome::Unchanged());
  planner::Outcome refused =
      planner::Outcome::Refusal(string(texts::kProgramTitle), texts::FontNotUsed(FileNameOf(fileName)));
  refused.tip = texts::kNotAFont;
  return Answer(refused);
}

std::string Planner::CheckTyped(const std::string& key, const std::string& text,
                                const std::string& contextJson) const {
  // A context that is not an object becomes an empty one, which leaves the plan's own unit and
  // RAID level to decide.
  return Dumped(TypedNumberJson(key, text, ParsedObject(contextJson), Current()));
}

std::string Planner::Vocabularies() const { return Dumped(VocabulariesJson(Current())); }

std::string Planner::NewConfig() const { return Dumped(ConfigJson(session_.NewRecord())); }

std::string Planner::ConfigAt(std::size_t row) const {
  const CameraConfigs& configs = Current().configs;
  // The page counts rows as shown, while the records are kept by slot, so the row must be
  // translated first. A row without a slot is answered with an empty object.
  const auto slot = configs.SlotOfRow(static_cast<uint32_t>(row));
  if (!slot) return Dumped(json::object());
  return Dumped(ConfigJson(configs.Slot(*slot)));
}

std::string Planner::Add(const std::string& configJson) {
  // The retention is checked in the JSON as sent, before the record is built and before the
  // session is touched.
  if (const auto refusal = RetentionTypedRefusal(configJson)) return Answer(*refusal);
  return Answer(session_.Add(RecordOf(configJson)));
}

std::string Planner::Edit(std::size_t row, const std::string& configJson) {
  if (const auto refusal = RetentionTypedRefusal(configJson)) return Answer(*refusal);
  const auto slot = Current().configs.SlotOfRow(static_cast<uint32_t>(row));
  // Starts from the stored record, so whatever ApplyConfigJson() does not set keeps its value. For
  // a row without a slot an empty record goes on, and session_.Edit() decides on the row.
  ConfigData record = slot ? Current().configs.Slot(*slot) : ConfigData{};
  return Answer(session_.Edit(RowOf(row), RecordOf(configJson, std::move(record))));
}

// Changes nothing in the plan: the proposal is for the editor to show, and AddCopy() does the
// adding.
std::string Planner::CopyProposal(std::size_t row) const {
  ConfigData proposal;
  const planner::Outcome outcome = session_.CopyProposal(RowOf(row), proposal);
  if (outcome.Refused()) return Answer(outcome);
  return Dumped({{"ok", true}, {"config", ConfigJson(proposal)}});
}

std::string Planner::AddCopy(std::size_t row, const std::string& configJson) {
  ConfigData proposal;
  // The proposal is made again from the row instead of being kept since CopyProposal(), so a row
  // that can no longer be copied is refused here. The page's fields are then laid over it.
  const planner::Outcome outcome = session_.CopyProposal(RowOf(row), proposal);
  if (outcome.Refused()) return Answer(outcome);
  if (const auto refusal = RetentionTypedRefusal(configJson)) return Answer(*refusal);
  // The whole record, its measurement too, as the editor left it.
  return Answer(session_.Add(RecordOf(configJson, std::move(proposal))));
}

std::string Planner::Delete(const std::vector<std::size_t>& rows) {
  return Answer(session_.Delete(RowsOf(rows)));
}

// Asks only. The page must call Delete() with the same rows once the user agrees.
std::string Planner::DeleteQuestion(const std::vector<std::size_t>& rows) const {
  planner::Question question;
  const planner::Outcome outcome = session_.DeleteQuestion(RowsOf(rows), question);
  if (outcome.Refused()) return Answer(outcome);
  return Dumped({{"ok", true}, {"question", QuestionJson(question)}});
}

std::string Planner::Rename(std::size_t row, const std::string& name) {
  return Answer(session_.Rename(RowOf(row), name));
}

std::string Planner::NewPlan() { return Answer(session_.NewPlan()); }

std::string Planner::UnsavedWorkQuestion(const std::string& beforeWhat) const {
  // A word other than "newPlan" or "closing" gets the wording for loading a file.
  const std::string_view what = beforeWhat == "newPlan"   ? texts::kBeforeNewPlan
                                : beforeWhat == "closing" ? texts::kBeforeClosing
                                                          : texts::kBeforeLoading;
  const auto question = session_.UnsavedWorkQuestion(what);
  // A null question means there is nothing to ask and the page may go on.
  return Dumped({{"question", question ? QuestionJson(*question) : json(nullptr)}});
}

// Starts from the current inputs and replaces only what the page sent in a usable form. The two
// numeric inputs may also hold a file's text that was kept as written, and that text must survive
// edits made elsewhere.
std::string Planner::SetPlanning(const std::string& planningJson) {
  const json given = ParsedObject(planningJson);
  PlanningInputs planning = Current().planning;
  // An input that still shows a file's text as written stays so (the page sends both inputs
  // whichever it typed into, a number for "-5"); only typing into it mends it.
  const std::string typing = TextOf(given, "typing", "");
  // True means the kept text stays and the number is not read. That is so when another input is
  // being typed into, when the key was not sent, or when the value sent reads the same as the
  // text. For a kept "-5", a sent -5 dumps to "-5" and the text stays. For a kept "007", a sent 7
  // dumps to "7", so the number is taken, unless typing names the other input.
  const auto stillAsWritten = [&](const char* key, const std::optional<std::string>& text) {
    if (!text) return false;
    if (!typing.empty() && typing != key) return true;
    const auto found = given.find(key);
    if (found == given.end()) return true;
    return (found->is_string() ? found->get<std::string>() : found->dump()) == *text;
  };
  if (!stillAsWritten("expectedRecordDurationDays", planning.ExpectedRecordDurationAsWritten)) {
    planning.ExpectedRecordDurationDays =
        NumberOf(given, "expectedRecordDurationDays", planning.ExpectedRecordDurationDays);
    // Once the number counts, the old text has to go, or the next call would compare against it
    // again.
    planning.ExpectedRecordDurationAsWritten.reset();
  }
  if (!stillAsWritten("availableStorageSpace", planning.AvailableStorageSpaceAsWritten)) {
    planning.AvailableStorageSpace =
        NumberOf(given, "availableStorageSpace", planning.AvailableStorageSpace);
    planning.AvailableStorageSpaceAsWritten.reset();
  }
  const std::string unit = TextOf(given, "unit", planning.AvailableStorageSpaceUnit);
  // Any other unit is ignored and the plan's unit stays.
  if (unit == kUnitGB || unit == kUnitTB) planning.AvailableStorageSpaceUnit = unit;
  return Answer(session_.SetPlanning(planning, typing));
}

std::string Planner::SetDisks(const std::string& disksJson) {
  const json given = ParsedObject(disksJson);
  SitePlanning disks = planner::DiskInputsOf(Current());
  disks.DiskSizeTB = NumberOf(given, "diskSizeTB", disks.DiskSizeTB);
  // The level changes only if the text sent names one. The numbers are passed on without a range
  // check here.
  if (const auto level = RaidLevelFromText(TextOf(given, "raidLevel", ""))) disks.Level = *level;
  disks.DisksPerArray = NumberOf(given, "disksPerArray", disks.DisksPerArray);
  disks.HotSpares = NumberOf(given, "hotSpares", disks.HotSpares);
  disks.ReservePercent = NumberOf(given, "reservePercent", disks.ReservePercent);
  return Answer(session_.SetDisks(disks, TextOf(given, "typing", "")));
}

std::string Planner::SetRecorders(const std::string& recordersJson) {
  const json given = ParsedObject(recordersJson);
  return Answer(
      session_.SetRecorders(RecorderModelOfJson(given, Current()), TextOf(given, "typing", "")));
}

std::string Planner::SetProject(const std::string& projectJson) {
  const json given = ParsedObject(projectJson);
  // Details that were not sent, or not sent as text, keep their value. An empty string does count
  // as text and clears the detail.
  ProjectDetails project = Current().project;
  project.Name = TextOf(given, "name", project.Name);
  project.Customer = TextOf(given, "customer", project.Customer);
  project.PreparedBy = TextOf(given, "preparedBy", project.PreparedBy);
  project.Notes = TextOf(given, "notes", project.Notes);
  return Answer(session_.SetProject(project));
}

void Planner::SetPaper(const std::string& paper) {
  // Any other name is ignored, so Report() and View() go on with the paper set before.
  if (paper == "A4" || paper == "Letter") paper_ = paper;
}

// False tells the page that there was nothing to undo or redo.
bool Planner::Undo() { return session_.Undo().DidChange(); }
bool Planner::Redo() { return session_.Redo().DidChange(); }

std::string Planner::Open(const std::string& bytes, const std::string& fileName) {
  // The lambda holds bytes by reference, which is enough because OpenWith() calls it before
  // returning.
  return OpenWith([&bytes](const std::string& path) { return WriteBytes(path, bytes); }, fileName,
                  /*unsaved=*/false);
}

std::string Planner::CheckFileSize(double bytes, const std::string& fileName) const {
  // A size past what a double counts exactly is too large all the same.
  const double most = static_cast<double>(std::numeric_limits<uint64_t>::max());
  // As a double, the largest 64-bit value rounds up to 2^64, so each size below it can be cast,
  // and sizes from there on are given as the maximum. A negative size counts as 0.
  return Answer(planner::PlanSession::CheckFileSize(
      bytes >= most ? std::numeric_limits<uint64_t>::max() : static_cast<uint64_t>(std::max(bytes, 0.0)),
      fileName));
}

std::string Planner::Restore(const std::string& bytes, const std::string& fileName) {
  return OpenWith([&bytes](const std::string& path) { return WriteBytes(path, bytes); }, fileName,
                  /*unsaved=*/true);
}

// Puts the file's bytes in a scratch folder, since the session reads plans from a path, then opens
// or restores from there. The writer is a callback so that a large file can be written piece by
// piece instead of being held whole in memory.
std::string Planner::OpenWith(const FileWriter& write, const std::string& fileName, bool unsaved) {
  // Must stay in scope until the session has read the path, as the file lies in this folder.
  const ScratchFolder folder;
  const std::string path = folder.PathOf(fileName);
  // The folder is tested first, so the writer never runs without one. Either failure is answered
  // as a reading error and leaves the session untouched.
  if (!folder.Made() || !write(path))
    return Answer(planner::Outcome::Refusal(std::string(texts::kProgramTitle),
                                            std::string(kReadingErrorText)));
  // The name is taken from the scratch path, so it is the one PathOf() gave the file. A nameless
  // plan stays nameless, whatever the scratch file is called.
  const std::string name = fileName.empty() ? std::string() : FileNameOf(path);
  const planner::Outcome outcome =
      unsaved ? session_.Restore(path, name) : session_.Open(path, name);
  if (outcome.Refused()) return Answer(outcome);
  // A plan can open and still bring messages. OutcomeJson() would show the first as title and
  // message, so both are overwritten and its text goes under "problems", which is empty when there
  // was none.
  json opened = OutcomeJson(outcome);
  opened["title"] = texts::kProgramTitle;
  opened["message"] = "";
  opened["problems"] = outcome.messages.empty() ? "" : outcome.messages.front().text;
  return Dumped(opened);
}

// Does not mark the plan as saved, because the bytes have yet to reach a file; the page calls
// MarkSaved() after that. On refusal the bytes are empty and the outcome says why.
std::string Planner::Save(std::string* outcome) const {
  const planner::Outcome allowed = session_.CanSave();
  *outcome = Answer(allowed);
  return allowed.Refused() ? std::string() : session_.FileBytes();
}

// Gives the same bytes as Save() but without asking CanSave(), so a plan that may not be saved can
// still be copied.
std::string Planner::CopyBytes() const { return session_.FileBytes(); }

std::string Planner::ProposedFileName(bool ownFileRefused) const {
  return session_.ProposedFileName(ownFileRefused);
}

void Planner::MarkSaved(const std::string& fileName) { session_.MarkSaved(FileNameOf(fileName)); }

// Works as Save() does, with CanExport() deciding: the outcome is always filled in, and the bytes
// are empty on refusal.
std::string Planner::ExportCsv(std::string* outcome) const {
  const planner::Outcome allowed = session_.CanExport();
  *outcome = Answer(allowed);
  return allowed.Refused() ? std::string() : session_.CsvBytes();
}

std::string Planner::CopyRows(const std::vector<std::size_t>& rows) const {
  return session_.CopyRows(RowsOf(rows));
}

std::string Planner::ReportCharactersMissing() const {
  const auto warning = session_.ReportWarning();
  return warning ? warning->text : std::string();
}

std::string Planner::Report(std::string* outcome) const {
  // The job gathers the content, any refusal and any warning first, so a refused report ends
  // before a byte is composed. Paper other than Letter means A4.
  const planner::ReportJob job =
      session_.Report(paper_ == "Letter" ? PaperSize::USLetter : PaperSize::A4,
                      kOstrelVersionText, LocalTimeNow());
  if (job.refusal.Refused()) {
    *outcome = Answer(job.refusal);
    return {};
  }
  // Composed in memory: through a file of the module's own, every byte would be copied twice more.
  std::string pdf;
  const StorageReportResult result =
      WriteStorageReportThrough(job.content, [&pdf](std::string_view bytes) {
        pdf.append(bytes);
        return true;
      });
  // A failed report may have left part of itself in pdf, so an empty string is returned instead.
  // The writer's own error text is preferred to the general one.
  if (!result.written) {
    *outcome = Answer(planner::Outcome::Refusal(
        std::string(texts::kProgramTitle),
        result.errorText.empty() ? std::string(texts::kReportNotMade) : result.errorText));
    return {};
  }
  *outcome = Dumped({{"ok", true},
                     {"fileName", ProposedReportFileName(job.content.LocalTime)},
                     {"namesNotShown", job.warning ? job.warning->text : ""}});
  return pdf;
}

// Replaces any dialog still open, and its recordings go with it. Only the resolution is taken from
// the editor's record, as it stands now; a later change in the editor does not reach this dialog.
std::string Planner::MeasureOpen(const std::string& configJson) {
  measuring_ = std::make_unique<MeasureDialogJson>(RecordOf(configJson).VidResolution,
                                                   planner::TodaysDate());
  return Dumped(measuring_->State());
}

// Runs a call on the open dialog and dumps its answer. With no dialog open the page gets the JSON
// text "null" and the call is not made, so a late result after MeasureClose() does no harm.
template <typename Call>
std::string Planner::Measuring(Call call) {
  if (!measuring_) return Dumped(nullptr);
  return Dumped(call(*measuring_));
}

std::string Planner::MeasureAdd(const std::string& sourcesJson) {
  return Measuring([&](MeasureDialogJson& dialog) {
    // ParsedObject() would turn the array expected here into an empty object, so the text is
    // parsed directly. Text that fails to parse gives a value that is not an array, and the dialog
    // adds nothing.
    return dialog.Add(json::parse(sourcesJson, nullptr, /*allow_exceptions=*/false));
  });
}

std::string Planner::MeasureRemove(std::size_t row) {
  return Measuring([&](MeasureDialogJson& dialog) { return dialog.Remove(row); });
}

std::string Planner::MeasureTypeHours(std::size_t row, double hours) {
  return Measuring([&](MeasureDialogJson& dialog) { return dialog.TypeHours(row, hours); });
}

std::string Planner::MeasureStart() {
  return Measuring([](MeasureDialogJson& dialog) { return dialog.Start(); });
}

std::string Planner::MeasureMeasured(const std::string& resultsJson, const std::string& reason,
                                     bool cancelled) {
  return Measuring([&](MeasureDialogJson& dialog) {
    return dialog.Measured(resultsJson, reason, cancelled);
  });
}

std::string Planner::MeasureChooseStream(std::size_t row, std::size_t position) {
  return Measuring([&](MeasureDialogJson& dialog) { return dialog.ChooseStream(row, position); });
}

std::string Planner::MeasureSetRawFrameRate(double framesPerSecond) {
  return Measuring([&](MeasureDialogJson& dialog) {
    // The page sends a plain number, so 0 or less stands for "not given"; 25 is passed on as 25.
    return dialog.SetRawFrameRate(framesPerSecond > 0 ? std::optional<double>(framesPerSecond)
                                                      : std::nullopt);
  });
}

std::string Planner::MeasureIncludeAudio(bool include) {
  return Measuring([&](MeasureDialogJson& dialog) { return dialog.SetIncludeAudio(include); });
}

std::string Planner::MeasureApply(const std::string& configJson) {
  // Applied() returns its own copy, which does not depend on the dialog that is closed below.
  const auto applied = measuring_ ? measuring_->Applied() : std::nullopt;
  // With no dialog or nothing to apply, the dialog is left as it was and the user can go on in it.
  if (!applied) return Dumped({{"ok", false}});
  // The measurement goes into the record the editor sent, not into the plan, so cancelling the
  // editor afterwards drops it.
  const ConfigData record = planner::WithMeasurementApplied(RecordOf(configJson), *applied);
  measuring_.reset();
  return Dumped({{"ok", true}, {"config", ConfigJson(record)}});
}

// Discards the dialog without applying anything, and may be called when none is open.
void Planner::MeasureClose() { measuring_.reset(); }
