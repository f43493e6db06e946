#include "ui/measure_recording_dlg.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include "calc/input_ranges.h"
#include "planner/measurement_record.h"
#include "planner/texts.h"
#include "ui/desktop.h"
#include "ui/measurement_offer_panel.h"
#include "ui/number_edit_guard.h"
#include "ui/recording_measurer.h"

namespace {

enum Column { kFile, kHours, kCodec, kPicture, kFrameRate, kDuration, kAverage, kPeak, kAudio };
constexpr int kColumnCount = kAudio + 1;
constexpr int kProgressSteps = 1000;
constexpr int kRowsInView = 5;

namespace measuring = planner::texts::measuring;

QString Text(const std::string& text) { return QString::fromStdString(text); }

QTableWidgetItem* Cell(const QString& text) {
  auto* item = new QTableWidgetItem(text);
  // Leaving out Qt::ItemIsEditable keeps a double click from opening an editor in the cell.
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  return item;
}

std::vector<planner::RecordingSource> SourcesOf(const QStringList& paths) {
  std::vector<planner::RecordingSource> sources;
  // The path as the file system knows it, not as Qt shows it.
  for (const QString& path : paths)
    sources.push_back({QFile::encodeName(path).toStdString(), path.toStdString()});
  return sources;
}

}  // namespace

MeasureRecordingDlg::MeasureRecordingDlg(const QStringList& paths, std::string currentResolution,
                                         Desktop& desktop, QWidget* parent)
    : QDialog(parent),
      desktop_(desktop),
      model_(std::move(currentResolution), planner::TodaysDate()),
      measurer_(std::make_unique<RecordingMeasurer>()) {
  BuildUi();
  Connect();
  AddRecordings(paths);
  ShowSummary();
}

// The measurer goes first: it stops and waits for its thread while the widgets still exist.
// The widgets that signal changes of selection and focus as they are taken down no longer
// reach this dialog, whose members are gone by then.
MeasureRecordingDlg::~MeasureRecordingDlg() {
  measurer_.reset();
  table_->disconnect(this);
  streamCombo_->disconnect(this);
  rawRateSpin_->disconnect(this);
}

QString MeasureRecordingDlg::Title() {
  return Text(std::string(planner::texts::kMeasureRecordingCaption));
}

QStringList MeasureRecordingDlg::ChooseRecordings(Desktop& desktop, QWidget* owner) {
  // Recordings are seldom kept beside the plans: the choice starts where the last one was
  // made, for as long as the program runs.
  static QString lastFolder;
  const QStringList paths = desktop.ChooseOpenPaths(
      owner, Text(std::string(measuring::kChooseTitle)), lastFolder,
      Text(std::string(measuring::kRecordingsFilterName) + " (" +
           std::string(measuring::kRecordingExtensions) + ");;" +
           std::string(measuring::kAllFiles)));
  if (!paths.isEmpty()) lastFolder = QFileInfo(paths.front()).absolutePath();
  return paths;
}

void MeasureRecordingDlg::BuildUi() {
  setObjectName(QStringLiteral("measureRecordingDialog"));
  setWindowTitle(Title());

  table_ = new QTableWidget(0, kColumnCount);
  table_->setObjectName(QStringLiteral("recordingTable"));
  QStringList columns;
  for (const std::string_view column : measuring::kColumns) columns << Text(std::string(column));
  table_->setHorizontalHeaderLabels(columns);
  table_->verticalHeader()->hide();
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->horizontalHeader()->setStretchLastSection(true);

  averageLabel_ = new QLabel;
  averageLabel_->setObjectName(QStringLiteral("averageLabel"));
  averageLabel_->setWordWrap(true);
  offerPanel_ = new MeasurementOfferPanel;

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(table_, 1);
  layout->addLayout(BuildListRow());
  layout->addLayout(BuildChoiceRow());
  layout->addWidget(averageLabel_);
  layout->addWidget(offerPanel_);
  KeepRoomForRows();
  resize(980, 460);
}

QHBoxLayout* MeasureRecordingDlg::BuildListRow() {
  addButton_ = new QPushButton(Text(std::string(measuring::kAdd)));
  addButton_->setObjectName(QStringLiteral("addRecordingsButton"));
  removeButton_ = new QPushButton(Text(std::string(measuring::kRemove)));
  removeButton_->setObjectName(QStringLiteral("removeRecordingButton"));
  progress_ = new QProgressBar;
  progress_->setObjectName(QStringLiteral("measureProgress"));
  progress_->setRange(0, kProgressSteps);
  cancelMeasureButton_ = new QPushButton(Text(std::string(measuring::kCancel)));
  cancelMeasureButton_->setObjectName(QStringLiteral("cancelMeasureButton"));
  for (QPushButton* button : {addButton_, removeButton_, cancelMeasureButton_})
    LeaveEnterToTheDefault(button);
  auto* row = new QHBoxLayout;
  row->addWidget(addButton_);
  row->addWidget(removeButton_);
  row->addWidget(progress_, 4);
  row->addWidget(cancelMeasureButton_);
  row->addStretch(1);
  return row;
}

