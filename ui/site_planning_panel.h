#pragma once
// The "Network and Disks" group: totals of the cameras, their network load and write rate,
// and the disks and RAID arrays that hold the expected recording duration. It shows the
// plan and edits only its disk inputs, each edit through the document as a step of undo.
#include <QGroupBox>
#include <string>
#include <vector>

#include "calc/site_planning.h"

class NumberEditGuard;
class PlanDocument;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QSpinBox;

class SitePlanningPanel : public QGroupBox {
  Q_OBJECT

 public:
  // document must outlive the panel.
  explicit SitePlanningPanel(PlanDocument& document, QWidget* parent = nullptr);

  // The set changed: new totals, then the disks.
  void ShowSetChanged();
  // The planning inputs changed: the disks from the totals already shown.
  void ShowPlanningChanged();
  // The disk inputs were replaced (a load): show them and the disks they give.
  void ShowInputs();
  // The inputs top to bottom, as Tab visits them.
  QList<QWidget*> InTabOrder() const;

 private:
  void BuildUi();
  // longestForms: the forms of its text it keeps room for (none: one line).
  QLabel* MakeValueLabel(const char* objectName, const std::vector<std::string>& longestForms,
                         const QString& toolTip);
  // typing names the input typed into.
  void OnInputEdited(const char* typing);
  void OnLevelChosen();

  PlanDocument& document_;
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
