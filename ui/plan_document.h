#pragma once
// The plan the window shows: a thin Qt object over the plan session. It gives each command to
// the session, shows the outcome's messages and questions through the desktop, and tells the
// views what to show again. The plan's parts keep their addresses while the session holds them,
// so the views may keep references to them.
#include <QObject>
#include <QString>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "calc/config_data.h"
#include "calc/plan.h"
#include "calc/storage_capacity.h"
#include "planner/plan_session.h"
#include "planner/recorders_view.h"
#include "report/storage_report.h"
#include "ui/recent_files.h"

class Desktop;
class QWidget;

class PlanDocument : public QObject {
  Q_OBJECT

 public:
  // Questions and file choices are owned by dialogOwner, the window that shows the plan.
  PlanDocument(Desktop& desktop, QWidget* dialogOwner);
  ~PlanDocument() override;

  const planner::PlanSession& Session() const { return session_; }
  const Plan& Value() const { return session_.Current(); }
  const CameraConfigs& Configs() const { return Value().configs; }
  const PlanningInputs& Inputs() const { return Value().planning; }
  // The planning inputs with the totals and results they give.
  const StorageCapacity& Planning() const { return planning_; }
  // The disk inputs shown: the recorder model's while the plan has one.
  const SitePlanning& Site() const { return planner::DiskInputsOf(Value()); }
  const ProjectDetails& Project() const { return Value().project; }
  // The plan's file; empty before the first Save or Load.
  QString FilePath() const;
  QString DisplayName() const;
  bool IsModified() const { return session_.Modified(); }

  // Shows the outcome's messages, owned by owner (the window when null); false when refused.
  bool Show(const planner::Outcome& outcome, QWidget* owner = nullptr);
  // A Yes/No question with its default answer.
  bool Ask(const planner::Question& question, QWidget* owner = nullptr);

  // Changes, each one step of undo. Rows count the list's rows from 0.
  void Undo();
  void Redo();
  // What the editor's OK gives; the outcome is shown in owner, the editor.
  planner::Outcome AddConfig(const ConfigData& record, QWidget* owner);
  planner::Outcome EditConfig(uint32_t row, const ConfigData& edited, QWidget* owner);
  void RenameConfig(uint32_t row, const QString& name);
  // Asks first; what was selected is what goes.
  void DeleteConfigs(const std::vector<uint32_t>& rows);
  // An input as the user typed or chose it, already shown; typing names the field typed into,
  // so that the keys typed into one field are one step.
  void SetPlanning(const PlanningInputs& inputs, std::string_view typing);
  planner::Outcome SetDisks(const SitePlanning& disks, std::string_view typing);
  planner::Outcome SetRaidLevel(RaidLevel level);
  // The recorder model, or none; typing as for SetPlanning.
  void SetRecorders(const std::optional<RecorderModel>& model, std::string_view typing);
  void ChangeProject(const ProjectDetails& details);

  // The commands. Save writes to the plan's file, or asks like Save As for an untitled plan.
  bool Save();  // true when the file was written
  bool SaveAs();
  void Load();  // asks for the file
  // Loads a plan given on the command line, dropped on the window or picked from the recent
  // files; true when it was loaded.
  bool OpenFile(const QString& path);
  void OpenRecentFile(const QString& path);
  // Asks about unsaved work first, as Load does.
  void NewPlan();
  void Print(PaperSize paper);
  void ExportCsv();
  // Puts the rows (from 0) on the clipboard as tab-separated text.
  void CopyRows(const std::vector<uint32_t>& rows) const;
  // Unsaved work is saved or given up; false when the user keeps it and stays.
  bool SettleUnsavedWork(std::string_view beforeWhat);

 signals:
  // The set changed; the totals are new. The views select row, else keep their current row.
  void ConfigsChanged(std::optional<uint32_t> row);
  // The planning inputs were replaced (undo, redo, load): show them.
  void PlanningInputsReplaced();
  // The planning results are new.
  void PlanningResultsChanged();
  // The disk inputs were replaced: show them.
  void SiteInputsReplaced();
  // The disk inputs changed as typed, already shown: the disks again.
  void SiteResultsChanged();
  // The recorder model changed as typed or switched: its figures again.
  void RecordersChanged();
  // The file, the modified state or the steps of undo and redo changed.
  void TitleChanged();

 private:
  // After an outcome that replaced the whole plan: every view again.
  void ShowReplaced(const planner::Outcome& outcome);
  void Recalculate(bool totals);
  // After a Save: the title, and the file first among the recent ones.
  bool Written(const planner::Outcome& saved);
  bool LoadFile(const QString& path);

  Desktop& desktop_;
  QWidget* dialogOwner_;
  planner::PlanSession session_;
  StorageCapacity planning_;  // derived from the session's plan
  RecentFiles recentFiles_;
};
