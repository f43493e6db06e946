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

#include "calc/config_list.h"
#include "calc/config_name.h"
#include "calc/measured_settings.h"
#include "calc/text_number.h"
#include "calc/vocabularies.h"
#include "planner/editor_model.h"
#include "planner/measurement_offer.h"
#include "planner/retention_view.h"
#include "planner/texts.h"
#include "ui/desktop.h"
#include "ui/editor_form.h"
#include "ui/editor_numeric_fields.h"
#include "ui/form_snapshot.h"
#include "ui/image_button.h"
#include "ui/measure_camera_dlg.h"
#include "ui/measure_recording_dlg.h"
#include "ui/number_edit_guard.h"

namespace texts = planner::texts;

// Keeps the addresses of callerRecord and desktop, so both must outlive the dialog. The lists must
// be filled before Connect: the first item added to an empty combo box becomes current and
// signals, which would run OnListChanged while some edits are still null.
zkDlgRecordingConfig::zkDlgRecordingConfig(ConfigData* callerRecord, NameAvailable isNameAvailable,
                                           Mode mode, Desktop& desktop, QWidget* parent)
    : QDialog(parent),
      desktop_(desktop),
      callerRecord_(callerRecord),
      isNameAvailable_(std::move(isNameAvailable)),
      mode_(mode) {
  // Without a caller's record the dialog starts from the defaults of working_ and OnOk writes
  // nothing back; the result is then found through WorkingRecord().
  if (callerRecord_ != nullptr) callerRecord_->CopyTo(working_);
  BuildUi();
  Connect();
  Initialise();
  // Taken last, because Initialise may replace the stored bit-rate by a new estimate. That change
  // alone must not make reject() ask about lost changes.
  opened_ = FormSnapshot(*this);
}

zkDlgRecordingConfig::~zkDlgRecordingConfig() {
  // Focus changes while the widgets go away must not reach a dialog that is half destroyed.
  for (QLineEdit* edit : numericEdits_) edit->removeEventFilter(this);
}

void zkDlgRecordingConfig::Initialise() {
  if (mode_ == Mode::Edit) {
    nameEdit_->setEnabled(false);
    okButton_->setText(QStringLiteral("Save"));
  }

  nameEdit_->setText(QString::fromStdString(working_.ConfigName));
  retentionEdit_->setText(QString::fromStdString(planner::RetentionInputText(working_)));
  for (const NumericInputLimit& row : kNumericInputLimits) ValueOf(row.input) = working_.*row.field;
  heldOpen_.Open(working_);
  autoBitRateCheck_->setChecked(working_.AutoCalBitRate);
  SelectAsWritten(resolutionList_, working_.VidResolution);
  SelectAsWritten(encodingList_, working_.VidEncoding);
  SelectAsWritten(recordingModeList_, working_.RecordingMode);
  SelectAsWritten(saveImageList_, working_.SaveAlarmImageEnabled);
  SelectAsWritten(metaDataList_, working_.MetaDataRecordingEnabled);
  SelectAsWritten(motionList_, working_.MotionRecordEnabled);
  SelectAsWritten(gridSizeList_, working_.MotionRecordGridSize);

  notesButton_->LoadPngResource();
  WriteNumericValues();
  ApplyInputRules();
  // The record as it is, its bit-rate too: the editor shows what the list does, and OK without
  // an edit changes nothing. The estimate runs once an input it depends on changes.
  ReadNumericValues();
  WriteNumericValues();
  // A text that is already the input's (an empty one) changes nothing, so mark each here.
  for (const NumericEditUi& ui : kNumericEditUi)
    ShowRangeMark(EditOf(ui.input), working_, ui.input);
  ShowResult();
  opening_ = false;
}

void zkDlgRecordingConfig::OnNumericTextChanged(NumericInput input) {
  const ConfigData before = working_;
  QLineEdit* edit = EditOf(input);
  const NumericInputLimit& limit = LimitOf(input);
  // A file's text shown as written is no edit: it stays until the user types another.
  if (working_.NumberAsWritten(limit.field) != nullptr && edit->text() == ShownNumber(input)) {
    ShowRangeMark(edit, working_, input);
    return;
  }
  const NumericText read = ReadNumericText(edit->text().toStdString(), limit.largest);
  switch (read.kind) {
    case NumericText::Kind::Empty:
      working_.SetNumber(limit.field, 0);
      break;
    case NumericText::Kind::Accepted:
      working_.SetNumber(limit.field, read.value);
      ValueOf(input) = read.value;
      break;
    case NumericText::Kind::Refused:
      // A file's value outside the range stays as it is shown; any other refused text gives
      // way to the old value, whose own change notification takes it in again.
      if (edit->text() == ShownNumber(input)) break;
      edit->setText(ShownNumber(input));
      return;
  }
  ShowRangeMark(edit, working_, input);
  Reestimate(before);
  ShowResult();
}

