#include "ui/plan_document.h"

#include <QDir>
#include <QFileInfo>
#include <ctime>
#include <utility>

#include "config_file/config_file_commands.h"
#include "file_io/output_target.h"
#include "report/report_content.h"
#include "report/report_font.h"
#include "ui/config_list_export_command.h"
#include "ui/desktop.h"
#include "ui/plan_commands.h"
#include "ui/program_identity.h"
#include "ui/project_details_command.h"

namespace {

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
std::string ToUtf8(const QString& text) { return text.toStdString(); }

const QString kSaveTitle = QStringLiteral("Select path to save configurations file");
const QString kUntitledName = QStringLiteral("ConfigData.xml");
constexpr std::string_view kSaveFailed = "Error in saving configuration file.";

}  // namespace

PlanDocument::PlanDocument(Desktop& desktop, QWidget* dialogOwner)
    : desktop_(desktop), dialogOwner_(dialogOwner) {
  connect(&undoStack_, &QUndoStack::cleanChanged, this, &PlanDocument::TitleChanged);
}

PlanDocument::~PlanDocument() {
  // The commands refer to the plan; they go while it is still whole.
  undoStack_.clear();
}

QString PlanDocument::Folder() const {
  return filePath_.isEmpty() ? QString() : QFileInfo(filePath_).absolutePath();
}

QString PlanDocument::DisplayName() const {
  return filePath_.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(filePath_).fileName();
}

// Changes

void PlanDocument::AddConfig(uint32_t slot, const ConfigData& record) {
  undoStack_.push(new AddConfigCommand(*this, slot, record));
}

void PlanDocument::EditConfig(uint32_t slot, const ConfigData& edited) {
  const ConfigData before = plan_.configs.Slot(slot);
  if (edited == before) {
    ShowChangedConfigs(slot, 0);
    return;
  }
  undoStack_.push(new EditConfigCommand(*this, slot, before, edited));
}

void PlanDocument::DeleteConfigs(const std::vector<uint32_t>& slotList) {
  if (!slotList.empty()) undoStack_.push(new DeleteConfigsCommand(*this, slotList));
}

void PlanDocument::TakeInputs(const PlanningInputs& inputs) {
  plan_.planning = inputs;
  planning_.AvailableStorageSpace = inputs.AvailableStorageSpace;
  planning_.ExpectedRecordDurationDays = inputs.ExpectedRecordDurationDays;
  planning_.AvailableStorageSpaceUnit = inputs.AvailableStorageSpaceUnit;
  plan_.configs.RecalculatePlanning(planning_);
}

void PlanDocument::TypeInput(Input input, const PlanningInputs& inputs) {
  TakeInputs(inputs);
  emit PlanningResultsChanged();
  if (inputs == shownInputs_) return;
  undoStack_.push(new PlanningInputsCommand(*this, input, shownInputs_, inputs));
  shownInputs_ = inputs;
}

void PlanDocument::NoteSiteEdited(const SitePlanning& before, const SitePlanning& after) {
  undoStack_.push(new SitePlanningCommand(*this, before, after));
}

void PlanDocument::ChangeProject(const ProjectDetails& details) {
  if (details != plan_.project) {
    undoStack_.push(new ProjectDetailsCommand(plan_.project, details));
  }
}

// What the undo commands call

void PlanDocument::ShowChangedConfigs(std::optional<uint32_t> selectSlot, uint32_t fallbackRow) {
  plan_.configs.RecalculateTotals(planning_);
  emit ConfigsChanged(selectSlot, fallbackRow);
}

void PlanDocument::SetPlanningInputs(const PlanningInputs& inputs) {
  TakeInputs(inputs);
  shownInputs_ = inputs;
  emit PlanningInputsReplaced();
  emit PlanningResultsChanged();
}

void PlanDocument::SetSitePlanning(const SitePlanning& inputs) {
  plan_.disks = inputs;
  emit SiteInputsReplaced();
}

void PlanDocument::SwapPlan(PlanFromFile& plan) {
  std::swap(plan_.configs, plan.plan.configs);
  std::swap(plan_.disks, plan.plan.disks);
  std::swap(plan_.project, plan.plan.project);
  std::swap(filePath_, plan.filePath);
  const PlanningInputs replaced = Inputs();
  SetPlanningInputs(plan.plan.planning);
  plan.plan.planning = replaced;
  emit SiteInputsReplaced();
  emit TitleChanged();
  ShowChangedConfigs(std::nullopt, 0);
}

// Commands

bool PlanDocument::RefuseEmptyPlan() {
  if (plan_.configs.UsedCount() != 0) return false;
  desktop_.Inform(dialogOwner_, ProgramTitle(), FromUtf8(kNoConfigurationsToSaveText));
  return true;
}

bool PlanDocument::Save() {
  if (filePath_.isEmpty()) return SaveAs();
  if (RefuseEmptyPlan()) return false;
  const std::string path = ToUtf8(filePath_);
  // A file that may not be written (set read-only, in a folder that refuses) is named before
  // anything is written, with another name offered: Yes keeps the work too.
  if (const int refused = file_io::CheckOutputTarget(path)) {
    const QString text = FromUtf8(file_io::WriteFailureText(kSaveFailed, refused, path));
    if (!desktop_.Ask(dialogOwner_, ProgramTitle(), text, Desktop::DefaultAnswer::Yes,
                      QStringLiteral("Do you want to save it under another name?")))
      return false;
    return SaveAs();
  }
  return WriteTo(path);
}