// The video stream of the selected recording, where it has several (as --stream chooses), and
// the frame rate of raw streams without timing information (as --fps gives it).
QHBoxLayout* MeasureRecordingDlg::BuildChoiceRow() {
  streamLabel_ = new QLabel(Text(std::string(measuring::kVideoStream)));
  streamCombo_ = new QComboBox;
  streamCombo_->setObjectName(QStringLiteral("videoStreamCombo"));
  streamLabel_->setBuddy(streamCombo_);
  streamLabel_->hide();
  streamCombo_->hide();
  rawRateSpin_ = new QDoubleSpinBox;
  rawRateSpin_->setObjectName(QStringLiteral("rawFrameRateSpin"));
  rawRateSpin_->setRange(kRawFrameRateRange.minimum, kRawFrameRateRange.maximum);
  rawRateSpin_->setDecimals(kRawFrameRateRange.decimals);
  rawRateSpin_->setSuffix(QStringLiteral(" fps"));
  rawRateSpin_->setSpecialValueText(Text(std::string(measuring::kRawFrameRateNotGiven)));
  rawRateSpin_->setToolTip(Text(std::string(measuring::kRawFrameRateTip)));
  TakeWheelOnlyWithFocus(rawRateSpin_);
  auto* rawRateLabel = new QLabel(Text(std::string(measuring::kRawFrameRate)));
  rawRateLabel->setBuddy(rawRateSpin_);
  auto* row = new QHBoxLayout;
  row->addWidget(streamLabel_);
  row->addWidget(streamCombo_, 3);
  row->addStretch(1);
  row->addWidget(rawRateLabel);
  row->addWidget(rawRateSpin_);
  return row;
}

void MeasureRecordingDlg::KeepRoomForRows() {
  const int rows = table_->verticalHeader()->defaultSectionSize() * kRowsInView;
  const int header = table_->horizontalHeader()->sizeHint().height();
  // The columns may pass the width: their scroll bar takes a row's room otherwise.
  const int scrollBar = table_->horizontalScrollBar()->sizeHint().height();
  table_->setMinimumHeight(rows + header + scrollBar + 2 * table_->frameWidth());
}

void MeasureRecordingDlg::Connect() {
  connect(measurer_.get(), &RecordingMeasurer::Progress, this, [this](double done) {
    progress_->setValue(static_cast<int>(done * kProgressSteps));
  });
  connect(measurer_.get(), &RecordingMeasurer::Finished, this, &MeasureRecordingDlg::OnFinished);
  connect(addButton_, &QPushButton::clicked, this,
          [this] { AddRecordings(ChooseRecordings(desktop_, this)); });
  connect(removeButton_, &QPushButton::clicked, this, &MeasureRecordingDlg::RemoveSelected);
  connect(cancelMeasureButton_, &QPushButton::clicked, this, [this] { measurer_->Cancel(); });
  connect(offerPanel_, &MeasurementOfferPanel::IncludeAudioToggled, this, [this](bool include) {
    model_.SetIncludeAudio(include);
    ShowSummary();
  });
  connect(offerPanel_->ApplyButton(), &QPushButton::clicked, this, &MeasureRecordingDlg::Apply);
  connect(offerPanel_->CloseButton(), &QPushButton::clicked, this, &MeasureRecordingDlg::reject);
  connect(table_, &QTableWidget::itemSelectionChanged, this, &MeasureRecordingDlg::ShowStreamChoice);
  connect(streamCombo_, &QComboBox::activated, this, &MeasureRecordingDlg::ChooseStream);
  connect(rawRateSpin_, &QDoubleSpinBox::editingFinished, this,
          [this] { SetRawFrameRate(rawRateSpin_->value()); });
}

void MeasureRecordingDlg::AddRecordings(const QStringList& paths) {
  if (paths.isEmpty()) return;
  model_.Add(SourcesOf(paths));
  ShowTable();
  MeasureWaiting();
}

void MeasureRecordingDlg::RemoveSelected() {
  const int row = table_->currentRow();
  if (row < 0) return;
  const std::optional<size_t> next = model_.Remove(static_cast<size_t>(row));
  ShowTable();
  if (next) table_->selectRow(static_cast<int>(*next));
  ShowSummary();
}

void MeasureRecordingDlg::OnHoursTyped(int row, double hours) {
  model_.TypeHours(static_cast<size_t>(row), hours);
  ShowHours();
  ShowSummary();
}

// The hours shown, without taking them as typed; the one being typed stays as it is.
void MeasureRecordingDlg::ShowHours() {
  const std::vector<double> hours = model_.Hours();
  for (int row = 0; row < table_->rowCount(); ++row) {
    auto* spin = qobject_cast<QDoubleSpinBox*>(table_->cellWidget(row, kHours));
    const double shown = hours[static_cast<size_t>(row)];
    if (spin == nullptr || spin->value() == shown || spin->hasFocus()) continue;
    const QSignalBlocker blocker(spin);
    spin->setValue(shown);
  }
}

