/*
 * Shows a site's camera, network and disk figures and passes edits of its five disk inputs to the
 * plan document. ShowSetChanged sums the configurations into totals_; ShowPlanningChanged works
 * out the disks from those totals and the document's planning, so a change of disks alone needs no
 * new sum. ShowInputs writes the document's values into the inputs with signals blocked, then
 * refreshes the disk plan. Edits go into the document, whose SiteResultsChanged signal brings the
 * new disk plan back to the label.
 */
#include "ui/site_planning_panel.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>

#include "calc/text_format.h"
#include "ui/number_edit_guard.h"
#include "planner/result_texts.h"
#include "ui/plan_document.h"
#include "ui/steady_label.h"
#include "ui/wheel_guard.h"

namespace {

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QStringList FromUtf8(const std::vector<std::string>& texts) {
  QStringList list;
  for (const std::string& text : texts) list << FromUtf8(text);
  return list;
}

// Shared by the tool tips of the disk size and the disk plan, so that both explain the binary unit
// in the same words.
const QString kBinaryTB = QStringLiteral("1 TB = 1024 GB = 2^40 bytes");

}  // namespace

SitePlanningPanel::SitePlanningPanel(PlanDocument& document, QWidget* parent)
    : QGroupBox(QStringLiteral("Network and Disks"), parent), document_(document) {
  setObjectName(QStringLiteral("sitePlanningGroup"));
  BuildUi();
  ShowInputs();
  // Comes after ShowInputs, whose disk plan still rests on totals_ before any sum; this fills the
  // totals and shows the plan again from them.
  ShowSetChanged();
}

