#include "ui/measure_recording_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "calc/input_ranges.h"
#include "calc/measure_texts.h"
#include "calc/text_format.h"
#include "media/day_average.h"
#include "ui/desktop.h"
#include "ui/measured_settings_text.h"
#include "ui/measurement_record.h"
#include "ui/number_edit_guard.h"
#include "ui/recording_measurer.h"

namespace {

enum Column { kFile, kHours, kCodec, kPicture, kFrameRate, kDuration, kAverage, kPeak, kAudio };
constexpr int kColumnCount = kAudio + 1;
constexpr int kProgressSteps = 1000;

QString Text(const std::string& text) { return QString::fromStdString(text); }
QString Kbps(double kbps) { return Text(FormatFixed(kbps, 0) + " kbps"); }
QString FileName(const QString& path) { return QFileInfo(path).fileName(); }

const media::RecordingFigures* FiguresOf(const MeasureRecordingDlg::Recording& recording) {
  return recording.result ? std::get_if<media::RecordingFigures>(&*recording.result) : nullptr;
}

// A raw stream's rate says where it came from; a container's times need no word.
QString RateSource(media::FrameRateSource source) {
  switch (source) {
    case media::FrameRateSource::StreamTiming:
      return QStringLiteral(" (stream timing)");
    case media::FrameRateSource::Given:
      return QStringLiteral(" (given)");
    case media::FrameRateSource::Times:
      break;
  }
  return {};
}

QTableWidgetItem* Cell(const QString& text) {
  auto* item = new QTableWidgetItem(text);
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  return item;
}

MeasuredVideo VideoOf(const MeasureRecordingDlg::Recording& recording) {
  const media::VideoFigures& video = FiguresOf(recording)->video;
  return {FileName(recording.path).toStdString(), video.codec,
          static_cast<uint32_t>(std::max(video.width, 0)),
          static_cast<uint32_t>(std::max(video.height, 0)), video.frameRate, recording.hours};
}

}  // namespace