void zkDlgRecordingConfig::OnNumericFocusOut(NumericInput input) {
  QLineEdit* edit = EditOf(input);
  // The sign left of a file's negative count once its digits are gone counts as empty.
  if (edit->text().isEmpty() || edit->text() == QLatin1String("-"))
    edit->setText(QStringLiteral("0"));
  ReadNumericValues();
  working_.*LimitOf(input).field = ValueOf(input);
  if (heldOpen_.Release(input, working_)) ApplyInputRules();
}

void zkDlgRecordingConfig::OnListChanged(QComboBox* list) {
  const ConfigData before = working_;
  ReadNumericValues();
  if (list == resolutionList_) {
    working_.VidResolution = ListText(resolutionList_);
  } else if (list == encodingList_) {
    working_.VidEncoding = ListText(encodingList_);
  } else if (list == gridSizeList_) {
    working_.MotionRecordGridSize = ListText(gridSizeList_);
  } else {
    ApplyInputRules();
  }
  Reestimate(before);
  WriteNumericValues();
  ShowResult();
}

void zkDlgRecordingConfig::OnAutoBitRateClicked() {
  ReadNumericValues();
  const ConfigData before = working_;
  working_.AutoCalBitRate = AutoBitRate();
  // Clearing the box leaves the last bit-rate in place, now editable.
  EnableNumber(NumericInput::VideoBitRate, !AutoBitRate());
  bitRateLimitLabel_->clear();
  Reestimate(before);
}

void zkDlgRecordingConfig::OnMeasure() {
  const QStringList paths = MeasureRecordingDlg::ChooseRecordings(desktop_, this);
  if (paths.isEmpty()) return;
  MeasureRecordingDlg dialog(paths, ListText(resolutionList_), desktop_, this);
  if (dialog.exec() != QDialog::Accepted || !dialog.Applied()) return;
  ApplyMeasured(*dialog.Applied());
}

void zkDlgRecordingConfig::OnMeasureCamera() {
  MeasureCameraDlg dialog(ListText(resolutionList_), desktop_,
                          MeasureCameraDlg::LastChoiceOfTheRun(), this);
  if (dialog.exec() != QDialog::Accepted || !dialog.Applied()) return;
  ApplyMeasured(*dialog.Applied());
}

void zkDlgRecordingConfig::ApplyMeasured(const planner::AppliedMeasurement& applied) {
  const ConfigData measured = planner::WithMeasurementApplied(working_, applied);
  // Off first, so that none of the changes below runs the estimate over the measured bit-rate.
  autoBitRateCheck_->setChecked(measured.AutoCalBitRate);
  OnAutoBitRateClicked();
  // A resolution or frame rate the measurement does not give stays as it is shown.
  if (measured.VidResolution != working_.VidResolution)
    SelectAsChanged(resolutionList_, measured.VidResolution);
  SelectAsChanged(encodingList_, measured.VidEncoding);
  // Each text goes through the edit's own change rule, as typing it would.
  if (measured.FrameRate != working_.FrameRate)
    EditOf(NumericInput::FrameRate)->setText(QString::number(measured.FrameRate));
  EditOf(NumericInput::VideoBitRate)->setText(QString::number(measured.VideoBitRate));
  ReadNumericValues();
  // OK keeps it only while the bit-rate is still the measured one.
  working_.Measurement = measured.Measurement;
}

// Selecting the item that is already current would emit no signal, and selecting another would
// emit one. Blocking the signal and calling the handler directly makes the reaction run exactly
// once in both cases.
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
  DropStaleMeasurement(working_);
  // A retention not yet a value ("0") is asked for with its range, never taken as none.
  const std::string retention = retentionEdit_->text().trimmed().toStdString();
  if (const auto refusal = planner::RetentionRefusal(retention)) {
    const planner::Message& message = refusal->messages.front();
    desktop_.Inform(this, ToQString(message.title), ToQString(message.text));
    retentionEdit_->setFocus(Qt::OtherFocusReason);
    return;
  }
  working_.RetentionDays = planner::ReadRetention(retention).days;

  // A value outside its range came from a file: the user puts one in range, never the editor.
  if (const QString refusal = OutOfRangeRefusal(working_); !refusal.isEmpty()) {
    desktop_.Inform(this, ToQString(texts::kValidationError), refusal);
    FocusFirstRangeMark(*this);
    return;
  }

  if (mode_ == Mode::Add && isNameAvailable_ && !isNameAvailable_(working_.ConfigName)) {
    desktop_.Inform(this, ToQString(texts::kValidationError), ToQString(texts::kDuplicateName));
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
  // Yes gives up what was typed: Enter (and Escape) keep it.
  const planner::Question question = texts::CancelEditorQuestion(mode_ == Mode::Add);
  if (desktop_.Ask(this, ToQString(question.title), ToQString(question.text),
                   question.defaultYes ? Desktop::DefaultAnswer::Yes : Desktop::DefaultAnswer::No,
                   {}))
    QDialog::reject();
}