void SitePlanningPanel::BuildUi() {
  camerasLabel_ = MakeValueLabel("siteCamerasLabel", planner::LongestResultTexts().cameras,
                                 QStringLiteral("Cameras of all configurations together."));
  networkLoadLabel_ = MakeValueLabel(
      "siteNetworkLoadLabel", planner::LongestResultTexts().networkLoad,
      QStringLiteral("Video streams to the recorder in decimal Mbit/s (1 Mbit/s = 1000 kbit/s): "
                     "every camera's bit-rate, except for \"No Recording\"."));
  writeRateLabel_ = MakeValueLabel(
      "siteWriteRateLabel", planner::LongestResultTexts().writeRate,
      QStringLiteral("The storage per day written evenly over the day, in MB/s (1 MB = 2^20 "
                     "bytes)."));

  diskSizeSpin_ = new QDoubleSpinBox(this);
  diskSizeSpin_->setObjectName(QStringLiteral("diskSizeSpin"));
  diskSizeSpin_->setRange(kDiskSizeRange.minimum, kDiskSizeRange.maximum);
  diskSizeSpin_->setDecimals(kDiskSizeRange.decimals);
  diskSizeSpin_->setSingleStep(ArrowStep(kDiskSizeRange));
  diskSizeSpin_->setSuffix(QStringLiteral(" TB"));
  diskSizeSpin_->setToolTip(
      QStringLiteral("Disk size as sold, in decimal TB (1 TB = 10^12 bytes). The calculator's "
                     "own TB are binary (%1), so an 8 TB disk holds 7.276 of them.")
          .arg(kBinaryTB));
  raidLevelList_ = new QComboBox(this);
  raidLevelList_->setObjectName(QStringLiteral("raidLevelList"));
  // The items follow the order of kRaidLevels, and OnLevelChosen relies on that to turn a list
  // index back into a level. Sorting the list or adding an item in front would pick the wrong
  // level.
  for (RaidLevel level : kRaidLevels) raidLevelList_->addItem(FromUtf8(RaidLevelText(level)));
  raidLevelList_->setToolTip(
      QStringLiteral("RAID 5 gives one disk per array to parity, RAID 6 two; RAID 1 and RAID "
                     "10 mirror every data disk; JBOD and RAID 0 have no redundancy."));
  // Gets no range here: the limits depend on the RAID level, and ShowInputs sets them together
  // with the value.
  disksPerArraySpin_ = new QSpinBox(this);
  disksPerArraySpin_->setObjectName(QStringLiteral("disksPerArraySpin"));
  disksPerArraySpin_->setToolTip(QStringLiteral("Disks in one array, parity or mirrors included."));
  hotSparesSpin_ = new QSpinBox(this);
  hotSparesSpin_->setObjectName(QStringLiteral("hotSparesSpin"));
  hotSparesSpin_->setRange(0, static_cast<int>(kHotSparesRange.maximum));
  hotSparesSpin_->setToolTip(QStringLiteral("Idle disks that replace a failed one."));
  reserveSpin_ = new QSpinBox(this);
  reserveSpin_->setObjectName(QStringLiteral("reservePercentSpin"));
  reserveSpin_->setRange(0, static_cast<int>(kReserveRange.maximum));
  reserveSpin_->setSuffix(QStringLiteral(" %"));
  reserveSpin_->setToolTip(
      QStringLiteral("Part of every disk kept free for the file system and the recorder."));
  // Its tool tip is left empty because ShowPlanningChanged writes one to suit each plan.
  diskPlanLabel_ = MakeValueLabel("diskPlanLabel", planner::LongestResultTexts().diskPlan, {});

  auto* layout = new QGridLayout(this);
  int row = 0;
  const auto addRow = [&](const QString& label, QWidget* value) {
    layout->addWidget(new QLabel(label, this), row, 0);
    // A figure takes the spare width too and wraps: a longer one after an edit moves neither
    // the inputs below it nor the window's edge.
    const bool figure = qobject_cast<QLabel*>(value) != nullptr;
    layout->addWidget(value, row++, 1, 1, figure ? 2 : 1);
  };
  addRow(QStringLiteral("Total Cameras:"), camerasLabel_);
  addRow(QStringLiteral("Network Load:"), networkLoadLabel_);
  addRow(QStringLiteral("Average Write Rate:"), writeRateLabel_);
  addRow(QStringLiteral("Disk Size:"), diskSizeSpin_);
  addRow(QStringLiteral("RAID Level:"), raidLevelList_);
  addRow(QStringLiteral("Disks per Array:"), disksPerArraySpin_);
  addRow(QStringLiteral("Hot Spares:"), hotSparesSpin_);
  addRow(QStringLiteral("Reserve:"), reserveSpin_);
  layout->addWidget(new QLabel(QStringLiteral("Disks:"), this), row++, 0, 1, 3);
  layout->addWidget(diskPlanLabel_, row, 0, 1, 3);
  layout->setColumnStretch(2, 1);  // the inputs keep their natural width

  NumberEditGuard::Install(diskSizeSpin_, kDiskSizeRange);
  // The guard gets a function instead of a fixed range, since the allowed counts change with the
  // level in the document. The pointer is kept so that OnLevelChosen can show a tip at this input.
  disksPerArrayGuard_ = NumberEditGuard::Install(
      disksPerArraySpin_, [this] { return DisksPerArrayInputRange(document_.Site().Level); });
  NumberEditGuard::Install(hotSparesSpin_, kHotSparesRange);
  NumberEditGuard::Install(reserveSpin_, kReserveRange);
  // Needs all five inputs to exist, for InTabOrder hands out their pointers, which are null until
  // the widgets are made.
  for (QWidget* input : InTabOrder()) WheelGuard::Install(input);
  for (QSpinBox* spin : {disksPerArraySpin_, hotSparesSpin_, reserveSpin_}) {
    // The object name also serves as the name of the input typed into. Each lambda holds its own
    // copy, so the pointer given to OnInputEdited is valid during the call.
    const QByteArray typing = spin->objectName().toLatin1();
    connect(spin, &QSpinBox::valueChanged, this,
            [this, typing] { OnInputEdited(typing.constData()); });
    // A count refused by the level (an odd RAID 10 array) shows as the one used.
    connect(spin, &QSpinBox::editingFinished, this, &SitePlanningPanel::ShowInputs);
  }
  connect(diskSizeSpin_, &QDoubleSpinBox::valueChanged, this,
          [this] { OnInputEdited("diskSizeSpin"); });
  // Connected only after the list is filled: the first item added to an empty combo box becomes
  // the current one, and that change would already have called OnLevelChosen while the panel was
  // being built.
  connect(raidLevelList_, &QComboBox::currentIndexChanged, this, &SitePlanningPanel::OnLevelChosen);
  connect(&document_, &PlanDocument::SiteResultsChanged, this,
          &SitePlanningPanel::ShowPlanningChanged);
}

QLabel* SitePlanningPanel::MakeValueLabel(const char* objectName,
                                          const std::vector<std::string>& longestForms,
                                          const QString& toolTip) {
  auto* label = new SteadyLabel(FromUtf8(longestForms), this);
  label->setObjectName(QString::fromLatin1(objectName));
  label->setToolTip(toolTip);
  return label;
}

// Starts from the document's planning so that the RAID level, which has its own path through
// OnLevelChosen, stays as it is. The four numbers are read together, whichever one changed.
void SitePlanningPanel::OnInputEdited(const char* typing) {
  SitePlanning edited = document_.Site();
  edited.DiskSizeTB = diskSizeSpin_->value();
  edited.DisksPerArray = static_cast<uint32_t>(disksPerArraySpin_->value());
  // Spares and reserve have ranges that start at 0, so the casts to unsigned keep their values.
  edited.HotSpares = static_cast<uint32_t>(hotSparesSpin_->value());
  edited.ReservePercent = static_cast<uint32_t>(reserveSpin_->value());
  document_.SetDisks(edited, typing);
}

