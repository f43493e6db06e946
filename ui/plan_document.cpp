/*
 * Carries each user command through the session and then brings the views up to date. Changes that
 * replace the plan go through ShowReplaced, which recalculates planning_ before it signals,
 * because the views read their figures from there. Typed inputs send narrower signals, so the
 * field being typed into is not rewritten. Changes to configurations and inputs signal before
 * their messages appear, so the window behind a message box is already current. The file commands
 * first settle unsaved work, then choose a path, call the session and update the recent files.
 */
#include "ui/plan_document.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <ctime>

#include "planner/texts.h"
#include "report/report_content.h"
#include "ui/desktop.h"
#include "ui/program_identity.h"

namespace texts = planner::texts;

namespace {

// The size goes along because a string_view need not end in a null character.
QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
std::string ToUtf8(const QString& text) { return text.toStdString(); }

// The program's title is the executable's name, as the window's own boxes show it.
QString Caption(std::string_view title) {
  // Compares the text itself, so a title equal to kProgramTitle is replaced wherever it came from;
  // other titles pass unchanged.
  return title == texts::kProgramTitle ? ProgramTitle() : FromUtf8(title);
}

}  // namespace

// planning_ is filled here because a view may read Planning() while it is being built, before the
// first signal.
PlanDocument::PlanDocument(Desktop& desktop, QWidget* dialogOwner)
    : desktop_(desktop), dialogOwner_(dialogOwner) {
  Recalculate(false);  // an empty set has no totals yet
}

PlanDocument::~PlanDocument() = default;

QString PlanDocument::FilePath() const { return FromUtf8(session_.File()); }

QString PlanDocument::DisplayName() const { return FromUtf8(session_.DisplayName()); }

// With totals false, only the inputs changed and the totals already in planning_ serve again. The
// inputs are copied first; otherwise either calculation would work on the previous ones.
void PlanDocument::Recalculate(bool totals) {
  TakePlanningInputs(planning_, Inputs());
  // The totals of the set, then the results of the inputs with them.
  if (totals)
    Configs().RecalculateTotals(planning_);
  else
    Configs().RecalculatePlanning(planning_);
}

// The result depends on the refusal alone: an outcome with warnings still gives true, and a
// refusal without messages gives false with no box shown.
bool PlanDocument::Show(const planner::Outcome& outcome, QWidget* owner) {
  QWidget* shownIn = owner != nullptr ? owner : dialogOwner_;
  for (const planner::Message& message : outcome.messages) {
    if (message.warning)
      desktop_.Warn(shownIn, Caption(message.title), FromUtf8(message.text));
    else
      desktop_.Inform(shownIn, Caption(message.title), FromUtf8(message.text));
  }
  return !outcome.Refused();
}

bool PlanDocument::Ask(const planner::Question& question, QWidget* owner) {
  return desktop_.Ask(
      owner != nullptr ? owner : dialogOwner_, Caption(question.title), FromUtf8(question.text),
      question.defaultYes ? Desktop::DefaultAnswer::Yes : Desktop::DefaultAnswer::No,
      FromUtf8(question.detail));
}

// Undo and Redo come here without checking for a change, so the check is made here; the title is
// refreshed either way. Recalculate must precede the signals, whose receivers read planning_. A
// row of 2 selects the third configuration, while an empty row keeps the current selection.
void PlanDocument::ShowReplaced(const planner::Outcome& outcome) {
  if (outcome.DidChange()) {
    Recalculate(true);
    emit PlanningInputsReplaced();
    emit SiteInputsReplaced();
    emit ConfigsChanged(outcome.row);
    emit PlanningResultsChanged();
  }
  emit TitleChanged();
}

// Changes

void PlanDocument::Undo() { ShowReplaced(session_.Undo()); }

void PlanDocument::Redo() { ShowReplaced(session_.Redo()); }

// Without a change the views are left alone and only the messages are shown.
planner::Outcome PlanDocument::AddConfig(const ConfigData& record, QWidget* owner) {
  planner::Outcome outcome = session_.Add(record);
  if (outcome.DidChange()) ShowReplaced(outcome);
  Show(outcome, owner);
  return outcome;
}

planner::Outcome PlanDocument::EditConfig(uint32_t row, const ConfigData& edited, QWidget* owner) {
  planner::Outcome outcome = session_.Edit(row, edited);
  if (outcome.DidChange()) ShowReplaced(outcome);
  Show(outcome, owner);
  return outcome;
}

