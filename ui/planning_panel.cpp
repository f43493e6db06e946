/*
 * Keeps the planning fields and result labels in step with the document, which holds the values. A
 * keystroke reaches a text handler, which copies the document's inputs, changes one and passes
 * them to SetPlanning; the document answers with PlanningResultsChanged, and only the labels are
 * rewritten. Undo, redo and load arrive as PlanningInputsReplaced, and ShowAllFields then writes
 * the fields too. While it does, showing_ makes the handlers ignore the signals of those writes,
 * which would otherwise come back as typing.
 */
#include "ui/planning_panel.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <utility>

#include "calc/input_ranges.h"
#include "calc/input_tips.h"
#include "calc/text_format.h"
#include "calc/text_number.h"
#include "planner/result_texts.h"
#include "planner/texts.h"
#include "planner/retention_view.h"
#include "ui/desktop.h"
#include "ui/number_edit_guard.h"
#include "ui/plan_document.h"
#include "ui/program_identity.h"
#include "ui/steady_label.h"
#include "ui/wheel_guard.h"

namespace {

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
std::string ToUtf8(const QString& text) { return text.toStdString(); }

QStringList FromUtf8(const std::vector<std::string>& texts) {
  QStringList list;
  for (const std::string& text : texts) list << FromUtf8(text);
  return list;
}

}  // namespace

PlanningPanel::PlanningPanel(PlanDocument& document, Desktop& desktop, QWidget* parent)
    : QWidget(parent), document_(document), desktop_(desktop) {
  // Top-aligned: the taller site group beside them must not stretch the two groups.
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(BuildRequiredStorageGroup(), 0, Qt::AlignTop);
  layout->addWidget(BuildAvailableStorageGroup(), 0, Qt::AlignTop);

  // The build methods above create these widgets, so the connections must follow them. The unit
  // preselected during the build therefore reaches no handler.
  connect(availableStorageEdit_, &QLineEdit::textChanged, this,
          &PlanningPanel::OnAvailableTextChanged);
  connect(durationEdit_, &QLineEdit::textChanged, this, &PlanningPanel::OnDurationTextChanged);
  connect(unitList_, &QComboBox::currentIndexChanged, this, &PlanningPanel::OnUnitChanged);
  availableStorageEdit_->installEventFilter(this);
  durationEdit_->installEventFilter(this);
  connect(&document_, &PlanDocument::PlanningInputsReplaced, this, &PlanningPanel::ShowAllFields);
  connect(&document_, &PlanDocument::PlanningResultsChanged, this, &PlanningPanel::ShowResults);
  // Runs with the handlers connected; showing_ keeps this first fill from being sent to the
  // document as a change.
  ShowAllFields();
}

QGroupBox* PlanningPanel::BuildRequiredStorageGroup() {
  auto* group = new QGroupBox(QStringLiteral("Calculate Storage Space Requirement"), this);
  durationEdit_ = new QLineEdit(group);
  durationEdit_->setObjectName(QStringLiteral("durationEdit"));
  // Digits, and a decimal point so that a fractional duration from a file stays editable.
  NumberEditGuard::Install(durationEdit_, kExpectedRecordDurationRange);
  storageRequiredLabel_ =
      MakeResultLabel("storageRequiredLabel", planner::LongestResultTexts().storageRequired);

  auto* layout = new QGridLayout(group);
  layout->addWidget(new QLabel(QStringLiteral("Expected Recording Duration:"), group), 0, 0);
  layout->addWidget(durationEdit_, 0, 1);
  layout->addWidget(new QLabel(QStringLiteral("(days)"), group), 0, 2);
  layout->addWidget(new QLabel(QStringLiteral("Storage Space Required:"), group), 1, 0,
                    Qt::AlignTop);
  layout->addWidget(storageRequiredLabel_, 1, 1, 1, 2);
  // The empty fourth column takes any spare width, so the fields stay together on the left.
  layout->setColumnStretch(3, 1);
  return group;
}

