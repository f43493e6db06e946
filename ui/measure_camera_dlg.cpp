#include "ui/measure_camera_dlg.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "calc/camera_address.h"
#include "planner/measurement_record.h"
#include "planner/texts.h"
#include "ui/camera_measurer.h"
#include "ui/desktop.h"
#include "ui/measurement_offer_panel.h"
#include "ui/number_edit_guard.h"

namespace {

constexpr int kProgressSteps = 1000;

QString Text(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

MeasureCameraDlg::MeasureCameraDlg(std::string currentResolution, Desktop& desktop,
                                   planner::LastCameraChoice& last, QWidget* parent)
    : QDialog(parent),
      desktop_(desktop),
      model_(std::move(currentResolution), planner::TodaysDate(), last),
      measurer_(std::make_unique<CameraMeasurer>()) {
  setObjectName(QStringLiteral("measureCameraDialog"));
  setWindowTitle(Title());
  figuresLabel_ = new QLabel;
  figuresLabel_->setObjectName(QStringLiteral("cameraFiguresLabel"));
  figuresLabel_->setWordWrap(true);
  offerPanel_ = new MeasurementOfferPanel;
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(BuildForm());
  layout->addLayout(BuildMeasureRow());
  layout->addWidget(figuresLabel_);
  layout->addWidget(offerPanel_);
  resize(640, 420);
  Connect();
  SetMeasuring(false);
  ShowSummary();
}

// The measurer goes first: it stops and waits for its thread while the widgets still exist.
MeasureCameraDlg::~MeasureCameraDlg() { measurer_.reset(); }

QString MeasureCameraDlg::Title() {
  return Text(std::string(planner::texts::kMeasureCameraCaption));
}

planner::LastCameraChoice& MeasureCameraDlg::LastChoiceOfTheRun() {
  static planner::LastCameraChoice last;
  return last;
}

void MeasureCameraDlg::OverrideLimits(std::chrono::milliseconds duration,
                                      std::chrono::milliseconds answer,
                                      std::chrono::milliseconds silence) {
  duration_ = duration;
  answerLimit_ = answer;
  silenceLimit_ = silence;
}

QFormLayout* MeasureCameraDlg::BuildForm() {
  addressEdit_ = new QLineEdit(Text(model_.Last().address));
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
  durationSpin_->setValue(static_cast<int>(model_.Last().duration.count()));
  durationSpin_->setSuffix(QStringLiteral(" s"));
  TakeWheelOnlyWithFocus(durationSpin_);
  udpCheck_ = new QCheckBox(QStringLiteral("Receive the video over UDP"));
  udpCheck_->setObjectName(QStringLiteral("cameraUdpCheck"));
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Address"), addressEdit_);
  form->addRow(QStringLiteral("User"), userEdit_);
  form->addRow(QStringLiteral("Password"), passwordEdit_);
  form->addRow(QStringLiteral("Duration"), durationSpin_);
  form->addRow(QString(), udpCheck_);
  return form;
}

QHBoxLayout* MeasureCameraDlg::BuildMeasureRow() {
  measureButton_ = new QPushButton(QStringLiteral("Measure"));
  measureButton_->setObjectName(QStringLiteral("measureCameraButton"));
  progress_ = new QProgressBar;
  progress_->setObjectName(QStringLiteral("cameraProgress"));
  progress_->setRange(0, kProgressSteps);
  cancelButton_ = new QPushButton(QStringLiteral("Cancel"));
  cancelButton_->setObjectName(QStringLiteral("cancelCameraButton"));
  LeaveEnterToTheDefault(measureButton_);
  LeaveEnterToTheDefault(cancelButton_);
  auto* row = new QHBoxLayout;
  row->addWidget(measureButton_);
  row->addWidget(progress_, 4);
  row->addWidget(cancelButton_);
  row->addStretch(1);
  return row;
}

void MeasureCameraDlg::Connect() {
  connect(measurer_.get(), &CameraMeasurer::Progress, this, [this](double done) {
    progress_->setValue(static_cast<int>(done * kProgressSteps));
  });
  connect(measurer_.get(), &CameraMeasurer::Finished, this, &MeasureCameraDlg::OnFinished);
  connect(addressEdit_, &QLineEdit::editingFinished, this,
          &MeasureCameraDlg::MoveCredentialsToFields);
  connect(measureButton_, &QPushButton::clicked, this, &MeasureCameraDlg::StartMeasuring);
  connect(cancelButton_, &QPushButton::clicked, this, [this] { measurer_->Cancel(); });
  connect(offerPanel_, &MeasurementOfferPanel::IncludeAudioToggled, this, [this](bool include) {
    model_.SetIncludeAudio(include);
    ShowSummary();
  });
  connect(offerPanel_->ApplyButton(), &QPushButton::clicked, this, &MeasureCameraDlg::Apply);
  connect(offerPanel_->CloseButton(), &QPushButton::clicked, this, &MeasureCameraDlg::reject);
}

planner::CameraCredentialFields MeasureCameraDlg::Fields() const {
  return {addressEdit_->text().toStdString(), userEdit_->text().toStdString(),
          passwordEdit_->text().toStdString()};
}

// Once the address is left, so that a password typed into it is shown masked from then on.
void MeasureCameraDlg::MoveCredentialsToFields() {
  const planner::CameraCredentialFields typed = Fields();
  const planner::CameraCredentialFields moved = planner::MoveCredentialsToFields(typed);
  if (moved == typed) return;
  addressEdit_->setText(Text(moved.address));
  userEdit_->setText(Text(moved.user));
  passwordEdit_->setText(Text(moved.password));
}

void MeasureCameraDlg::StartMeasuring() {
  if (measurer_->Running()) return;
  MoveCredentialsToFields();
  const planner::CameraInputs inputs{
      Fields(), duration_.value_or(std::chrono::seconds(durationSpin_->value())),
      udpCheck_->isChecked()};
  std::optional<media::CameraOptions> options = model_.Start(inputs);
  if (options) {
    options->answerLimit = answerLimit_;
    options->silenceLimit = silenceLimit_;
    measurer_->Start(std::move(*options));
  }
  SetMeasuring(model_.Measuring());
  ShowSummary();
}

void MeasureCameraDlg::OnFinished(const media::CameraResult& result) {
  model_.Finished(result);
  SetMeasuring(false);
  ShowSummary();
}

void MeasureCameraDlg::ShowSummary() {
  const planner::CameraSummary summary = model_.Summary();
  figuresLabel_->setText(Text(summary.figuresText));
  offerPanel_->Show(summary.offer);
  // Enter measures until there is a measurement to apply.
  if (!offerPanel_->CanApply()) measureButton_->setDefault(true);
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

void MeasureCameraDlg::Apply() {
  applied_ = model_.Summary().offer.toApply;
  if (applied_) accept();
}

void MeasureCameraDlg::reject() {
  if (measurer_->Running()) {
    measurer_->Cancel();
  } else if (!MayClose(desktop_, this, model_.CloseQuestion())) {
    return;
  }
  QDialog::reject();
}

void MeasureCameraDlg::done(int result) {
  model_.Remember(addressEdit_->text().toStdString(),
                  std::chrono::seconds(durationSpin_->value()));
  QDialog::done(result);
}