void SitePlanningPanel::OnLevelChosen() {
  const int index = raidLevelList_->currentIndex();
  // A combo box without a selection has index -1, which must not reach the array.
  if (index < 0 || static_cast<size_t>(index) >= kRaidLevels.size()) return;
  const planner::Outcome outcome = document_.SetRaidLevel(kRaidLevels[static_cast<size_t>(index)]);
  // The tip appears at the disks-per-array input and not at the list, because that is the figure a
  // new level can change.
  if (!outcome.tip.empty()) disksPerArrayGuard_->ShowTip(FromUtf8(outcome.tip));
}

void SitePlanningPanel::ShowInputs() {
  // The inputs show a clamped copy; the document's own planning is not written here.
  const SitePlanning inputs = ClampedSitePlanning(document_.Site());
  const DisksPerArrayRange range = DisksPerArrayRangeOf(inputs.Level);
  // The blockers last to the end of the method. Without them the first setValue would run
  // OnInputEdited, which reads all four numbers: with a new disk size set and the spares still
  // showing 2 from the plan before, that 2 would be stored over the new plan's count.
  const QSignalBlocker blockSize(diskSizeSpin_);
  const QSignalBlocker blockLevel(raidLevelList_);
  const QSignalBlocker blockPerArray(disksPerArraySpin_);
  const QSignalBlocker blockSpares(hotSparesSpin_);
  const QSignalBlocker blockReserve(reserveSpin_);
  diskSizeSpin_->setValue(inputs.DiskSizeTB);
  // Selects the item by its text, which matches because the list was filled from the same
  // RaidLevelText.
  raidLevelList_->setCurrentText(FromUtf8(RaidLevelText(inputs.Level)));
  // The range must come before the value, since setValue clamps to the range in force: if the old
  // level allowed up to 8 and the new one up to 16, a count of 12 set first would end up as 8.
  disksPerArraySpin_->setRange(static_cast<int>(range.Minimum), static_cast<int>(range.Maximum));
  disksPerArraySpin_->setSingleStep(
      static_cast<int>(ArrowStep(DisksPerArrayInputRange(inputs.Level))));
  // A level that allows a single count leaves nothing to choose, so the input is greyed out.
  disksPerArraySpin_->setEnabled(range.Minimum != range.Maximum);
  disksPerArraySpin_->setValue(static_cast<int>(inputs.DisksPerArray));
  hotSparesSpin_->setValue(static_cast<int>(inputs.HotSpares));
  reserveSpin_->setValue(static_cast<int>(inputs.ReservePercent));
  // Called directly, because with the signals blocked nothing above leads to a new disk plan.
  ShowPlanningChanged();
}

QList<QWidget*> SitePlanningPanel::InTabOrder() const {
  return {diskSizeSpin_, raidLevelList_, disksPerArraySpin_, hotSparesSpin_, reserveSpin_};
}

void SitePlanningPanel::ShowSetChanged() {
  // Kept in the member because later disk edits plan from these totals again, so this has to run
  // whenever the configurations change.
  totals_ = SumSite(document_.Configs());
  // The sums leave out configurations that give no figure, and say so.
  camerasLabel_->setText(FromUtf8(planner::CamerasShownText(totals_)));
  networkLoadLabel_->setText(FromUtf8(planner::NetworkLoadShownText(totals_)));
  writeRateLabel_->setText(FromUtf8(WriteRateText(totals_.AverageWriteRateMBps)));
  ShowPlanningChanged();
}

void SitePlanningPanel::ShowPlanningChanged() {
  const DiskPlan plan =
      PlanSiteDisks(totals_, document_.Planning().ExpectedRecordDurationDays, document_.Site());
  diskPlanLabel_->setText(FromUtf8(DiskPlanText(plan)));
  // Built from scratch on each call, so the line appended below for one plan doesn't remain for
  // the next.
  QString toolTip = QStringLiteral(
                        "Usable capacity in binary TB (%1), after the reserve; days "
                        "held at the storage per day of all configurations.")
                        .arg(kBinaryTB);
  // The disk count and raw capacity are added only for a plan that worked out; with another status
  // the label's text stands with the general explanation alone.
  if (plan.Status == DiskPlanStatus::Planned) {
    toolTip += QStringLiteral("\n%1 disks in all, raw capacity %2 TB (decimal, as sold).")
                   .arg(plan.Disks)
                   .arg(FromUtf8(FormatFixed(plan.RawTB, 1)));
  }
  diskPlanLabel_->setToolTip(toolTip);
}