// Finds the input whose edit is losing the focus. The event is passed on in every case, so the
// edit still does its own focus handling.
bool zkDlgRecordingConfig::eventFilter(QObject* watched, QEvent* event) {
  if (IsLeavingFocus(event)) {
    for (const NumericEditUi& ui : kNumericEditUi) {
      if (watched == EditOf(ui.input)) OnNumericFocusOut(ui.input);
    }
  }
  return QDialog::eventFilter(watched, event);
}

void zkDlgRecordingConfig::Reestimate(const ConfigData& before) {
  if (opening_ || !planner::ChangeReestimates(before, working_)) return;
  const planner::EditorView view = planner::ChangedEditor(before, working_);
  working_.VideoBitRate = view.record.VideoBitRate;
  EditOf(NumericInput::VideoBitRate)->setText(NumberText(view.record.VideoBitRate));
  bitRateLimitLabel_->setText(ToQString(view.limitText));
  if (heldOpen_.Release(NumericInput::VideoBitRate, working_))
    EnableNumber(NumericInput::VideoBitRate, !AutoBitRate());
}

// Copies the texts into values_ only; working_ stays as it is, so callers that need the numbers
// there store them separately.
void zkDlgRecordingConfig::ReadNumericValues() {
  // Only digits can be typed or pasted, so every text reads; an empty edit counts as 0.
  for (const NumericEditUi& ui : kNumericEditUi) {
    ValueOf(ui.input) =
        static_cast<uint32_t>(ReadLeadingInt32(EditOf(ui.input)->text().toStdString()));
  }
}

QString zkDlgRecordingConfig::ShownNumber(NumericInput input) const {
  if (const std::string* written = working_.NumberAsWritten(LimitOf(input).field))
    return QString::fromStdString(*written);
  return NumberText(values_[static_cast<size_t>(input)]);
}

void zkDlgRecordingConfig::WriteNumericValues() {
  for (const NumericEditUi& ui : kNumericEditUi) {
    const QString text = ShownNumber(ui.input);
    if (EditOf(ui.input)->text() != text) EditOf(ui.input)->setText(text);
  }
}

void zkDlgRecordingConfig::ShowResult() {
  resultLabel_->setText(QString::fromStdString(StoragePerDayShown(working_)));
}

void zkDlgRecordingConfig::EnableNumber(NumericInput input, bool enabled) {
  EditOf(input)->setEnabled(enabled || heldOpen_.HeldOpen(input));
}

void zkDlgRecordingConfig::ApplyInputRules() {
  working_.RecordingMode = ListText(recordingModeList_);
  working_.SaveAlarmImageEnabled = ListText(saveImageList_);
  working_.MetaDataRecordingEnabled = ListText(metaDataList_);
  // With metadata off the motion switch is left as it is; OK takes it.
  if (IsSwitchOn(working_.MetaDataRecordingEnabled))
    working_.MotionRecordEnabled = ListText(motionList_);
  working_.AutoCalBitRate = AutoBitRate();
  const planner::EditorInputsEnabled on = planner::InputsEnabledFor(working_);
  EnableNumber(NumericInput::HoursPerDay, on.hoursPerDay);
  EnableNumber(NumericInput::PreAlarmDuration, on.preAlarm);
  EnableNumber(NumericInput::PostAlarmDuration, on.postAlarm);
  EnableNumber(NumericInput::SaveImageForPercentAlarms, on.saveImagePercent);
  for (NumericInput input : {NumericInput::MetaDataRecordFrameRate,
                             NumericInput::ObjExistancePercent, NumericInput::AvgNumOfObjects}) {
    EnableNumber(input, on.metaDataObjects);
  }
  motionList_->setEnabled(on.motionSwitch);
  EnableNumber(NumericInput::MotionRecordFrameRate, on.motion);
  gridSizeList_->setEnabled(on.motion);
  EnableNumber(NumericInput::VideoBitRate, on.bitRate);
}

// Asks the check box itself, because working_.AutoCalBitRate is brought up to date only in OnOk.
bool zkDlgRecordingConfig::AutoBitRate() const { return autoBitRateCheck_->isChecked(); }