MeasureRecordingDlg::MeasureRecordingDlg(const QStringList& paths, std::string currentResolution,
                                         Desktop& desktop, QWidget* parent)
    : QDialog(parent),
      desktop_(desktop),
      currentResolution_(std::move(currentResolution)),
      measurer_(std::make_unique<RecordingMeasurer>()) {
  BuildUi();
  connect(measurer_.get(), &RecordingMeasurer::Progress, this, [this](double done) {
    progress_->setValue(static_cast<int>(done * kProgressSteps));
  });
  connect(measurer_.get(), &RecordingMeasurer::Finished, this, &MeasureRecordingDlg::OnFinished);
  AddRecordings(paths);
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

QString MeasureRecordingDlg::Title() { return QStringLiteral("Measure from Recording"); }

QStringList MeasureRecordingDlg::ChooseRecordings(Desktop& desktop, QWidget* owner) {
  // Recordings are seldom kept beside the plans: the choice starts where the last one was
  // made, for as long as the program runs.
  static QString lastFolder;
  const QStringList paths = desktop.ChooseOpenPaths(
      owner, QStringLiteral("Please Select Recordings"), lastFolder,
      QStringLiteral("Recordings (*.mp4 *.m4v *.mov *.3gp *.mkv *.webm *.ts *.m2ts *.mts *.mpg "
                     "*.mpeg *.ps *.vob *.flv *.avi *.asf *.wmv *.264 *.265 *.h264 *.h265 *.hevc "
                     "*.mjpg *.mjpeg *.dav *.ifv *.mxg);;All Files (*)"));
  if (!paths.isEmpty()) lastFolder = QFileInfo(paths.front()).absolutePath();
  return paths;
}

void MeasureRecordingDlg::BuildUi() {
  setObjectName(QStringLiteral("measureRecordingDialog"));
  setWindowTitle(Title());

  table_ = new QTableWidget(0, kColumnCount);
  table_->setObjectName(QStringLiteral("recordingTable"));
  table_->setHorizontalHeaderLabels({"Recording", "Hours per Day", "Codec", "Picture",
                                     "Frame Rate", "Duration", "Average", "Peak", "Audio"});
  table_->verticalHeader()->hide();
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->horizontalHeader()->setStretchLastSection(true);

  addButton_ = new QPushButton(QStringLiteral("Add Recordings..."));
  addButton_->setObjectName(QStringLiteral("addRecordingsButton"));
  removeButton_ = new QPushButton(QStringLiteral("Remove"));
  removeButton_->setObjectName(QStringLiteral("removeRecordingButton"));
  progress_ = new QProgressBar;
  progress_->setObjectName(QStringLiteral("measureProgress"));
  progress_->setRange(0, kProgressSteps);
  cancelMeasureButton_ = new QPushButton(QStringLiteral("Cancel"));
  cancelMeasureButton_->setObjectName(QStringLiteral("cancelMeasureButton"));
  auto* listRow = new QHBoxLayout;
  listRow->addWidget(addButton_);
  listRow->addWidget(removeButton_);
  listRow->addWidget(progress_, 4);
  listRow->addWidget(cancelMeasureButton_);
  listRow->addStretch(1);

  // The video stream of the selected recording, where it has several (as --stream chooses), and
  // the frame rate of raw streams without timing information (as --fps gives it).
  streamLabel_ = new QLabel(QStringLiteral("Video stream:"));
  streamCombo_ = new QComboBox;
  streamCombo_->setObjectName(QStringLiteral("videoStreamCombo"));
  streamLabel_->setBuddy(streamCombo_);
  streamLabel_->hide();
  streamCombo_->hide();
  rawRateSpin_ = new QDoubleSpinBox;
  rawRateSpin_->setObjectName(QStringLiteral("rawFrameRateSpin"));
  rawRateSpin_->setRange(0, 1000);
  rawRateSpin_->setDecimals(3);
  rawRateSpin_->setSuffix(QStringLiteral(" fps"));
  rawRateSpin_->setSpecialValueText(QStringLiteral("not given"));
  rawRateSpin_->setToolTip(
      QStringLiteral("The frame rate of a raw H.264, H.265 or MJPEG stream whose own timing "
                     "information gives none; a stream that has it keeps its own"));
  auto* rawRateLabel = new QLabel(QStringLiteral("Frame rate of raw streams:"));
  rawRateLabel->setBuddy(rawRateSpin_);
  auto* choiceRow = new QHBoxLayout;
  choiceRow->addWidget(streamLabel_);
  choiceRow->addWidget(streamCombo_, 3);
  choiceRow->addStretch(1);
  choiceRow->addWidget(rawRateLabel);
  choiceRow->addWidget(rawRateSpin_);

  averageLabel_ = new QLabel;
  averageLabel_->setObjectName(QStringLiteral("averageLabel"));
  averageLabel_->setWordWrap(true);
  settingsLabel_ = new QLabel;
  settingsLabel_->setObjectName(QStringLiteral("settingsLabel"));
  includeAudioCheck_ = new QCheckBox(QStringLiteral("Include audio in the bit-rate"));
  includeAudioCheck_->setObjectName(QStringLiteral("includeAudioCheck"));
  includeAudioCheck_->setChecked(true);
  includeAudioCheck_->setVisible(false);
  notesLabel_ = new QLabel;
  notesLabel_->setObjectName(QStringLiteral("notesLabel"));
  notesLabel_->setWordWrap(true);
  auto* applies = new QGroupBox(QStringLiteral("Apply to the Configuration"));
  auto* appliesLayout = new QVBoxLayout(applies);
  appliesLayout->addWidget(includeAudioCheck_);
  appliesLayout->addWidget(settingsLabel_);
  appliesLayout->addWidget(notesLabel_);

  applyButton_ = new QPushButton(QStringLiteral("Apply"));
  applyButton_->setObjectName(QStringLiteral("applyButton"));
  applyButton_->setDefault(true);
  auto* closeButton = new QPushButton(QStringLiteral("Close"));
  closeButton->setObjectName(QStringLiteral("closeButton"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(applyButton_);
  buttons->addWidget(closeButton);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(table_, 1);
  layout->addLayout(listRow);
  layout->addLayout(choiceRow);
  layout->addWidget(averageLabel_);
  layout->addWidget(applies);
  layout->addLayout(buttons);
  resize(980, 420);

  connect(addButton_, &QPushButton::clicked, this,
          [this] { AddRecordings(ChooseRecordings(desktop_, this)); });
  connect(removeButton_, &QPushButton::clicked, this, &MeasureRecordingDlg::RemoveSelected);
  connect(cancelMeasureButton_, &QPushButton::clicked, this, [this] { measurer_->Cancel(); });
  connect(includeAudioCheck_, &QCheckBox::toggled, this, &MeasureRecordingDlg::ShowAverage);
  connect(applyButton_, &QPushButton::clicked, this, &QDialog::accept);
  connect(table_, &QTableWidget::itemSelectionChanged, this, &MeasureRecordingDlg::ShowStreamChoice);
  connect(streamCombo_, &QComboBox::activated, this, &MeasureRecordingDlg::ChooseStream);
  connect(rawRateSpin_, &QDoubleSpinBox::editingFinished, this,
          [this] { SetRawFrameRate(rawRateSpin_->value()); });
  connect(closeButton, &QPushButton::clicked, this, &MeasureRecordingDlg::reject);
}

void MeasureRecordingDlg::AddRecordings(const QStringList& paths) {
  if (paths.isEmpty()) return;
  for (const QString& path : paths) recordings_.push_back({path, 0, std::nullopt, std::nullopt, std::nullopt});
  ShareOutHours();
  ShowTable();
  MeasureWaiting();
}

void MeasureRecordingDlg::RemoveSelected() {
  const int row = table_->currentRow();
  if (row < 0 || static_cast<size_t>(row) >= recordings_.size()) return;
  recordings_.erase(recordings_.begin() + row);
  ShareOutHours();
  ShowTable();
  ShowAverage();
}

// The hours shown, without taking them as typed.
void MeasureRecordingDlg::ShowHours() {
  for (int row = 0; row < table_->rowCount(); ++row) {
    auto* spin = qobject_cast<QDoubleSpinBox*>(table_->cellWidget(row, kHours));
    const double hours = recordings_[static_cast<size_t>(row)].hours;
    if (spin == nullptr || spin->value() == hours || spin->hasFocus()) continue;
    const QSignalBlocker blocker(spin);
    spin->setValue(hours);
  }
}

// Hours typed stay as they are; the others share what is left of the day.
void MeasureRecordingDlg::ShareOutHours() {
  std::vector<std::optional<double>> typed;
  for (const Recording& recording : recordings_) typed.push_back(recording.typedHours);
  const std::vector<double> hours = media::ShareOutHours(typed);
  for (size_t i = 0; i < recordings_.size(); ++i) recordings_[i].hours = hours[i];
}

void MeasureRecordingDlg::MeasureWaiting() {
  measuring_.clear();
  std::vector<std::string> paths;
  std::vector<media::MeasureOptions> options;
  for (size_t i = 0; i < recordings_.size(); ++i) {
    if (recordings_[i].result) continue;
    measuring_.push_back(i);
    // The path as the file system knows it, not as Qt shows it.
    paths.push_back(QFile::encodeName(recordings_[i].path).toStdString());
    media::MeasureOptions measure;
    measure.videoStream = recordings_[i].videoStream;
    measure.frameRate = rawFrameRate_;
    options.push_back(std::move(measure));
  }
  SetMeasuring(!paths.empty());
  ShowAverage();
  if (!paths.empty()) measurer_->Start(std::move(paths), std::move(options));
}

void MeasureRecordingDlg::OnFinished(const std::vector<media::MeasureResult>& results) {
  for (size_t i = 0; i < results.size() && i < measuring_.size(); ++i) {
    recordings_[measuring_[i]].result = results[i];
    ShowRow(static_cast<int>(measuring_[i]));
  }
  measuring_.clear();
  table_->resizeColumnsToContents();
  SetMeasuring(false);
  ShowAverage();
  ShowStreamChoice();
}

void MeasureRecordingDlg::ShowTable() {
  table_->clearSpans();
  table_->setRowCount(static_cast<int>(recordings_.size()));
  for (int row = 0; row < table_->rowCount(); ++row) ShowRow(row);
  table_->resizeColumnsToContents();
}

void MeasureRecordingDlg::ShowRow(int row) {
  const Recording& recording = recordings_[static_cast<size_t>(row)];
  QTableWidgetItem* file = Cell(FileName(recording.path));
  file->setToolTip(recording.path);
  table_->setItem(row, kFile, file);

  auto* hours = new QDoubleSpinBox;
  hours->setObjectName(QStringLiteral("hoursSpin%1").arg(row));
  hours->setRange(kRecordingHoursRange.minimum, kRecordingHoursRange.maximum);
  hours->setDecimals(kRecordingHoursRange.decimals);
  hours->setSuffix(QStringLiteral(" h"));
  hours->setValue(recording.hours);
  NumberEditGuard::Install(hours, kRecordingHoursRange);
  connect(hours, &QDoubleSpinBox::valueChanged, this, [this, row](double value) {
    recordings_[static_cast<size_t>(row)].typedHours = value;
    ShareOutHours();
    ShowHours();
    ShowAverage();
  });
  table_->setCellWidget(row, kHours, hours);

  if (table_->columnSpan(row, kCodec) > 1) table_->setSpan(row, kCodec, 1, 1);
  const media::RecordingFigures* figures = FiguresOf(recording);
  if (figures == nullptr) {
    QString state = QStringLiteral("Waiting to be measured");
    if (recording.result) {
      const auto& error = std::get<media::MeasureError>(*recording.result);
      state = QStringLiteral("Cannot be measured: ") + Text(error.reason);
      if (error.failure == media::MeasureFailure::NeedsFrameRate)
        state += QStringLiteral(" in Frame rate of raw streams");
    }
    table_->setItem(row, kCodec, Cell(state));
    table_->setSpan(row, kCodec, 1, kColumnCount - kCodec);
    return;
  }
  const media::VideoFigures& video = figures->video;
  const QString picture = video.width > 0 && video.height > 0
                              ? QStringLiteral("%1 x %2").arg(video.width).arg(video.height)
                              : QStringLiteral("unknown");
  const QString cells[] = {
      Text(video.codec),
      picture,
      Text(FormatFixed(video.frameRate, 2) + " fps") + RateSource(video.frameRateSource),
      Text(DurationText(video.durationSeconds)),
      Kbps(video.averageKbps),
      Kbps(video.peakKbps),
      figures->audio ? Kbps(figures->audio->averageKbps) : QStringLiteral("none")};
  for (int column = kCodec; column < kColumnCount; ++column)
    table_->setItem(row, column, Cell(cells[column - kCodec]));
  table_->item(row, kCodec)->setToolTip(Text(figures->container));
}

// What the average counts: the recordings with hours, the audio over the whole day, those left
// out, the parts of a file that hold no packets, a file cut short and the joins of files.
QString MeasureRecordingDlg::CountedText(const media::DayAverage& day) const {
  QString audio = QStringLiteral("none");
  if (day.audioKbps) {
    audio = Kbps(*day.audioKbps);
    if (day.audioHours < day.hours) {
      audio += QStringLiteral(" over the day (%1 of its %2 hours with audio)")
                   .arg(Text(FormatGeneral(day.audioHours, 4)), Text(FormatGeneral(day.hours, 4)));
    }
  }
  QStringList lines;
  lines << QStringLiteral(
               "Time-weighted average of %1 over %2 hours: %3, peak %4 (busiest second "
               "of any recording), audio %5")
               .arg(day.counted == 1 ? QStringLiteral("1 recording")
                                     : QStringLiteral("%1 recordings").arg(day.counted),
                    Text(FormatGeneral(day.hours, 4)), Kbps(day.averageKbps), Kbps(day.peakKbps),
                    audio);
  for (const size_t left : day.notCounted) {
    lines << FileName(recordings_[left].path) +
                 QStringLiteral(" stands for 0 hours and is not counted.");
  }
  for (const Recording& recording : recordings_) {
    const media::PacketCoverage& coverage = FiguresOf(recording)->coverage;
    const std::string text = CoverageText(coverage.fileBytes, coverage.coveredBytes,
                                          coverage.seconds, coverage.coveredSeconds);
    if (!text.empty()) {
      lines << FileName(recording.path) + QStringLiteral(": the figures cover ") + Text(text) + '.';
    }
    for (const std::string& note :
         {CutText(coverage.fileBytes, coverage.describedBytes, coverage.seconds,
                  coverage.describedSeconds),
          JoinsText(FiguresOf(recording)->video.jumpsAtSeconds)}) {
      if (!note.empty()) lines << FileName(recording.path) + QStringLiteral(": ") + Text(note) + '.';
    }
  }
  return lines.join('\n');
}

void MeasureRecordingDlg::ShowAverage() {
  settings_ = {};
  measurement_ = {};
  settingsLabel_->clear();
  notesLabel_->clear();
  applyButton_->setEnabled(false);
  // Hidden and shown again, the box would lose the focus at each click.
  bool offerAudio = false;
  const auto showOffer = qScopeGuard([&] { includeAudioCheck_->setVisible(offerAudio); });
  if (!measuring_.empty()) {
    averageLabel_->setText(QStringLiteral("Measuring..."));
    return;
  }
  std::vector<double> hours;
  std::vector<media::RecordingShare> shares;
  std::vector<MeasuredVideo> videos;  // those counted
  std::vector<MeasuredFile> files;
  for (const Recording& recording : recordings_) {
    if (FiguresOf(recording) == nullptr) {
      averageLabel_->setText(FileName(recording.path) +
                             QStringLiteral(" could not be measured; remove it to average the "
                                            "others."));
      return;
    }
    hours.push_back(recording.hours);
    shares.push_back({FiguresOf(recording), recording.hours});
    if (recording.hours > 0) videos.push_back(VideoOf(recording));
    files.push_back(
        {FileName(recording.path).toStdString(), recording.hours, FiguresOf(recording)});
  }
  if (recordings_.empty()) {
    averageLabel_->setText(QStringLiteral("Add the recordings of the camera to measure them."));
    return;
  }
  if (const auto problem = media::HoursProblem(hours, recordings_.size())) {
    averageLabel_->setText(QStringLiteral("Hours per day: ") + Text(*problem) + '.');
    return;
  }
  const media::DayAverage day = media::AverageOverDay(shares);
  averageLabel_->setText(CountedText(day));
  offerAudio = day.audioKbps.has_value();
  const bool includeAudio = day.audioKbps && includeAudioCheck_->isChecked();

  settings_ = SettingsFromMeasurement(
      videos, includeAudio ? day.VideoAndAudioKbps() : day.averageKbps, currentResolution_);
  if (settings_.refusal) {
    notesLabel_->setText(QStringLiteral("Cannot apply: ") + Text(*settings_.refusal));
    return;
  }
  measurement_ = MeasurementRecord(files, day, TodaysDate(), includeAudio);
  settingsLabel_->setText(AppliedSettingsText(settings_, includeAudio));
  notesLabel_->setText(SettingsNotesText(settings_));
  applyButton_->setEnabled(true);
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
  const MeasureRecordingDlg::Recording* recording =
      row >= 0 && static_cast<size_t>(row) < recordings_.size() ? &recordings_[static_cast<size_t>(row)]
                                                                : nullptr;
  const media::RecordingFigures* figures = recording != nullptr ? FiguresOf(*recording) : nullptr;
  const bool several = figures != nullptr && figures->videoStreams.size() > 1;
  streamLabel_->setVisible(several);
  streamCombo_->setVisible(several);
  if (!several) return;
  streamCombo_->clear();
  for (const media::VideoStreamName& stream : figures->videoStreams)
    streamCombo_->addItem(Text(stream.name));
  streamCombo_->setCurrentIndex(static_cast<int>(figures->measuredStream));
}

void MeasureRecordingDlg::ChooseStream(int position) {
  const int row = table_->currentRow();
  if (!measurer_ || measurer_->Running() || row < 0 ||
      static_cast<size_t>(row) >= recordings_.size() || position < 0)
    return;
  Recording& recording = recordings_[static_cast<size_t>(row)];
  const media::RecordingFigures* figures = FiguresOf(recording);
  if (figures != nullptr && figures->measuredStream == static_cast<size_t>(position)) return;
  recording.videoStream = static_cast<size_t>(position);
  recording.result.reset();
  ShowRow(row);
  MeasureWaiting();
}

// Measures again the recordings that asked for a rate or took the one given before.
void MeasureRecordingDlg::SetRawFrameRate(double rate) {
  const std::optional<double> given = rate > 0 ? std::optional(rate) : std::nullopt;
  if (given == rawFrameRate_ || !measurer_ || measurer_->Running()) return;
  rawFrameRate_ = given;
  bool again = false;
  for (size_t i = 0; i < recordings_.size(); ++i) {
    Recording& recording = recordings_[i];
    if (!recording.result) continue;
    const auto* error = std::get_if<media::MeasureError>(&*recording.result);
    const media::RecordingFigures* figures = FiguresOf(recording);
    if ((error != nullptr && error->failure == media::MeasureFailure::NeedsFrameRate) ||
        (figures != nullptr && figures->video.frameRateSource == media::FrameRateSource::Given)) {
      recording.result.reset();
      ShowRow(static_cast<int>(i));
      again = true;
    }
  }
  if (again) MeasureWaiting();
}

void MeasureRecordingDlg::reject() {
  measurer_->Cancel();
  QDialog::reject();
}
