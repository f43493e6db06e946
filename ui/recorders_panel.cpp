/*
 * Keeps a group of recorder inputs and figures in step with the plan document, in both directions.
 * A user's change runs from a widget's signal through OnSwitched or OnInputEdited into
 * document_.SetRecorders. ShowPlan goes the other way and fills the widgets from one
 * RecordersView, with their signals blocked so that showing a plan doesn't edit it. The table
 * kRecorderNumberInputs drives the building, reading and showing of the number inputs, so
 * numberSpins_ must keep its order.
 */
#include "ui/recorders_panel.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStringList>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ui/number_edit_guard.h"
#include "ui/plan_document.h"

namespace {

QString FromUtf8(std::string_view text) {
  // The size is passed along because a string_view need not end in a null character.
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Puts one space between a label and its text and three between pairs, so two pairs read like "A:
// 1   B: 2" on one line.
QString Joined(const std::vector<planner::LabelledText>& lines) {
  QStringList parts;
  for (const planner::LabelledText& line : lines)
    parts << FromUtf8(line.label) + QLatin1Char(' ') + FromUtf8(line.text);
  return parts.join(QStringLiteral("   "));
}


}  // namespace

RecordersPanel::RecordersPanel(PlanDocument& document, QWidget* parent)
    : QGroupBox(FromUtf8(planner::kRecordersTitle), parent), document_(document) {
  setObjectName(QStringLiteral("recordersGroup"));
  setCheckable(true);
  setToolTip(FromUtf8(planner::kRecordersSwitch));
  BuildUi();
  // Must follow BuildUi, which makes the widgets filled here. A group box starts ticked when it is
  // made checkable; this sets the tick to what the document holds.
  ShowPlan();
}

void RecordersPanel::BuildUi() {
  body_ = new QWidget(this);
  auto* inputs = new QGridLayout;
  inputs->setVerticalSpacing(2);
  nameEdit_ = new QLineEdit(body_);
  nameEdit_->setObjectName(QStringLiteral("recorderNameEdit"));
  inputs->addWidget(new QLabel(FromUtf8(planner::kRecorderNameLabel), body_), 0, 0);
  inputs->addWidget(nameEdit_, 0, 1);
  int row = 1;
  for (size_t i = 0; i < planner::kRecorderNumberInputs.size(); ++i) {
    const planner::RecorderNumberInput& input = planner::kRecorderNumberInputs[i];
    QAbstractSpinBox* spin = nullptr;
    // A null-terminated copy of the key, which each lambda below captures by value, so it lives as
    // long as the connection does.
    const QByteArray typing(input.key.data(), static_cast<qsizetype>(input.key.size()));
    if (input.range->decimals > 0) {
      auto* number = new QDoubleSpinBox(body_);
      // The decimals come before the range because a QDoubleSpinBox rounds its limits to the
      // decimals it has at that moment: with the default of two, a minimum of 0.128 would become
      // 0.13.
      number->setDecimals(input.range->decimals);
      number->setRange(input.range->minimum, input.range->maximum);
      number->setSingleStep(ArrowStep(*input.range));
      connect(number, &QDoubleSpinBox::valueChanged, this,
              [this, typing] { OnInputEdited(typing.constData()); });
      spin = number;
    } else {
      auto* number = new QSpinBox(body_);
      number->setRange(static_cast<int>(input.range->minimum), static_cast<int>(input.range->maximum));
      connect(number, &QSpinBox::valueChanged, this,
              [this, typing] { OnInputEdited(typing.constData()); });
      spin = number;
    }
    spin->setObjectName(QString::fromLatin1(typing) + QStringLiteral("Spin"));
    NumberEditGuard::Install(spin, *input.range);
    numberSpins_[i] = spin;
    // One input to a row: a range's tip goes to its right, over the figures, never an input.
    inputs->addWidget(new QLabel(FromUtf8(input.label), body_), row, 0);
    inputs->addWidget(spin, row, 1);
    ++row;
  }

  siteLabel_ = new QLabel(body_);
  siteLabel_->setObjectName(QStringLiteral("recordersSiteLabel"));
  siteLinesLabel_ = new QLabel(body_);
  siteLinesLabel_->setObjectName(QStringLiteral("recordersSiteLinesLabel"));
  refusedLabel_ = new QLabel(body_);
  refusedLabel_->setObjectName(QStringLiteral("recordersRefusedLabel"));
  for (QLabel* label : {siteLabel_, siteLinesLabel_, refusedLabel_}) {
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  }
  recorderTable_ = new QTableWidget(body_);
  recorderTable_->setObjectName(QStringLiteral("recorderTable"));
  recorderTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  recorderTable_->verticalHeader()->hide();
  recorderTable_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  recorderTable_->setWordWrap(false);
  recorderTable_->horizontalHeader()->setStretchLastSection(true);
  // Five row heights, header included: with a font 16 pixels high a row takes 22 and the table at
  // least 110.
  recorderTable_->setMinimumHeight(5 * (fontMetrics().height() + 6));

  auto* figures = new QVBoxLayout;
  figures->addWidget(siteLabel_);
  figures->addWidget(siteLinesLabel_);
  figures->addWidget(refusedLabel_);
  figures->addWidget(recorderTable_, 1);
  auto* bodyLayout = new QHBoxLayout(body_);
  bodyLayout->setContentsMargins(0, 0, 0, 0);
  bodyLayout->addLayout(inputs);
  // Room for the inputs' tips before the table.
  bodyLayout->addSpacing(24 * fontMetrics().averageCharWidth());
  bodyLayout->addLayout(figures, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(body_);

  connect(this, &QGroupBox::toggled, this, &RecordersPanel::OnSwitched);
  // textEdited reports the user's typing but not setText, whereas a spin box's valueChanged also
  // fires when the program sets the value.
  connect(nameEdit_, &QLineEdit::textEdited, this, [this] { OnInputEdited("name"); });
}

// Ticking stores a model proposed from the present plan. Unticking takes the model out of the
// plan, so ticking again starts from a new proposal and not from the figures typed before.
void RecordersPanel::OnSwitched(bool on) {
  document_.SetRecorders(on ? std::optional(planner::ProposedRecorderModel(document_.Value()))
                            : std::nullopt,
                         {});
}

void RecordersPanel::OnInputEdited(const char* typing) {
  if (!document_.Value().recorders) return;
  // Works on a copy of the document's model, so whatever the inputs below don't set keeps its
  // value. All the inputs are read again, whichever of them was edited.
  RecorderModel model = *document_.Value().recorders;
  model.Name = nameEdit_->text().toStdString();
  for (size_t i = 0; i < planner::kRecorderNumberInputs.size(); ++i) {
    // QAbstractSpinBox has no value() of its own; the "value" property reaches both kinds of spin
    // box, and the whole number of a QSpinBox converts to double.
    const double value = numberSpins_[i]->property("value").toDouble();
    planner::SetRecorderNumber(model, planner::kRecorderNumberInputs[i].number, value);
  }
  document_.SetRecorders(model, typing);
}

void RecordersPanel::ShowPlan() {
  const planner::RecordersView view = planner::RecordersViewOf(document_.Value());
  {
    // Unblocked, a change of the tick would emit toggled, and OnSwitched would replace the model
    // of the plan being shown with a proposed one.
    const QSignalBlocker blockSwitch(this);
    setChecked(view.on);
  }
  body_->setVisible(view.on);
  setFlat(!view.on);  // unticked: the title alone, no empty frame
  if (view.on) {
    const QSignalBlocker blockName(nameEdit_);
    const QString name = FromUtf8(view.model.Name);
    // setText moves the cursor to the end and clears the field's own undo, so a name that already
    // matches is left alone while the user types in the middle of it.
    if (nameEdit_->text() != name) nameEdit_->setText(name);
    for (size_t i = 0; i < planner::kRecorderNumberInputs.size(); ++i) {
      QAbstractSpinBox* spin = numberSpins_[i];
      // valueChanged would otherwise call OnInputEdited after the first box is set, and that would
      // write the old figures of the boxes still waiting their turn back into the document.
      const QSignalBlocker block(spin);
      spin->setProperty(
          "value", planner::RecorderNumberOf(view.model, planner::kRecorderNumberInputs[i].number));
    }
  }
  ShowFigures(view);
}

void RecordersPanel::ShowFigures(const planner::RecordersView& view) {
  siteLabel_->setText(FromUtf8(view.siteText));
  siteLinesLabel_->setText(Joined(view.site));
  QStringList refused;
  for (const std::string& text : view.refused) refused << FromUtf8(text);
  refusedLabel_->setText(refused.join(QLatin1Char('\n')));
  refusedLabel_->setVisible(!refused.isEmpty());
  // clear() deletes the cells and headings but keeps the row and column counts, so both are set
  // anew on either path below.
  recorderTable_->clear();
  recorderTable_->setRowCount(static_cast<int>(view.recorders.size()));
  if (view.recorders.empty()) {
    recorderTable_->setColumnCount(0);
    return;
  }
  QStringList headings;
  for (const std::string& heading : view.columns) headings << FromUtf8(heading);
  recorderTable_->setColumnCount(static_cast<int>(headings.size()));
  recorderTable_->setHorizontalHeaderLabels(headings);
  for (size_t row = 0; row < view.recorders.size(); ++row) {
    const planner::RecorderBlock& block = view.recorders[row];
    const int r = static_cast<int>(row);
    recorderTable_->setItem(r, 0, new QTableWidgetItem(FromUtf8(block.name)));
    for (size_t column = 0; column < block.lines.size(); ++column)
      recorderTable_->setItem(r, static_cast<int>(column) + 1,
                              new QTableWidgetItem(FromUtf8(block.lines[column].text)));
  }
  recorderTable_->resizeColumnsToContents();
}

QList<QWidget*> RecordersPanel::InTabOrder() {
  // The group's own box first: it turns the recorders on.
  QList<QWidget*> order = {this, nameEdit_};
  for (QAbstractSpinBox* spin : numberSpins_) order << spin;
  order << recorderTable_;
  return order;
}
