#pragma once
// The main window: the configuration list with its commands, and the capacity planning.
#include <QDialog>
#include <QUndoStack>
#include <cstdint>
#include <memory>
#include <optional>

#include "calc/camera_configs.h"
#include "calc/project_details.h"
#include "calc/site_planning.h"
#include "calc/storage_capacity.h"
#include "ui/plan_commands.h"
#include "ui/recent_files.h"

class ConfigListModel;
class PaperSizeList;
class Desktop;
class QAction;
class QDragEnterEvent;
class QDropEvent;
class QKeyEvent;
class QKeySequence;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMimeData;
class QPushButton;
class SitePlanningPanel;
class StorageChart;
class QModelIndex;
class QTreeView;

class COstrelStorageSpaceCalculatorDlg : public QDialog, private PlanDocument {
  Q_OBJECT

 public:
  explicit COstrelStorageSpaceCalculatorDlg(Desktop& desktop, QWidget* parent = nullptr);
  ~COstrelStorageSpaceCalculatorDlg() override;

  const CameraConfigs& Configs() const { return configs_; }
  const StorageCapacity& Planning() const { return planning_; }
  const SitePlanning& Site() const { return site_; }
  const ProjectDetails& Project() const { return project_; }

  // Close, Escape, Enter on Close and the close box: ends only when the user confirms, and
  // offers to save unsaved work first.
  void reject() override;

  // Loads a plan given on the command line, dropped on the window or picked from the recent
  // files, through the one Load path; true when it was loaded.
  bool OpenFile(const QString& path);

  // The one local file that a drag carries, if that is all it carries.
  static std::optional<QString> DroppedFile(const QMimeData* mime);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void BuildUi();
  QGroupBox* BuildConfigurationsGroup();
  QGroupBox* BuildRequiredStorageGroup();
  QGroupBox* BuildAvailableStorageGroup();
  QLabel* MakeResultLabel(const char* objectName);
  QPushButton* MakeButton(const QString& text, const char* objectName);
  void BuildActions();
  QAction* MakeAction(const QString& text, const char* objectName,
                      const QList<QKeySequence>& shortcuts = {});
  void SetTabOrder();
  void Connect();

  void OnAdd();
  void OnDuplicate();
  void OnEdit();
  void OnListDoubleClicked(const QModelIndex& index);
  void OnListContextMenu(const QPoint& position);
  bool OnListKey(const QKeyEvent& key);  // true when the key was used
  void OnDelete();
  bool OnSave();  // true when the file was written
  void OnLoad();
  void OnRecentFile(const QString& path);
  void FillRecentFilesMenu();
  void OnPrint();
  void OnAbout();
  void OnProjectDetails();
  void OnAvailableTextChanged();
  void OnDurationTextChanged();
  void OnPlanningFieldFocusOut(QLineEdit* field);
  void OnUnitChanged();
  void NoteInputChange(PlanningInputsCommand::Input input);

  std::optional<uint32_t> ReserveSlot();  // none when the set cannot take one more
  void AddThroughEditor(uint32_t slot, ConfigData record);
  void EditSlot(uint32_t slot);
  bool LoadFile(const QString& path);  // true when loaded
  // Unsaved work is saved or given up; false when the user keeps it and stays.
  bool SettleUnsavedWork(const QString& beforeWhat);
  QString DocumentName() const;
  void UpdateTitle();
  int SelectedRow() const;  // -1 without a selection
  QString UnitText() const;
  PlanningInputs CurrentInputs() const;
  void Refresh(std::optional<uint32_t> selectSlot = std::nullopt, uint32_t fallbackRow = 0);
  bool ReadAllFields();
  void ShowAllFields();
  void RecalculateAndShowPlanning();
  void ShowPlanningResults();
  void FillList(std::optional<uint32_t> selectSlot, uint32_t fallbackRow);
  QWidget* BuildListAndChart();
  void CopySelectedRows();

  // PlanDocument: how undo and redo change and show the plan.
  CameraConfigs& PlanConfigs() override { return configs_; }
  void ShowChangedConfigs(std::optional<uint32_t> selectSlot, uint32_t fallbackRow) override;
  void SetPlanningInputs(const PlanningInputs& inputs) override;
  void SetSitePlanning(const SitePlanning& inputs) override;
  void SwapPlan(PlanFromFile& plan) override;

  Desktop& desktop_;
  CameraConfigs configs_;
  StorageCapacity planning_;
  SitePlanning site_;
  ProjectDetails project_;
  // Reads configs_; declared after it so that it goes first.
  std::unique_ptr<ConfigListModel> listModel_;
  // Its commands refer to the set; declared after it so that they go first.
  QUndoStack undoStack_;
  QString filePath_;  // the plan's file, empty before the first Save or Load
  // The inputs as the last command left them; a change from these is a new command.
  PlanningInputs shownInputs_;
  bool showingInputs_ = false;  // fields are being written, not typed into
  RecentFiles recentFiles_;

  // Widgets are owned by their Qt parents.
  QTreeView* configList_ = nullptr;
  QLineEdit* availableStorageEdit_ = nullptr;
  QComboBox* unitList_ = nullptr;
  QLineEdit* durationEdit_ = nullptr;
  QLabel* storagePerDayLabel_ = nullptr;
  QLabel* maxRecordingDurationLabel_ = nullptr;
  QLabel* storageRequiredLabel_ = nullptr;
  QPushButton* addButton_ = nullptr;
  QPushButton* deleteButton_ = nullptr;
  QPushButton* editButton_ = nullptr;
  QPushButton* saveButton_ = nullptr;
  QPushButton* loadButton_ = nullptr;
  QPushButton* printButton_ = nullptr;
  QPushButton* closeButton_ = nullptr;
  QAction* addAction_ = nullptr;
  QAction* duplicateAction_ = nullptr;
  QAction* editAction_ = nullptr;
  QAction* deleteAction_ = nullptr;
  QAction* saveAction_ = nullptr;
  QAction* loadAction_ = nullptr;
  QAction* printAction_ = nullptr;
  QMenu* recentFilesMenu_ = nullptr;
  QPushButton* exportCsvButton_ = nullptr;
  QPushButton* projectButton_ = nullptr;
  PaperSizeList* paperList_ = nullptr;
  SitePlanningPanel* sitePanel_ = nullptr;
  StorageChart* storageChart_ = nullptr;
};
