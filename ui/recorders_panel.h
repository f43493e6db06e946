#pragma once
// The "Recorders" group: a checkable group that plans recorders of one model when ticked. It
// shows the model's inputs, the site's figures and a row per recorder, every text from the core
// (planner/recorders_view.h); each edit goes through the document as a step of undo, the keys
// typed into one input one step. Unticked it is its title alone, and the plan has no recorders.
#include <QGroupBox>
#include <array>

#include "planner/recorders_view.h"

class PlanDocument;
class QAbstractSpinBox;
class QLabel;
class QLineEdit;
class QTableWidget;
class QWidget;

class RecordersPanel : public QGroupBox {
  Q_OBJECT

 public:
  // document must outlive the panel.
  explicit RecordersPanel(PlanDocument& document, QWidget* parent = nullptr);

  // The plan changed in any way: the inputs (where not being typed into) and the figures.
  void ShowPlan();
  // The inputs top to bottom, as Tab visits them.
  QList<QWidget*> InTabOrder();

 private:
  void BuildUi();
  void OnSwitched(bool on);
  // typing names the input typed into.
  void OnInputEdited(const char* typing);
  void ShowFigures(const planner::RecordersView& view);

  PlanDocument& document_;

  // Owned by their Qt parents.
  QWidget* body_ = nullptr;  // everything but the title, shown while ticked
  QLineEdit* nameEdit_ = nullptr;
  std::array<QAbstractSpinBox*, planner::kRecorderNumberInputs.size()> numberSpins_{};
  QLabel* siteLabel_ = nullptr;
  QLabel* siteLinesLabel_ = nullptr;
  QLabel* refusedLabel_ = nullptr;
  QTableWidget* recorderTable_ = nullptr;
};