QGroupBox* PlanningPanel::BuildAvailableStorageGroup() {
  auto* group = new QGroupBox(QStringLiteral("Validate Available Storage Space"), this);
  availableStorageEdit_ = new QLineEdit(group);
  availableStorageEdit_->setObjectName(QStringLiteral("availableStorageEdit"));
  // The range and the tip are given as functions because both depend on the unit. They read it
  // from the document when called, so a change of unit takes effect without installing the guard
  // again.
  NumberEditGuard::Install(
      availableStorageEdit_,
      [this] { return AvailableStorageSpaceRange(document_.Inputs().AvailableStorageSpaceUnit); },
      [this](const QString& whole, const QString& fraction) {
        return FromUtf8(StorageFractionTip(ToUtf8(whole), ToUtf8(fraction),
                                           document_.Inputs().AvailableStorageSpaceUnit));
      });
  unitList_ = new QComboBox(group);
  unitList_->setObjectName(QStringLiteral("unitList"));
  unitList_->addItems({FromUtf8(kUnitGB), FromUtf8(kUnitTB)});
  // A starting choice only: ShowAllFields selects the document's unit at the end of construction,
  // and this one stays if that unit is not in the list.
  unitList_->setCurrentIndex(1);
  WheelGuard::Install(unitList_);
  maxRecordingDurationLabel_ = MakeResultLabel(
      "maxRecordingDurationLabel", planner::LongestResultTexts().maxRecordingDuration);

  auto* layout = new QGridLayout(group);
  layout->addWidget(new QLabel(QStringLiteral("Available Storage Space:"), group), 0, 0);
  layout->addWidget(availableStorageEdit_, 0, 1);
  layout->addWidget(unitList_, 0, 2);
  layout->addWidget(new QLabel(QStringLiteral("Maximum Recording Duration:"), group), 1, 0,
                    Qt::AlignTop);
  layout->addWidget(maxRecordingDurationLabel_, 1, 1, 1, 2);
  // Only while a configuration has a retention of its own.
  retentionHeldCaption_ = new QLabel(FromUtf8(planner::kRetentionHeldLabel), group);
  retentionHeldLabel_ =
      MakeResultLabel("retentionHeldLabel", planner::LongestResultTexts().retentionHeld);
  layout->addWidget(retentionHeldCaption_, 2, 0, Qt::AlignTop);
  layout->addWidget(retentionHeldLabel_, 2, 1, 1, 2);
  layout->setColumnStretch(3, 1);
  return group;
}

// The label starts as a child of the panel; adding it to a group's layout makes the group box its
// parent and owner.
QLabel* PlanningPanel::MakeResultLabel(const char* objectName,
                                       const std::vector<std::string>& longestForms) {
  auto* label = new SteadyLabel(FromUtf8(longestForms), this);
  label->setObjectName(QString::fromLatin1(objectName));
  label->setMinimumWidth(200);
  return label;
}

// The event is only observed: the base class's result is returned, so the field still handles its
// own loss of focus. The comparison with the two fields also makes the cast to QLineEdit valid.
bool PlanningPanel::eventFilter(QObject* watched, QEvent* event) {
  if (IsLeavingFocus(event) && (watched == availableStorageEdit_ || watched == durationEdit_)) {
    OnFieldFocusOut(static_cast<QLineEdit*>(watched));
  }
  return QWidget::eventFilter(watched, event);
}

void PlanningPanel::OnAvailableTextChanged() {
  // setText in ShowAllFields also raises textChanged. Without this check, showing an undone value
  // would send it back to the document as a new change.
  if (showing_) return;
  // Starts from all the current inputs, so the duration and the unit go back unchanged with the
  // new number.
  PlanningInputs inputs = document_.Inputs();
  inputs.AvailableStorageSpace = ReadAvailableStorageSpace(ToUtf8(availableStorageEdit_->text()));
  inputs.AvailableStorageSpaceAsWritten.reset();  // typed: the file's text is mended
  // The name stays the same for each keystroke in this field: typing 1, 2 and 0 calls SetPlanning
  // three times but makes one step of undo for 120.
  document_.SetPlanning(inputs, "availableStorageSpace");
}

