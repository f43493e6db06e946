#pragma once
// The main window: a view of one plan document, laid out from its parts (the list with its
// chart, the two planning groups, the "Network and Disks" group and the row of commands) and
// wired to the document and the commands.
#include <QDialog>
#include <memory>
#include <optional>

#include "calc/camera_configs.h"
#include "calc/project_details.h"
#include "calc/site_planning.h"
#include "calc/storage_capacity.h"

class CommandRow;
class ConfigCommands;
class ConfigListPanel;
class Desktop;
class PlanDocument;
class PlanningPanel;
class QDragEnterEvent;
class QDropEvent;
class QGroupBox;
class QKeyEvent;
class QMimeData;
class RecordersPanel;
class SitePlanningPanel;
struct WindowActions;

class COstrelStorageSpaceCalculatorDlg : public QDialog {
  Q_OBJECT

 public:
  explicit COstrelStorageSpaceCalculatorDlg(Desktop& desktop, QWidget* parent = nullptr);
  ~COstrelStorageSpaceCalculatorDlg() override;

  const CameraConfigs& Configs() const;
  const StorageCapacity& Planning() const;
  const SitePlanning& Site() const;
  const ProjectDetails& Project() const;

  // Close, Escape, Enter on Close and the close box: ends only when the user confirms, and
  // offers to save unsaved work first.
  void reject() override;

  // Loads a plan given on the command line, dropped on the window or picked from the recent
  // files, through the one Load path; true when it was loaded.
  bool OpenFile(const QString& path);

  // The one local file that a drag carries, if that is all it carries.
  static std::optional<QString> DroppedFile(const QMimeData* mime);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void BuildUi();
  void SetToolTips();
  void SetTabOrder();
  void Connect();
  void ConnectCommands();
  void ShowChangedConfigs(std::optional<uint32_t> row);
  void EditProjectDetails();
  void ShowAbout();
  void UpdateTitle();  // and the texts of Undo and Redo

  Desktop& desktop_;
  std::unique_ptr<PlanDocument> document_;
  std::unique_ptr<WindowActions> actions_;
  std::unique_ptr<ConfigCommands> configCommands_;

  // Owned by their Qt parents.
  ConfigListPanel* listPanel_ = nullptr;
  PlanningPanel* planningPanel_ = nullptr;
  SitePlanningPanel* sitePanel_ = nullptr;
  RecordersPanel* recordersPanel_ = nullptr;
  CommandRow* commandRow_ = nullptr;
};
