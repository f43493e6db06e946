#include "ui/measure_camera_dlg.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStringList>
#include <QVBoxLayout>
#include <algorithm>

#include "calc/camera_address.h"
#include "calc/text_format.h"
#include "media/day_average.h"
#include "ui/camera_measurer.h"
#include "ui/measured_settings_text.h"
#include "ui/measurement_record.h"

namespace {

constexpr int kProgressSteps = 1000;

QString Text(const std::string& text) { return QString::fromStdString(text); }
QString Kbps(double kbps) { return Text(FormatFixed(kbps, 0) + " kbps"); }

// The host of the address, the name the configuration's notes use for the camera.
std::string HostOf(const std::string& shownAddress) {
  const auto address = ParseCameraAddress(shownAddress);
  if (!address) return "camera";
  const std::string& authority = address->authority;
  const size_t colon = authority.rfind(':');
  const bool port = colon != std::string::npos && authority.back() != ']';
  std::string host = port ? authority.substr(0, colon) : authority;
  host.erase(std::remove(host.begin(), host.end(), '['), host.end());
  host.erase(std::remove(host.begin(), host.end(), ']'), host.end());
  return host;
}

}  // namespace

MeasureCameraDlg::MeasureCameraDlg(std::string currentResolution, QWidget* parent)
    : QDialog(parent),
      currentResolution_(std::move(currentResolution)),
      measurer_(std::make_unique<CameraMeasurer>()) {
  BuildUi();
  connect(measurer_.get(), &CameraMeasurer::Progress, this, [this](double done) {
    progress_->setValue(static_cast<int>(done * kProgressSteps));
  });
  connect(measurer_.get(), &CameraMeasurer::Finished, this, &MeasureCameraDlg::OnFinished);
  SetMeasuring(false);
  ShowFigures();
}

// The measurer goes first: it stops and waits for its thread while the widgets still exist.
MeasureCameraDlg::~MeasureCameraDlg() { measurer_.reset(); }

QString MeasureCameraDlg::Title() { return QStringLiteral("Measure from Camera"); }

void MeasureCameraDlg::OverrideLimits(std::chrono::milliseconds duration,
                                      std::chrono::milliseconds answer,
                                      std::chrono::milliseconds silence) {
  duration_ = duration;
  answerLimit_ = answer;
  silenceLimit_ = silence;
}