void MeasureRecordingDlg::MeasureWaiting() {
  std::vector<std::string> paths;
  std::vector<media::MeasureOptions> options;
  for (planner::RecordingJob& job : model_.StartMeasuring()) {
    paths.push_back(std::move(job.path));
    options.push_back(std::move(job.options));
  }
  SetMeasuring(model_.Measuring());
  ShowSummary();
  if (!paths.empty()) measurer_->Start(std::move(paths), std::move(options));
}

void MeasureRecordingDlg::OnFinished(const std::vector<media::MeasureResult>& results) {
  model_.Measured(results);
  for (int row = 0; row < table_->rowCount(); ++row) ShowRow(row);
  table_->resizeColumnsToContents();
  SetMeasuring(false);
  ShowSummary();
  ShowStreamChoice();
}

void MeasureRecordingDlg::ShowTable() {
  table_->clearSpans();
  table_->setRowCount(static_cast<int>(model_.RowCount()));
  for (int row = 0; row < table_->rowCount(); ++row) ShowRow(row);
  table_->resizeColumnsToContents();
}

void MeasureRecordingDlg::ShowRow(int row) {
  const planner::RecordingRow shown = model_.Row(static_cast<size_t>(row));
  QTableWidgetItem* file = Cell(Text(shown.fileName));
  file->setToolTip(Text(shown.shownPath));
  table_->setItem(row, kFile, file);

  auto* hours = new QDoubleSpinBox;
  hours->setObjectName(QStringLiteral("hoursSpin%1").arg(row));
  hours->setRange(kRecordingHoursRange.minimum, kRecordingHoursRange.maximum);
  hours->setDecimals(kRecordingHoursRange.decimals);
  hours->setSuffix(QStringLiteral(" h"));
  hours->setValue(shown.hours);
  hours->setEnabled(!model_.Measuring());
  NumberEditGuard::Install(hours, kRecordingHoursRange);
  connect(hours, &QDoubleSpinBox::valueChanged, this,
          [this, row](double value) { OnHoursTyped(row, value); });
  table_->setCellWidget(row, kHours, hours);

  if (table_->columnSpan(row, kCodec) > 1) table_->setSpan(row, kCodec, 1, 1);
  if (shown.state) {
    table_->setItem(row, kCodec, Cell(Text(*shown.state)));
    table_->setSpan(row, kCodec, 1, kColumnCount - kCodec);
    return;
  }
  for (int column = kCodec; column < kColumnCount; ++column)
    table_->setItem(row, column, Cell(Text(shown.figures[static_cast<size_t>(column - kCodec)])));
  table_->item(row, kCodec)->setToolTip(Text(shown.container));
}

void MeasureRecordingDlg::ShowSummary() {
  const planner::RecordingsSummary summary = model_.Summary();
  averageLabel_->setText(Text(summary.averageText));
  offerPanel_->Show(summary.offer);
}

void MeasureRecordingDlg::SetMeasuring(bool measuring) {
  progress_->setValue(0);
  progress_->setVisible(measuring);
  cancelMeasureButton_->setVisible(measuring);
  addButton_->setEnabled(!measuring);
  removeButton_->setEnabled(!measuring);
  streamCombo_->setEnabled(!measuring);
  rawRateSpin_->setEnabled(!measuring);
  for (int row = 0; row < table_->rowCount(); ++row) {
    if (QWidget* hours = table_->cellWidget(row, kHours)) hours->setEnabled(!measuring);
  }
}

void MeasureRecordingDlg::ShowStreamChoice() {
  const int row = table_->currentRow();
  const std::optional<planner::StreamChoice> choice =
      row >= 0 ? model_.StreamChoiceOf(static_cast<size_t>(row)) : std::nullopt;
  streamLabel_->setVisible(choice.has_value());
  streamCombo_->setVisible(choice.has_value());
  if (!choice) return;
  streamCombo_->clear();
  for (const std::string& name : choice->names) streamCombo_->addItem(Text(name));
  streamCombo_->setCurrentIndex(static_cast<int>(choice->chosen));
}

void MeasureRecordingDlg::ChooseStream(int position) {
  const int row = table_->currentRow();
  if (row < 0 || position < 0 ||
      !model_.ChooseStream(static_cast<size_t>(row), static_cast<size_t>(position)))
    return;
  ShowRow(row);
  MeasureWaiting();
}

// Measures again the recordings that asked for a rate or took the one given before.
void MeasureRecordingDlg::SetRawFrameRate(double rate) {
  if (!model_.SetRawFrameRate(rate)) return;
  for (int row = 0; row < table_->rowCount(); ++row) ShowRow(row);
  MeasureWaiting();
}

void MeasureRecordingDlg::Apply() {
  applied_ = model_.Summary().offer.toApply;
  if (applied_) accept();
}

void MeasureRecordingDlg::reject() {
  if (measurer_->Running()) {
    measurer_->Cancel();
  } else if (!MayClose(desktop_, this, model_.CloseQuestion())) {
    return;
  }
  QDialog::reject();
}