bool PlanDocument::SaveAs() {
  if (RefuseEmptyPlan()) return false;
  // The plan's own name and folder, so that a new name starts from there.
  const QString proposed = filePath_.isEmpty() ? kUntitledName : QFileInfo(filePath_).fileName();
  const auto chosen =
      desktop_.ChooseSavePath(dialogOwner_, kSaveTitle, Folder(), proposed, QStringLiteral("xml"));
  if (!chosen) return false;
  return WriteTo(ConfigFileSavePath(ToUtf8(*chosen)));
}

bool PlanDocument::WriteTo(const std::string& path) {
  const SaveResult saved = SaveConfiguration(plan_, path);
  if (saved != SaveOutcome::Saved) {
    desktop_.Warn(dialogOwner_, ProgramTitle(),
                  FromUtf8(file_io::WriteFailureText(kSaveFailed, saved.error, path)));
    return false;
  }
  filePath_ = QString::fromStdString(path);
  undoStack_.setClean();
  emit TitleChanged();
  recentFiles_.Add(filePath_);
  return true;
}

void PlanDocument::Load() {
  if (!SettleUnsavedWork(QStringLiteral("loading another file"))) return;
  const auto chosen = desktop_.ChooseOpenPath(
      dialogOwner_, QStringLiteral("Please Select Configuration File"), Folder(),
      QStringLiteral("Configuration XML Files (*.xml);;All Files (*)"));
  if (chosen) LoadFile(*chosen);
}

bool PlanDocument::OpenFile(const QString& path) {
  return SettleUnsavedWork(QStringLiteral("loading another file")) && LoadFile(path);
}

void PlanDocument::OpenRecentFile(const QString& path) {
  if (!QFileInfo::exists(path)) {
    recentFiles_.Remove(path);
    desktop_.Inform(dialogOwner_, ProgramTitle(),
                    QStringLiteral("The file %1 no longer exists. It was removed from the recent "
                                   "files.")
                        .arg(QDir::toNativeSeparators(path)));
    return;
  }
  OpenFile(path);
}

bool PlanDocument::LoadFile(const QString& path) {
  // Read beside the shown plan, so that a file that cannot be loaded changes nothing.
  PlanReadResult read = LoadConfiguration(ToUtf8(path), Plan{CameraConfigs(), Inputs(), {}, {}});
  switch (read.Outcome()) {
    case LoadOutcome::Loaded:
      break;
    case LoadOutcome::ReadingError:
    case LoadOutcome::LoadingError:
      desktop_.Inform(dialogOwner_, ProgramTitle(), FromUtf8(LoadFailureText(read.Failure())));
      return false;
  }
  const auto problems = read.Problems();
  PlanFromFile loaded{std::move(read.Value()), path};
  undoStack_.push(new LoadPlanCommand(*this, std::move(loaded)));
  undoStack_.setClean();
  recentFiles_.Add(path);
  if (!problems.empty()) {
    desktop_.Inform(dialogOwner_, ProgramTitle(), FromUtf8(PlanValueProblemsText(problems)));
  }
  return true;
}

bool PlanDocument::SettleUnsavedWork(const QString& beforeWhat) {
  if (undoStack_.isClean()) return true;
  const QString question =
      QStringLiteral("Save changes to %1 before %2?").arg(DisplayName(), beforeWhat);
  switch (desktop_.AskSaveChanges(dialogOwner_, QStringLiteral("Confirmation"), question)) {
    case Desktop::SaveChoice::Save:
      return Save();
    case Desktop::SaveChoice::Discard:
      return true;
    case Desktop::SaveChoice::Cancel:
      break;
  }
  return false;
}

void PlanDocument::Print(PaperSize paper) {
  if (RefuseEmptyPlan()) return;
  const std::tm now = LocalTimeNow();
  const auto chosen = desktop_.ChooseSavePath(
      dialogOwner_, QStringLiteral("Select path to save configurations PDF file"), Folder(),
      FromUtf8(ProposedReportFileName(now)), QStringLiteral("pdf"));
  if (!chosen) return;
  const std::string path = WithPdfExtension(ToUtf8(*chosen));

  StorageReportContent content = ReportContentOf(plan_, ToUtf8(ProgramVersionText()), now);
  content.Paper = paper;
  const std::vector<std::string> notShown = ReportTextStyleOf(content).namesNotShown;
  if (!notShown.empty()) {
    desktop_.Inform(dialogOwner_, ProgramTitle(), FromUtf8(NamesNotShownText(notShown)));
  }
  const StorageReportResult result = WriteStorageReport(content, path, ToUtf8(filePath_));
  if (!result.written) {
    desktop_.Warn(dialogOwner_, ProgramTitle(), FromUtf8(result.errorText));
    return;
  }
  const QString written = QString::fromStdString(path);
  if (!desktop_.OpenDocument(written)) {
    // The report is written; say where, since nothing opens it.
    desktop_.Inform(
        dialogOwner_, ProgramTitle(),
        QStringLiteral("The report was saved to %1, but no application to open it was found.")
            .arg(QDir::toNativeSeparators(written)));
  }
}

void PlanDocument::ExportCsv() {
  ExportConfigListCsv(dialogOwner_, desktop_, plan_.configs, filePath_);
}
