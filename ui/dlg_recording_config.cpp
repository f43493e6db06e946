#include "ui/dlg_recording_config.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <string_view>

#include "calc/bitrate_estimate.h"
#include "calc/config_name.h"
#include "calc/measured_settings.h"
#include "calc/text_number.h"
#include "calc/vocabularies.h"
#include "ui/desktop.h"
#include "ui/editor_form.h"
#include "ui/form_snapshot.h"
#include "ui/image_button.h"
#include "ui/measure_camera_dlg.h"
#include "ui/measure_recording_dlg.h"
#include "ui/number_edit_guard.h"

namespace {

const QString kCaption = QStringLiteral("Recording Configuration");
const QString kNotesTitle = QStringLiteral("Bit-rate - Notes");
const QString kNotesText = QStringLiteral(
    "Notes -\n\n1.Please confirm that the target camera supports the selected bit-rate.\n\n"
    "2.'Reference bit-rate' is for reference only.\nIt is important to ensure that the selected "
    "bit-rate is compliant with project specifications.\n");
const QString kValidationErrorTitle = QStringLiteral("Validation Error");
const QString kDuplicateNameText =
    QStringLiteral("The configuration name already exists. Please type another config name");
const QString kConfirmationTitle = QStringLiteral("Confirmation");
const QString kCancelEditText = QStringLiteral(
    "All the changes done to the configuration will be lost. Do you want to proceed?");
const QString kCancelAddText = QStringLiteral("Do you want to cancel adding new configuration?");

struct NumericEditUi {
  NumericInput input;
  const char* objectName;
  const char* label;
};

// In the order of NumericInput.
constexpr std::array<NumericEditUi, kNumericInputLimits.size()> kNumericEditUi = {{
    {NumericInput::NumberOfCamera, "cameraCountEdit", "Number of Cameras:"},
    {NumericInput::FrameRate, "frameRateEdit", "Frame-rate:"},
    {NumericInput::VideoBitRate, "bitRateEdit", "Bit-rate (kbps):"},
    {NumericInput::HoursPerDay, "hoursPerDayEdit",
     "Average Number of Hours Recording Expected per Day:"},
    {NumericInput::PreAlarmDuration, "preAlarmDurationEdit",
     "Pre-Alarm Recording Duration (seconds):"},
    {NumericInput::PostAlarmDuration, "postAlarmDurationEdit",
     "Post-Alarm Recording Duration (seconds):"},
    {NumericInput::AlarmsPerHours, "alarmsPerHourEdit", "Expected Number of Alarms (per hour):"},
    {NumericInput::SaveImageForPercentAlarms, "imagePercentEdit", "For % Alarms:"},
    {NumericInput::MetaDataRecordFrameRate, "metaDataFrameRateEdit",
     "Meta-data Recording Frame-rate:"},
    {NumericInput::ObjExistancePercent, "objectExistenceEdit",
     "Expected Object Existence in the Scene (%):"},
    {NumericInput::AvgNumOfObjects, "objectCountEdit",
     "Expected Average Number of Objects in the Scene:"},
    {NumericInput::MotionRecordFrameRate, "motionFrameRateEdit",
     "Motion History Recording Frame-rate:"},
}};

const NumericEditUi& UiOf(NumericInput input) { return kNumericEditUi[static_cast<size_t>(input)]; }

}  // namespace

zkDlgRecordingConfig::zkDlgRecordingConfig(ConfigData* callerRecord, NameAvailable isNameAvailable,
                                           Mode mode, Desktop& desktop, QWidget* parent)
    : QDialog(parent),
      desktop_(desktop),
      callerRecord_(callerRecord),
      isNameAvailable_(std::move(isNameAvailable)),
      mode_(mode) {
  if (callerRecord_ != nullptr) callerRecord_->CopyTo(working_);
  BuildUi();
  Connect();
  Initialise();
  opened_ = FormSnapshot(*this);
}