void PlanDocument::RenameConfig(uint32_t row, const QString& name) {
  const planner::Outcome outcome = session_.Rename(row, ToUtf8(name));
  if (outcome.DidChange()) ShowReplaced(outcome);
  Show(outcome);
}

void PlanDocument::DeleteConfigs(const std::vector<uint32_t>& rows) {
  planner::Question question;
  // A refusal is shown first and ends the matter, so Ask runs only with a question that
  // DeleteQuestion let through.
  if (!Show(session_.DeleteQuestion(rows, question)) || !Ask(question)) return;
  const planner::Outcome outcome = session_.Delete(rows);
  if (outcome.DidChange()) ShowReplaced(outcome);
  Show(outcome);
}

// The configurations are untouched, so their totals are kept. PlanningInputsReplaced is not sent,
// as it would make the panel write over the field being typed into.
void PlanDocument::SetPlanning(const PlanningInputs& inputs, std::string_view typing) {
  const planner::Outcome outcome = session_.SetPlanning(inputs, typing);
  Recalculate(false);
  emit PlanningResultsChanged();
  emit TitleChanged();
  Show(outcome);
}

// No Recalculate is needed: planning_ is worked out from the planning inputs and the
// configurations, not from the disk inputs.
planner::Outcome PlanDocument::SetDisks(const SitePlanning& disks, std::string_view typing) {
  planner::Outcome outcome = session_.SetDisks(disks, typing);
  emit SiteResultsChanged();
  emit TitleChanged();
  Show(outcome);
  return outcome;
}

planner::Outcome PlanDocument::SetRaidLevel(RaidLevel level) {
  planner::Outcome outcome = session_.SetRaidLevel(level);
  // A level can bring its own proposal of disks per array, so the input fields are shown again,
  // not just the results.
  emit SiteInputsReplaced();
  emit TitleChanged();
  Show(outcome);
  return outcome;
}

void PlanDocument::SetRecorders(const std::optional<RecorderModel>& model,
                                std::string_view typing) {
  // Read before the session call, since Value() gives the new plan afterwards. Going from no model
  // to one compares false with true and sends SiteInputsReplaced; going from one model to another
  // compares true with true and sends only RecordersChanged.
  const bool hadModel = Value().recorders.has_value();
  const planner::Outcome outcome = session_.SetRecorders(model, typing);
  // Turned on or off: the disk inputs shown are others.
  if (hadModel != Value().recorders.has_value()) emit SiteInputsReplaced();
  emit RecordersChanged();
  emit TitleChanged();
  Show(outcome);
}

void PlanDocument::ChangeProject(const ProjectDetails& details) {
  Show(session_.SetProject(details));
  emit TitleChanged();
}

// Commands

bool PlanDocument::Save() {
  // The session picks the route before anything is written. Only OwnFile leaves the switch to
  // write; the other routes return from within it.
  const planner::SaveRoute route = session_.Save();
  switch (route.kind) {
    case planner::SaveRoute::Kind::Refused:
      return Show(route.refusal);
    case planner::SaveRoute::Kind::SaveAs:
      return SaveAs();
    case planner::SaveRoute::Kind::AskSaveAs:
      // Yes keeps the work under another name.
      return route.question && Ask(*route.question) && SaveAs();
    case planner::SaveRoute::Kind::OwnFile:
      break;
  }
  return Written(session_.SaveToOwnFile());
}

bool PlanDocument::SaveAs() {
  // Checked before the file dialog, so that nobody picks a name for a plan that cannot be saved.
  if (!Show(session_.CanSave())) return false;
  // The plan's own name and folder, so that a new name starts from there.
  const auto chosen = desktop_.ChooseSavePath(
      dialogOwner_, FromUtf8(texts::kSaveTitle), FromUtf8(session_.Folder()),
      FromUtf8(session_.ProposedFileName()), QStringLiteral("xml"));
  // A cancelled dialog gives false without calling SaveTo, and SettleUnsavedWork then keeps the
  // user in the plan.
  return chosen && Written(session_.SaveTo(ToUtf8(*chosen)));
}

bool PlanDocument::Written(const planner::Outcome& saved) {
  const bool written = Show(saved);
  emit TitleChanged();
  // FilePath() is read after the save, so Save As enters the new path. A failed save leaves the
  // recent files as they were.
  if (written) recentFiles_.Add(FilePath());
  return written;
}

