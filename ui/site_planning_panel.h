#pragma once
// The "Network and Disks" group: totals of the cameras, their network load and write rate,
// and the disks and RAID arrays that hold the expected recording duration. It shows the
// window's model and edits only the disk inputs, and tells each edit so that it can be undone.
#include <QGroupBox>

#include "calc/camera_configs.h"
#include "calc/site_planning.h"
#include "calc/storage_capacity.h"

class NumberEditGuard;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QSpinBox;

class SitePlanningPanel : public QGroupBox {
  Q_OBJECT

 public:
  // The three models belong to the window and must outlive the panel.
  SitePlanningPanel(const CameraConfigs& configs, const StorageCapacity& capacity,
                    SitePlanning& inputs, QWidget* parent = nullptr);

  // The set changed: new totals, then the disks.
  void ShowSetChanged();
  // The planning inputs changed: the disks from the totals already shown.
  void ShowPlanningChanged();
  // The disk inputs were replaced (a load): show them and the disks they give.
  void ShowInputs();
  // The inputs top to bottom, as Tab visits them.
  QList<QWidget*> InTabOrder() const;

 signals:
  // The user changed the disk inputs; the change is already in the model and shown.
  void InputsEdited(const SitePlanning& before, const SitePlanning& after);

 private:
  void BuildUi();
  QLabel* MakeValueLabel(const char* objectName, const QString& toolTip);
  void OnInputEdited();
  void OnLevelChosen();
  void TellEdit(const SitePlanning& before);

  const CameraConfigs& configs_;
  const StorageCapacity& capacity_;
  SitePlanning& inputs_;
  SiteTotals totals_;

  // Owned by their Qt parents.
  QLabel* camerasLabel_ = nullptr;
  QLabel* networkLoadLabel_ = nullptr;
  QLabel* writeRateLabel_ = nullptr;
  QDoubleSpinBox* diskSizeSpin_ = nullptr;
  QComboBox* raidLevelList_ = nullptr;
  QSpinBox* disksPerArraySpin_ = nullptr;
  NumberEditGuard* disksPerArrayGuard_ = nullptr;  // says when a RAID level changes the count
  QSpinBox* hotSparesSpin_ = nullptr;
  QSpinBox* reserveSpin_ = nullptr;
  QLabel* diskPlanLabel_ = nullptr;
};