zkDlgRecordingConfig::~zkDlgRecordingConfig() {
  // Focus changes while the widgets go away must not reach a dialog that is half destroyed.
  for (QLineEdit* edit : numericEdits_) edit->removeEventFilter(this);
}

void zkDlgRecordingConfig::BuildUi() {
  setObjectName(QStringLiteral("recordingConfigDialog"));
  setWindowTitle(kCaption);

  auto* leftColumn = new QVBoxLayout;
  leftColumn->addWidget(BuildCameraGroup());
  leftColumn->addWidget(BuildRecordingModeGroup());
  leftColumn->addWidget(BuildAlarmsGroup());
  leftColumn->addStretch();

  auto* rightColumn = new QVBoxLayout;
  rightColumn->addWidget(BuildMetaDataGroup());
  rightColumn->addWidget(BuildResultsGroup());
  rightColumn->addStretch();

  auto* columns = new QHBoxLayout;
  columns->addLayout(leftColumn);
  columns->addLayout(rightColumn);

  okButton_ = new QPushButton(QStringLiteral("Add"));
  okButton_->setObjectName(QStringLiteral("okButton"));
  okButton_->setDefault(true);
  // Auto-default like every button of a dialog: Enter on the focused Cancel cancels.
  cancelButton_ = new QPushButton(QStringLiteral("Cancel"));
  cancelButton_->setObjectName(QStringLiteral("cancelButton"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(okButton_);
  buttons->addWidget(cancelButton_);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

QGroupBox* zkDlgRecordingConfig::BuildCameraGroup() {
  auto* group = new QGroupBox(QStringLiteral("Camera Properties"));
  group->setObjectName(QStringLiteral("cameraGroup"));
  auto* grid = FormGrid(group);

  nameEdit_ = new QLineEdit;
  nameEdit_->setObjectName(QStringLiteral("configNameEdit"));
  AddRow(grid, QStringLiteral("Configuration Name:"), nameEdit_);
  AddRow(grid, UiOf(NumericInput::NumberOfCamera).label,
         MakeNumericEdit(NumericInput::NumberOfCamera));
  resolutionList_ = MakeList("resolutionList");
  for (const ResolutionChoice& resolution : kResolutions)
    resolutionList_->addItem(ToQString(resolution.text));
  AddRow(grid, QStringLiteral("Video Resolution:"), resolutionList_);
  AddRow(grid, UiOf(NumericInput::FrameRate).label, MakeNumericEdit(NumericInput::FrameRate));
  encodingList_ = MakeList("encodingList");
  AddItems(encodingList_, kEncodings);
  AddRow(grid, QStringLiteral("Encoding:"), encodingList_);

  notesButton_ = new zkImageButton;
  notesButton_->setObjectName(QStringLiteral("bitRateNotesButton"));
  notesButton_->setToolTip(kNotesTitle);
  autoBitRateCheck_ = new QCheckBox(QStringLiteral("Automatically Calculate Reference Bit-rate"));
  autoBitRateCheck_->setObjectName(QStringLiteral("autoBitRateCheck"));
  auto* autoRow = new QHBoxLayout;
  autoRow->addWidget(notesButton_);
  autoRow->addWidget(autoBitRateCheck_);
  autoRow->addStretch();
  grid->addLayout(autoRow, grid->rowCount(), 0, 1, 3);

  bitRateLimitLabel_ = new QLabel;
  bitRateLimitLabel_->setObjectName(QStringLiteral("bitRateLimitLabel"));
  // Room for the longer limit text, so the layout does not jump when it appears.
  bitRateLimitLabel_->setMinimumWidth(
      bitRateLimitLabel_->fontMetrics().horizontalAdvance(QStringLiteral("Maximum bitrate limit")));
  measureButton_ = new QPushButton(MeasureRecordingDlg::Title() + QStringLiteral("..."));
  measureButton_->setObjectName(QStringLiteral("measureButton"));
  cameraButton_ = new QPushButton(MeasureCameraDlg::Title() + QStringLiteral("..."));
  cameraButton_->setObjectName(QStringLiteral("measureFromCameraButton"));
  auto* besideBitRate = new QHBoxLayout;
  besideBitRate->addWidget(bitRateLimitLabel_);
  besideBitRate->addWidget(measureButton_);
  besideBitRate->addWidget(cameraButton_);
  AddRow(grid, UiOf(NumericInput::VideoBitRate).label, MakeNumericEdit(NumericInput::VideoBitRate),
         besideBitRate);
  return group;
}

QGroupBox* zkDlgRecordingConfig::BuildRecordingModeGroup() {
  auto* group = new QGroupBox(QStringLiteral("Recording Mode"));
  group->setObjectName(QStringLiteral("recordingModeGroup"));
  auto* grid = FormGrid(group);
  recordingModeList_ = MakeList("recordingModeList");
  AddItems(recordingModeList_, kRecordingModes);
  AddRow(grid, QStringLiteral("Recording Mode:"), recordingModeList_);
  for (NumericInput input : {NumericInput::HoursPerDay, NumericInput::PreAlarmDuration,
                             NumericInput::PostAlarmDuration}) {
    AddRow(grid, UiOf(input).label, MakeNumericEdit(input));
  }
  return group;
}

QGroupBox* zkDlgRecordingConfig::BuildAlarmsGroup() {
  auto* group = new QGroupBox(QStringLiteral("Alarms"));
  group->setObjectName(QStringLiteral("alarmsGroup"));
  auto* grid = FormGrid(group);
  AddRow(grid, UiOf(NumericInput::AlarmsPerHours).label,
         MakeNumericEdit(NumericInput::AlarmsPerHours));
  saveImageList_ = MakeList("saveAlarmImageList");
  AddItems(saveImageList_, kSwitchValues);
  AddRow(grid, QStringLiteral("Save Image on Alarm Enabled:"), saveImageList_);
  AddRow(grid, UiOf(NumericInput::SaveImageForPercentAlarms).label,
         MakeNumericEdit(NumericInput::SaveImageForPercentAlarms));
  return group;
}

QGroupBox* zkDlgRecordingConfig::BuildMetaDataGroup() {
  auto* group = new QGroupBox(QStringLiteral("Video Analytics Meta-Data"));
  group->setObjectName(QStringLiteral("metaDataGroup"));
  auto* layout = new QVBoxLayout(group);

  auto* switchGrid = new QGridLayout;
  switchGrid->setColumnStretch(2, 1);
  metaDataList_ = MakeList("metaDataList");
  AddItems(metaDataList_, kSwitchValues);
  AddRow(switchGrid, QStringLiteral("Video Analytics Meta-data Recording Enabled:"), metaDataList_);
  layout->addLayout(switchGrid);

  auto* objects = new QGroupBox(QStringLiteral("Objects"));
  objects->setObjectName(QStringLiteral("objectsGroup"));
  auto* objectGrid = FormGrid(objects);
  for (NumericInput input : {NumericInput::MetaDataRecordFrameRate,
                             NumericInput::ObjExistancePercent, NumericInput::AvgNumOfObjects}) {
    AddRow(objectGrid, UiOf(input).label, MakeNumericEdit(input));
  }
  layout->addWidget(objects);

  auto* motion = new QGroupBox(QStringLiteral("Motion"));
  motion->setObjectName(QStringLiteral("motionGroup"));
  auto* motionGrid = FormGrid(motion);
  motionList_ = MakeList("motionList");
  AddItems(motionList_, kSwitchValues);
  AddRow(motionGrid, QStringLiteral("Motion History Recording Enabled:"), motionList_);
  AddRow(motionGrid, UiOf(NumericInput::MotionRecordFrameRate).label,
         MakeNumericEdit(NumericInput::MotionRecordFrameRate));
  gridSizeList_ = MakeList("gridSizeList");
  AddItems(gridSizeList_, kGridSizes);
  AddRow(motionGrid, QStringLiteral("Motion History Recording Grid-size:"), gridSizeList_);
  layout->addWidget(motion);
  return group;
}

QGroupBox* zkDlgRecordingConfig::BuildResultsGroup() {
  auto* group = new QGroupBox(QStringLiteral("Results"));
  group->setObjectName(QStringLiteral("resultsGroup"));
  auto* grid = FormGrid(group);
  resultLabel_ = new QLabel(QStringLiteral("0 MB"));
  resultLabel_->setObjectName(QStringLiteral("storagePerDayLabel"));
  QFont bold = resultLabel_->font();
  bold.setBold(true);
  resultLabel_->setFont(bold);
  AddRow(grid, QStringLiteral("Storage Space Requirement (per day):"), resultLabel_);
  return group;
}

QLineEdit* zkDlgRecordingConfig::MakeNumericEdit(NumericInput input) {
  auto* edit = new QLineEdit;
  edit->setObjectName(QString::fromLatin1(UiOf(input).objectName));
  // Digits up to the input's largest value, also when pasted; a refusal names the range.
  NumberEditGuard::Install(edit, EditorInputRange(input));
  edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
  edit->installEventFilter(this);
  numericEdits_[static_cast<size_t>(input)] = edit;
  return edit;
}

QComboBox* zkDlgRecordingConfig::MakeList(const char* objectName) {
  auto* list = new QComboBox;
  list->setObjectName(QString::fromLatin1(objectName));
  list->setEditable(false);
  return list;
}

void zkDlgRecordingConfig::Connect() {
  for (const NumericEditUi& ui : kNumericEditUi) {
    connect(EditOf(ui.input), &QLineEdit::textChanged, this,
            [this, input = ui.input] { OnNumericTextChanged(input); });
  }
  for (QComboBox* list : {resolutionList_, encodingList_, recordingModeList_, saveImageList_,
                          metaDataList_, motionList_, gridSizeList_}) {
    connect(list, &QComboBox::currentIndexChanged, this, [this, list] { OnListChanged(list); });
  }
  connect(autoBitRateCheck_, &QCheckBox::clicked, this,
          &zkDlgRecordingConfig::OnAutoBitRateClicked);
  connect(notesButton_, &zkImageButton::clicked, this,
          [this] { desktop_.Inform(this, kNotesTitle, kNotesText); });
  connect(measureButton_, &QPushButton::clicked, this, &zkDlgRecordingConfig::OnMeasure);
  connect(cameraButton_, &QPushButton::clicked, this, &zkDlgRecordingConfig::OnMeasureCamera);
  connect(okButton_, &QPushButton::clicked, this, &zkDlgRecordingConfig::OnOk);
  connect(cancelButton_, &QPushButton::clicked, this, &zkDlgRecordingConfig::reject);
}

void zkDlgRecordingConfig::Initialise() {
  if (mode_ == Mode::Edit) {
    nameEdit_->setEnabled(false);
    okButton_->setText(QStringLiteral("Save"));
  }

  nameEdit_->setText(QString::fromStdString(working_.ConfigName));
  for (const NumericInputLimit& row : kNumericInputLimits) ValueOf(row.input) = working_.*row.field;
  heldOpen_.Open(working_);
  autoBitRateCheck_->setChecked(working_.AutoCalBitRate);
  SelectByPrefix(resolutionList_, working_.VidResolution);
  SelectByPrefix(encodingList_, working_.VidEncoding);
  SelectByPrefix(recordingModeList_, working_.RecordingMode);
  SelectByPrefix(saveImageList_, working_.SaveAlarmImageEnabled);
  SelectByPrefix(metaDataList_, working_.MetaDataRecordingEnabled);
  SelectByPrefix(motionList_, working_.MotionRecordEnabled);
  SelectByPrefix(gridSizeList_, working_.MotionRecordGridSize);

  notesButton_->LoadPngResource();
  WriteNumericValues();

  ApplyRecordingModeRule();
  ApplyAlarmImageRule();
  ApplyMetaDataRule();

  ReadNumericValues();
  EnableNumber(NumericInput::VideoBitRate, !AutoBitRate());
  // With automatic calculation on, the stored bit-rate gives way to the current reference
  // (unless it lies outside its range: see RunEstimate).
  if (AutoBitRate()) RunEstimate();
  WriteNumericValues();
  ShowResult();
  opening_ = false;
}

void zkDlgRecordingConfig::OnNumericTextChanged(NumericInput input) {
  QLineEdit* edit = EditOf(input);
  const NumericInputLimit& limit = LimitOf(input);
  const NumericText read = ReadNumericText(edit->text().toStdString(), limit.largest);
  switch (read.kind) {
    case NumericText::Kind::Empty:
      working_.*limit.field = 0;
      break;
    case NumericText::Kind::Accepted:
      working_.*limit.field = read.value;
      ValueOf(input) = read.value;
      break;
    case NumericText::Kind::Refused:
      // A file's value outside the range stays as it is shown; any other refused text gives
      // way to the old value, whose own change notification takes it in again.
      if (edit->text() == NumberText(ValueOf(input))) break;
      edit->setText(NumberText(ValueOf(input)));
      return;
  }
  ShowRangeMark(edit, working_, input);
  if (limit.reestimates && AutoBitRate()) RunEstimate();
  ShowResult();
}

void zkDlgRecordingConfig::OnNumericFocusOut(NumericInput input) {
  QLineEdit* edit = EditOf(input);
  // The sign left of a file's negative count once its digits are gone counts as empty.
  if (edit->text().isEmpty() || edit->text() == QLatin1String("-"))
    edit->setText(QStringLiteral("0"));
  if (LimitOf(input).reestimates && AutoBitRate()) RunEstimate();
  ReadNumericValues();
  working_.*LimitOf(input).field = ValueOf(input);
  if (heldOpen_.Release(input, working_)) ApplyInputRules();
}

void zkDlgRecordingConfig::OnListChanged(QComboBox* list) {
  ReadNumericValues();
  if (list == resolutionList_) {
    working_.VidResolution = ListText(resolutionList_);
    if (AutoBitRate()) RunEstimate();
  } else if (list == encodingList_) {
    working_.VidEncoding = ListText(encodingList_);
    if (AutoBitRate()) RunEstimate();
  } else if (list == recordingModeList_) {
    ApplyRecordingModeRule();
  } else if (list == saveImageList_) {
    ApplyAlarmImageRule();
  } else if (list == metaDataList_ || list == motionList_) {
    ApplyMetaDataRule();
  } else if (list == gridSizeList_) {
    working_.MotionRecordGridSize = ListText(gridSizeList_);
  }
  WriteNumericValues();
  ShowResult();
}

void zkDlgRecordingConfig::OnAutoBitRateClicked() {
  ReadNumericValues();
  // Clearing the box leaves the last bit-rate in place, now editable.
  EnableNumber(NumericInput::VideoBitRate, !AutoBitRate());
  bitRateLimitLabel_->clear();
  if (AutoBitRate()) RunEstimate();
}

void zkDlgRecordingConfig::OnMeasure() {
  const QStringList paths = MeasureRecordingDlg::ChooseRecordings(desktop_, this);
  if (paths.isEmpty()) return;
  MeasureRecordingDlg dialog(paths, ListText(resolutionList_), desktop_, this);
  if (dialog.exec() != QDialog::Accepted) return;
  ApplyMeasured(dialog.Settings(), dialog.Measurement());
}

void zkDlgRecordingConfig::OnMeasureCamera() {
  MeasureCameraDlg dialog(ListText(resolutionList_), this);
  if (dialog.exec() != QDialog::Accepted) return;
  ApplyMeasured(dialog.Settings(), dialog.Measurement());
}

void zkDlgRecordingConfig::ApplyMeasured(const MeasuredSettings& settings,
                                         const BitRateMeasurement& measurement) {
  // Off first, so that none of the changes below runs the estimate over the measured bit-rate.
  autoBitRateCheck_->setChecked(false);
  OnAutoBitRateClicked();
  if (settings.resolution) SelectAsChanged(resolutionList_, *settings.resolution);
  SelectAsChanged(encodingList_, settings.encoding);
  // Each text goes through the edit's own change rule, as typing it would.
  if (settings.frameRate)
    EditOf(NumericInput::FrameRate)->setText(QString::number(*settings.frameRate));
  EditOf(NumericInput::VideoBitRate)->setText(QString::number(settings.bitRateKbps));
  ReadNumericValues();
  // OK keeps it only while the bit-rate is still the measured one.
  working_.Measurement = measurement;
}

void zkDlgRecordingConfig::SelectAsChanged(QComboBox* list, const std::string& text) {
  {
    const QSignalBlocker blocker(list);
    list->setCurrentIndex(list->findText(QString::fromStdString(text), Qt::MatchExactly));
  }
  OnListChanged(list);
}

void zkDlgRecordingConfig::OnOk() {
  ReadNumericValues();
  working_.ConfigName = nameEdit_->text().toStdString();
  // White space around a new name is no part of it; a name from a file stays as it is.
  if (mode_ == Mode::Add) working_.ConfigName = std::string(TrimmedConfigName(working_.ConfigName));
  for (const NumericInputLimit& row : kNumericInputLimits) working_.*row.field = ValueOf(row.input);
  working_.VidResolution = ListText(resolutionList_);
  working_.VidEncoding = ListText(encodingList_);
  working_.AutoCalBitRate = AutoBitRate();
  working_.RecordingMode = ListText(recordingModeList_);
  working_.SaveAlarmImageEnabled = ListText(saveImageList_);
  working_.MetaDataRecordingEnabled = ListText(metaDataList_);
  working_.MotionRecordEnabled = ListText(motionList_);
  working_.MotionRecordGridSize = ListText(gridSizeList_);
  if (!MeasurementStillHolds(working_.Measurement.AppliedKbps(), working_.AutoCalBitRate,
                             working_.VideoBitRate))
    working_.Measurement = {};

  // A value outside its range came from a file: the user puts one in range, never the editor.
  if (const QString refusal = OutOfRangeRefusal(working_); !refusal.isEmpty()) {
    desktop_.Inform(this, kValidationErrorTitle, refusal);
    FocusFirstRangeMark(*this);
    return;
  }

  if (mode_ == Mode::Add && isNameAvailable_ && !isNameAvailable_(working_.ConfigName)) {
    desktop_.Inform(this, kValidationErrorTitle, kDuplicateNameText);
    return;
  }
  if (callerRecord_ != nullptr) working_.CopyTo(*callerRecord_);
  accept();
}

void zkDlgRecordingConfig::reject() {
  if (mode_ == Mode::Edit && FormSnapshot(*this) == opened_) {
    QDialog::reject();
    return;
  }
  const QString& question = mode_ == Mode::Edit ? kCancelEditText : kCancelAddText;
  // Yes gives up what was typed: Enter (and Escape) keep it.
  if (desktop_.Ask(this, kConfirmationTitle, question, Desktop::DefaultAnswer::No, {}))
    QDialog::reject();
}

bool zkDlgRecordingConfig::eventFilter(QObject* watched, QEvent* event) {
  if (IsLeavingFocus(event)) {
    for (const NumericEditUi& ui : kNumericEditUi) {
      if (watched == EditOf(ui.input)) OnNumericFocusOut(ui.input);
    }
  }
  return QDialog::eventFilter(watched, event);
}

void zkDlgRecordingConfig::RunEstimate() {
  // Opening changes nothing of a bit-rate outside its range: the editor shows what the list does.
  if (opening_ && heldOpen_.HeldOpen(NumericInput::VideoBitRate)) return;
  const BitRateEstimate estimate =
      EstimateReferenceBitRate(working_.VidResolution, working_.FrameRate, working_.VidEncoding);
  working_.VideoBitRate = static_cast<uint32_t>(estimate.BitRate);
  EditOf(NumericInput::VideoBitRate)->setText(QString::number(estimate.BitRate));
  bitRateLimitLabel_->setText(ToQString(BitRateLimitText(estimate.Status)));
  if (heldOpen_.Release(NumericInput::VideoBitRate, working_))
    EnableNumber(NumericInput::VideoBitRate, !AutoBitRate());
}

void zkDlgRecordingConfig::ApplyRecordingModeRule() {
  working_.RecordingMode = ListText(recordingModeList_);
  const std::optional<ModeInputsEnabled> enabled = ModeInputsFor(working_.RecordingMode);
  if (!enabled) return;
  EnableNumber(NumericInput::HoursPerDay, enabled->hoursPerDay);
  EnableNumber(NumericInput::PreAlarmDuration, enabled->preAlarm);
  EnableNumber(NumericInput::PostAlarmDuration, enabled->postAlarm);
}

void zkDlgRecordingConfig::ApplyAlarmImageRule() {
  working_.SaveAlarmImageEnabled = ListText(saveImageList_);
  EnableNumber(NumericInput::SaveImageForPercentAlarms, IsSwitchOn(working_.SaveAlarmImageEnabled));
}

void zkDlgRecordingConfig::ApplyMetaDataRule() {
  working_.MetaDataRecordingEnabled = ListText(metaDataList_);
  // With metadata off the motion switch is left as it is; OK takes it.
  if (IsSwitchOn(working_.MetaDataRecordingEnabled))
    working_.MotionRecordEnabled = ListText(motionList_);
  const MetaDataInputsEnabled enabled =
      MetaDataInputsFor(working_.MetaDataRecordingEnabled, working_.MotionRecordEnabled);
  for (NumericInput input : {NumericInput::MetaDataRecordFrameRate,
                             NumericInput::ObjExistancePercent, NumericInput::AvgNumOfObjects}) {
    EnableNumber(input, enabled.objects);
  }
  motionList_->setEnabled(enabled.motionSwitch);
  EnableNumber(NumericInput::MotionRecordFrameRate, enabled.motion);
  gridSizeList_->setEnabled(enabled.motion);
}

void zkDlgRecordingConfig::ReadNumericValues() {
  // Only digits can be typed or pasted, so every text reads; an empty edit counts as 0.
  for (const NumericEditUi& ui : kNumericEditUi) {
    ValueOf(ui.input) =
        static_cast<uint32_t>(ReadLeadingInt32(EditOf(ui.input)->text().toStdString()));
  }
}

void zkDlgRecordingConfig::WriteNumericValues() {
  for (const NumericEditUi& ui : kNumericEditUi) {
    const QString text = NumberText(ValueOf(ui.input));
    if (EditOf(ui.input)->text() != text) EditOf(ui.input)->setText(text);
  }
}

void zkDlgRecordingConfig::ShowResult() {
  std::string text;
  working_.FormatStoragePerDay(text);
  resultLabel_->setText(QString::fromStdString(text));
}

void zkDlgRecordingConfig::EnableNumber(NumericInput input, bool enabled) {
  EditOf(input)->setEnabled(enabled || heldOpen_.HeldOpen(input));
}

void zkDlgRecordingConfig::ApplyInputRules() {
  ApplyRecordingModeRule();
  ApplyAlarmImageRule();
  ApplyMetaDataRule();
  EnableNumber(NumericInput::VideoBitRate, !AutoBitRate());
}

bool zkDlgRecordingConfig::AutoBitRate() const { return autoBitRateCheck_->isChecked(); }