void PlanDocument::Load() {
  if (!SettleUnsavedWork(texts::kBeforeLoading)) return;
  const auto chosen =
      desktop_.ChooseOpenPath(dialogOwner_, FromUtf8(texts::kOpenTitle),
                              FromUtf8(session_.Folder()), FromUtf8(texts::kOpenFilter));
  if (chosen) LoadFile(*chosen);
}

bool PlanDocument::OpenFile(const QString& path) {
  return SettleUnsavedWork(texts::kBeforeLoading) && LoadFile(path);
}

void PlanDocument::OpenRecentFile(const QString& path) {
  // Checked before the question about unsaved work, so a missing file costs the user no decision
  // about the current plan.
  if (!QFileInfo::exists(path)) {
    recentFiles_.Remove(path);
    desktop_.Inform(dialogOwner_, ProgramTitle(),
                    FromUtf8(texts::RecentFileGone(ToUtf8(QDir::toNativeSeparators(path)))));
    return;
  }
  OpenFile(path);
}

bool PlanDocument::LoadFile(const QString& path) {
  const planner::Outcome outcome = session_.Open(ToUtf8(path), ToUtf8(path));
  // The views change and the path becomes recent only if the plan was replaced. Messages follow,
  // so a warning appears over the loaded plan.
  if (outcome.DidChange()) {
    ShowReplaced(outcome);
    recentFiles_.Add(path);
  }
  return Show(outcome);
}

void PlanDocument::NewPlan() {
  if (SettleUnsavedWork(texts::kBeforeNewPlan)) ShowReplaced(session_.NewPlan());
}

bool PlanDocument::SettleUnsavedWork(std::string_view beforeWhat) {
  const auto question = session_.UnsavedWorkQuestion(beforeWhat);
  if (!question) return true;
  switch (
      desktop_.AskSaveChanges(dialogOwner_, Caption(question->title), FromUtf8(question->text))) {
    case Desktop::SaveChoice::Save:
      // A Save that fails, or a Save As that is cancelled, gives false here, so the work is not
      // lost to the command that follows.
      return Save();
    case Desktop::SaveChoice::Discard:
      return true;
    case Desktop::SaveChoice::Cancel:
      break;
  }
  return false;
}

void PlanDocument::Print(PaperSize paper) {
  // Taken once, so that the report and its proposed file name use the same time.
  const std::tm now = LocalTimeNow();
  const planner::ReportJob job = session_.Report(paper, ToUtf8(ProgramVersionText()), now);
  if (!Show(job.refusal)) return;
  const auto chosen = desktop_.ChooseSavePath(
      dialogOwner_, FromUtf8(texts::kReportTitle), FromUtf8(session_.Folder()),
      FromUtf8(ProposedReportFileName(now)), QStringLiteral("pdf"));
  if (!chosen) return;
  // The completed path serves both for writing and for opening, so the two cannot differ when the
  // extension is added.
  const std::string path = WithPdfExtension(ToUtf8(*chosen));
  if (job.warning) {
    // Show takes outcomes, so the single warning is wrapped in one. It appears only after a path
    // is chosen, and printing then goes on.
    planner::Outcome warned;
    warned.messages.push_back(*job.warning);
    Show(warned);
  }
  const StorageReportResult result = WriteStorageReport(job.content, path, session_.File());
  if (!result.written) {
    desktop_.Warn(dialogOwner_, ProgramTitle(), FromUtf8(result.errorText));
    return;
  }
  const QString written = FromUtf8(path);
  if (!desktop_.OpenDocument(written)) {
    // The report is written; say where, since nothing opens it.
    desktop_.Inform(dialogOwner_, ProgramTitle(),
                    FromUtf8(texts::ReportNotOpened(ToUtf8(QDir::toNativeSeparators(written)))));
  }
}

void PlanDocument::ExportCsv() {
  if (!Show(session_.CanExport())) return;
  const auto chosen = desktop_.ChooseSavePath(dialogOwner_, FromUtf8(texts::kExportTitle),
                                              FromUtf8(session_.Folder()),
                                              FromUtf8(texts::kCsvFileName), QStringLiteral("csv"));
  // A cancelled choice exports nothing; otherwise the outcome of the export is shown, good or bad.
  if (chosen) Show(session_.ExportCsvTo(ToUtf8(*chosen)));
}

void PlanDocument::CopyRows(const std::vector<uint32_t>& rows) const {
  const std::string text = session_.CopyRows(rows);
  // With nothing to copy, the clipboard keeps what it held.
  if (!text.empty()) QGuiApplication::clipboard()->setText(FromUtf8(text));
}
