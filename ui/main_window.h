#pragma once
// The main window: the configuration list with its commands, and the capacity planning.
#include <QDialog>
#include <cstdint>
#include <memory>

#include "calc/camera_configs.h"
#include "calc/storage_capacity.h"

class ConfigListModel;
class Desktop;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QModelIndex;
class QTreeView;

class COstrelStorageSpaceCalculatorDlg : public QDialog {
  Q_OBJECT

 public:
  explicit COstrelStorageSpaceCalculatorDlg(Desktop& desktop, QWidget* parent = nullptr);
  ~COstrelStorageSpaceCalculatorDlg() override;

  const CameraConfigs& Configs() const { return configs_; }
  const StorageCapacity& Planning() const { return planning_; }

  // Close, Escape, Enter on Close and the close box: ends only when the user confirms.
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildUi();
  QGroupBox* BuildConfigurationsGroup();
  QGroupBox* BuildRequiredStorageGroup();
  QGroupBox* BuildAvailableStorageGroup();
  QLabel* MakeResultLabel(const char* objectName);
  QPushButton* MakeButton(const QString& text, const char* objectName);
  void Connect();

  void OnAdd();
  void OnEdit();
  void OnListDoubleClicked(const QModelIndex& index);
  void OnDelete();
  void OnSave();
  void OnLoad();
  void OnPrint();
  void OnAbout();
  void OnAvailableTextChanged();
  void OnDurationTextChanged();
  void OnPlanningFieldFocusOut(QLineEdit* field);
  void OnUnitChanged();

  bool EditSlot(uint32_t slot);  // true when the editor was confirmed
  int SelectedRow() const;       // -1 without a selection
  QString UnitText() const;
  void Refresh();
  bool ReadAllFields();
  void ShowAllFields();
  void RecalculateAndShowPlanning();
  void ShowPlanningResults();
  void FillList();

  Desktop& desktop_;
  CameraConfigs configs_;
  StorageCapacity planning_;
  // Reads configs_; declared after it so that it goes first.
  std::unique_ptr<ConfigListModel> listModel_;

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
};