void MeasureCameraDlg::BuildUi() {
  setObjectName(QStringLiteral("measureCameraDialog"));
  setWindowTitle(Title());

  addressEdit_ = new QLineEdit;
  addressEdit_->setObjectName(QStringLiteral("cameraAddressEdit"));
  addressEdit_->setPlaceholderText(QStringLiteral("rtsp://192.168.1.20:554/stream1"));
  addressEdit_->setMaxLength(static_cast<int>(kLongestCameraAddress));
  userEdit_ = new QLineEdit;
  userEdit_->setObjectName(QStringLiteral("cameraUserEdit"));
  passwordEdit_ = new QLineEdit;
  passwordEdit_->setObjectName(QStringLiteral("cameraPasswordEdit"));
  passwordEdit_->setEchoMode(QLineEdit::Password);
  durationSpin_ = new QSpinBox;
  durationSpin_->setObjectName(QStringLiteral("cameraDurationSpin"));
  durationSpin_->setRange(static_cast<int>(media::kShortestCameraDuration.count()),
                          static_cast<int>(media::kLongestCameraDuration.count()));
  durationSpin_->setValue(static_cast<int>(media::kDefaultCameraDuration.count()));
  durationSpin_->setSuffix(QStringLiteral(" s"));
  udpCheck_ = new QCheckBox(QStringLiteral("Receive the video over UDP"));
  udpCheck_->setObjectName(QStringLiteral("cameraUdpCheck"));
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Address"), addressEdit_);
  form->addRow(QStringLiteral("User"), userEdit_);
  form->addRow(QStringLiteral("Password"), passwordEdit_);
  form->addRow(QStringLiteral("Duration"), durationSpin_);
  form->addRow(QString(), udpCheck_);

  measureButton_ = new QPushButton(QStringLiteral("Measure"));
  measureButton_->setObjectName(QStringLiteral("measureCameraButton"));
  progress_ = new QProgressBar;
  progress_->setObjectName(QStringLiteral("cameraProgress"));
  progress_->setRange(0, kProgressSteps);
  cancelButton_ = new QPushButton(QStringLiteral("Cancel"));
  cancelButton_->setObjectName(QStringLiteral("cancelCameraButton"));
  auto* measureRow = new QHBoxLayout;
  measureRow->addWidget(measureButton_);
  measureRow->addWidget(progress_, 4);
  measureRow->addWidget(cancelButton_);
  measureRow->addStretch(1);

  figuresLabel_ = new QLabel;
  figuresLabel_->setObjectName(QStringLiteral("cameraFiguresLabel"));
  figuresLabel_->setWordWrap(true);
  settingsLabel_ = new QLabel;
  settingsLabel_->setObjectName(QStringLiteral("settingsLabel"));
  notesLabel_ = new QLabel;
  notesLabel_->setObjectName(QStringLiteral("notesLabel"));
  notesLabel_->setWordWrap(true);
  // Offered, as for recordings, where the stream has audio.
  includeAudioCheck_ = new QCheckBox(QStringLiteral("Include audio in the bit-rate"));
  includeAudioCheck_->setObjectName(QStringLiteral("includeAudioCheck"));
  includeAudioCheck_->setChecked(true);
  includeAudioCheck_->setVisible(false);
  auto* applies = new QGroupBox(QStringLiteral("Apply to the Configuration"));
  auto* appliesLayout = new QVBoxLayout(applies);
  appliesLayout->addWidget(includeAudioCheck_);
  appliesLayout->addWidget(settingsLabel_);
  appliesLayout->addWidget(notesLabel_);

  applyButton_ = new QPushButton(QStringLiteral("Apply"));
  applyButton_->setObjectName(QStringLiteral("applyButton"));
  auto* closeButton = new QPushButton(QStringLiteral("Close"));
  closeButton->setObjectName(QStringLiteral("closeButton"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(applyButton_);
  buttons->addWidget(closeButton);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(measureRow);
  layout->addWidget(figuresLabel_);
  layout->addWidget(applies);
  layout->addLayout(buttons);
  resize(640, 420);

  connect(addressEdit_, &QLineEdit::editingFinished, this,
          &MeasureCameraDlg::MoveCredentialsToFields);
  connect(measureButton_, &QPushButton::clicked, this, &MeasureCameraDlg::StartMeasuring);
  connect(cancelButton_, &QPushButton::clicked, this, [this] { measurer_->Cancel(); });
  connect(includeAudioCheck_, &QCheckBox::toggled, this, &MeasureCameraDlg::ShowFigures);
  connect(applyButton_, &QPushButton::clicked, this, &QDialog::accept);
  connect(closeButton, &QPushButton::clicked, this, &MeasureCameraDlg::reject);
}

// A user and password typed into the address go to their own fields once the address is left,
// so that the password is shown masked from then on; the fields win where they hold a user.
void MeasureCameraDlg::MoveCredentialsToFields() {
  const std::string typed = addressEdit_->text().toStdString();
  if (!FindUserInformation(typed)) return;
  const auto address = ParseCameraAddress(typed);
  if (address && userEdit_->text().isEmpty()) {
    userEdit_->setText(Text(address->user));
    passwordEdit_->setText(Text(address->password));
  }
  addressEdit_->setText(Text(WithoutUserInformation(typed)));
}

void MeasureCameraDlg::StartMeasuring() {
  if (measurer_->Running()) return;
  MoveCredentialsToFields();
  const std::string address = addressEdit_->text().trimmed().toStdString();
  if (const auto problem = CameraAddressProblem(address)) {
    result_.reset();
    ShowFigures();
    figuresLabel_->setText(QStringLiteral("Not a camera address: ") + Text(*problem) + '.');
    return;
  }
  media::CameraOptions options;
  options.address = address;
  options.user = userEdit_->text().toStdString();
  options.password = passwordEdit_->text().toStdString();
  options.duration = duration_.value_or(std::chrono::seconds(durationSpin_->value()));
  options.udp = udpCheck_->isChecked();
  options.answerLimit = answerLimit_;
  options.silenceLimit = silenceLimit_;
  result_.reset();
  SetMeasuring(true);
  ShowFigures();
  measurer_->Start(std::move(options));
}

void MeasureCameraDlg::OnFinished(const media::CameraResult& result) {
  result_ = result;
  SetMeasuring(false);
  ShowFigures();
}

void MeasureCameraDlg::ShowFigures() {
  settings_ = {};
  measurement_ = {};
  settingsLabel_->clear();
  notesLabel_->clear();
  applyButton_->setEnabled(false);
  if (!result_ || !std::holds_alternative<media::RecordingFigures>(result_->result))
    includeAudioCheck_->setVisible(false);
  if (measurer_->Running()) {
    figuresLabel_->setText(QStringLiteral("Measuring..."));
    return;
  }
  if (!result_) {
    figuresLabel_->setText(
        QStringLiteral("Type the camera's address and measure its stream for the time chosen."));
    return;
  }
  const auto* figures = std::get_if<media::RecordingFigures>(&result_->result);
  if (figures == nullptr) {
    figuresLabel_->setText(QStringLiteral("Cannot be measured: ") +
                           Text(std::get<media::MeasureError>(result_->result).reason));
    return;
  }
  const media::VideoFigures& video = figures->video;
  QStringList lines;
  lines << Text(result_->shownAddress);
  lines << QStringLiteral("%1, %2, %3 fps, read for %4 s")
               .arg(Text(video.codec),
                    video.width > 0 ? QStringLiteral("%1 x %2").arg(video.width).arg(video.height)
                                    : QStringLiteral("picture size unknown"),
                    Text(FormatFixed(video.frameRate, 2)), Text(FormatFixed(result_->seconds, 1)));
  lines << QStringLiteral("Average %1, peak %2 (busiest second), audio %3")
               .arg(Kbps(video.averageKbps), Kbps(video.peakKbps),
                    figures->audio ? Kbps(figures->audio->averageKbps) : QStringLiteral("none"));
  if (result_->endedEarly) {
    lines << QStringLiteral("Stopped early (%1); the figures are those so far.")
                 .arg(Text(result_->endedEarly->reason));
  }
  figuresLabel_->setText(lines.join('\n'));

  const std::string host = HostOf(result_->shownAddress);
  const MeasuredVideo measured{host,
                               video.codec,
                               static_cast<uint32_t>(std::max(video.width, 0)),
                               static_cast<uint32_t>(std::max(video.height, 0)),
                               video.frameRate,
                               media::kHoursPerDay};
  const media::RecordingShare share{figures, media::kHoursPerDay};
  const media::DayAverage day = media::AverageOverDay({&share, 1});
  includeAudioCheck_->setVisible(day.audioKbps.has_value());
  const bool includeAudio = day.audioKbps && includeAudioCheck_->isChecked();
  settings_ = SettingsFromMeasurement(
      {&measured, 1}, includeAudio ? day.VideoAndAudioKbps() : day.averageKbps, currentResolution_);
  if (settings_.refusal) {
    notesLabel_->setText(QStringLiteral("Cannot apply: ") + Text(*settings_.refusal));
    return;
  }
  const MeasuredFile file{host, media::kHoursPerDay, figures};
  measurement_ = MeasurementRecord({&file, 1}, day, TodaysDate(), includeAudio);
  if (!measurement_.IsEmpty()) measurement_.Recordings[0].Address = result_->shownAddress;
  if (!IsPlausible(measurement_)) measurement_ = {};
  settingsLabel_->setText(AppliedSettingsText(settings_, includeAudio));
  notesLabel_->setText(SettingsNotesText(settings_));
  applyButton_->setEnabled(true);
}

void MeasureCameraDlg::SetMeasuring(bool measuring) {
  progress_->setValue(0);
  progress_->setVisible(measuring);
  cancelButton_->setVisible(measuring);
  measureButton_->setEnabled(!measuring);
  for (QWidget* input : std::initializer_list<QWidget*>{addressEdit_, userEdit_, passwordEdit_,
                                                         durationSpin_, udpCheck_})
    input->setEnabled(!measuring);
}

void MeasureCameraDlg::reject() {
  measurer_->Cancel();
  QDialog::reject();
}