void PlanningPanel::OnDurationTextChanged() {
  if (showing_) return;
  PlanningInputs inputs = document_.Inputs();
  inputs.ExpectedRecordDurationDays =
      ReadExpectedRecordDurationDays(ToUtf8(durationEdit_->text()));
  // The text kept from the file belongs to the earlier value, so it goes once a new duration is
  // typed.
  inputs.ExpectedRecordDurationAsWritten.reset();
  document_.SetPlanning(inputs, "expectedRecordDurationDays");
}

void PlanningPanel::OnUnitChanged() {
  if (showing_) return;
  PlanningInputs inputs = document_.Inputs();
  // With no selection the index is -1 and the current text would be empty, so the first unit is
  // used instead. The number is passed on as it stands, not converted: 2 stays 2 in the new unit.
  inputs.AvailableStorageSpaceUnit = ToUtf8(
      unitList_->currentIndex() >= 0 ? unitList_->currentText() : unitList_->itemText(0));
  document_.SetPlanning(inputs, "unit");
}

// An empty field becomes 0 when it is left.
void PlanningPanel::OnFieldFocusOut(QLineEdit* field) {
  // setText raises textChanged, so the 0 reaches the document through the field's own handler
  // before the check below. That check covers both fields, whichever one was left.
  if (field->text().isEmpty()) field->setText(QStringLiteral("0"));
  ReadAllFields();
}

// Only checks the texts; the parsed values are dropped because the text handlers have already sent
// theirs to the document. It stops at the first field that fails, so one call shows at most one
// prompt.
bool PlanningPanel::ReadAllFields() {
  if (!ParseWholeUnsigned(ToUtf8(availableStorageEdit_->text()))) {
    desktop_.Inform(window(), ProgramTitle(), FromUtf8(planner::texts::kEnterPositiveInteger));
    availableStorageEdit_->setFocus();
    return false;
  }
  if (!ParseWholeDouble(ToUtf8(durationEdit_->text()))) {
    desktop_.Inform(window(), ProgramTitle(), FromUtf8(planner::texts::kEnterNumber));
    durationEdit_->setFocus();
    return false;
  }
  return true;
}

void PlanningPanel::ShowAllFields() {
  const StorageCapacity& planning = document_.Planning();
  // The earlier value is kept and put back rather than set to false, so a call made while the
  // fields are already being written does not end the outer one's protection.
  const bool wasShowing = std::exchange(showing_, true);
  availableStorageEdit_->setText(FromUtf8(AvailableStorageShown(document_.Inputs())));
  durationEdit_->setText(FromUtf8(ExpectedDurationShown(document_.Inputs())));
  const int unit = unitList_->findText(FromUtf8(planning.AvailableStorageSpaceUnit));
  // findText gives -1 for a unit that is not in the list; the selection then stays as it was
  // instead of being cleared.
  if (unit >= 0) unitList_->setCurrentIndex(unit);
  showing_ = wasShowing;
  ShowResults();
}

void PlanningPanel::ShowResults() {
  const StorageCapacity& planning = document_.Planning();
  maxRecordingDurationLabel_->setText(FromUtf8(planning.MaxRecordingDurationText));
  storageRequiredLabel_->setText(FromUtf8(planning.StorageRequiredText));
  // An empty text means there is no retention to show, so the caption and its label are hidden
  // together. They return with the next result that has a text.
  const bool retention = !planning.RetentionHeldText.empty();
  retentionHeldLabel_->setText(FromUtf8(planning.RetentionHeldText));
  retentionHeldCaption_->setVisible(retention);
  retentionHeldLabel_->setVisible(retention);
}
