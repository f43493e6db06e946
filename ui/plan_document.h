#pragma once
// The plan the window shows, as a document: the plan itself, its undo stack, the file it
// belongs to and whether it holds unsaved work. Every change goes through an undoable command;
// Load, Save, Save As, Print and Export run here with their questions. The window and its
// parts are views: they read the plan and follow the signals.
#include <QObject>
#include <QString>
#include <QUndoStack>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "calc/config_data.h"
#include "calc/plan.h"
#include "calc/storage_capacity.h"
#include "report/storage_report.h"
#include "ui/recent_files.h"

class Desktop;
class QWidget;

// A plan with the file it belongs to.
struct PlanFromFile {
  Plan plan;
  QString filePath;
};

class PlanDocument : public QObject {
  Q_OBJECT

 public:
  enum class Input { AvailableStorageSpace, ExpectedRecordDurationDays, Unit };

  // Questions and file choices are owned by dialogOwner, the window that shows the plan.
  PlanDocument(Desktop& desktop, QWidget* dialogOwner);
  ~PlanDocument() override;

  const Plan& Value() const { return plan_; }
  const CameraConfigs& Configs() const { return plan_.configs; }
  const PlanningInputs& Inputs() const { return plan_.planning; }
  // The planning inputs with the totals and results they give.
  const StorageCapacity& Planning() const { return planning_; }
  const SitePlanning& Site() const { return plan_.disks; }
  // The disk inputs, which the "Network and Disks" group edits in place and then reports.
  SitePlanning& SiteInputs() { return plan_.disks; }
  const ProjectDetails& Project() const { return plan_.project; }
  QUndoStack& UndoStack() { return undoStack_; }
  // The plan's file; empty before the first Save or Load.
  const QString& FilePath() const { return filePath_; }
  // The file's folder, where the plan's file dialogs start; empty before the first Save or Load.
  QString Folder() const;
  // The file's name, or "Untitled".
  QString DisplayName() const;
  bool IsModified() const { return !undoStack_.isClean(); }

  // Changes, each one undoable step.
  void AddConfig(uint32_t slot, const ConfigData& record);
  void EditConfig(uint32_t slot, const ConfigData& edited);
  void DeleteConfigs(const std::vector<uint32_t>& slotList);
  // A planning input as the user typed or chose it; the field shows it already.
  void TypeInput(Input input, const PlanningInputs& inputs);
  // The disk inputs were edited in place (see SiteInputs).
  void NoteSiteEdited(const SitePlanning& before, const SitePlanning& after);
  void ChangeProject(const ProjectDetails& details);

  // The commands. Save writes to the plan's file, or asks like Save As for an untitled plan.
  bool Save();  // true when the file was written
  bool SaveAs();
  void Load();  // asks for the file
  // Loads a plan given on the command line, dropped on the window or picked from the recent
  // files; true when it was loaded.
  bool OpenFile(const QString& path);
  void OpenRecentFile(const QString& path);
  void Print(PaperSize paper);
  void ExportCsv();
  // Unsaved work is saved or given up; false when the user keeps it and stays.
  bool SettleUnsavedWork(const QString& beforeWhat);

  // For the undo commands: each changes the plan and tells the views.
  CameraConfigs& PlanConfigs() { return plan_.configs; }
  // The set changed: totals again; the views select selectSlot's row, else fallbackRow's.
  void ShowChangedConfigs(std::optional<uint32_t> selectSlot, uint32_t fallbackRow);
  void SetPlanningInputs(const PlanningInputs& inputs);
  void SetSitePlanning(const SitePlanning& inputs);
  // Exchanges the whole plan with the one given, with the file it belongs to.
  void SwapPlan(PlanFromFile& plan);

 signals:
  // The set changed; the totals are new.
  void ConfigsChanged(std::optional<uint32_t> selectSlot, uint32_t fallbackRow);
  // The planning inputs were replaced (undo, redo, load): show them.
  void PlanningInputsReplaced();
  // The planning results are new.
  void PlanningResultsChanged();
  // The disk inputs were replaced: show them.
  void SiteInputsReplaced();
  // The plan belongs to another file, or is no longer modified, or is again.
  void TitleChanged();

 private:
  bool WriteTo(const std::string& path);
  bool LoadFile(const QString& path);
  bool RefuseEmptyPlan();  // true, with the message, when there is nothing to write
  void TakeInputs(const PlanningInputs& inputs);  // into the plan, with the results

  Desktop& desktop_;
  QWidget* dialogOwner_;
  Plan plan_;
  StorageCapacity planning_;  // derived from plan_
  // Its commands refer to the plan; declared after it so that they go first.
  QUndoStack undoStack_;
  QString filePath_;
  // The inputs as the last command left them; a change from these is a new command.
  PlanningInputs shownInputs_;
  RecentFiles recentFiles_;
};
