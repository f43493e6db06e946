// The editor's widgets, built once, and their wiring to the dialog's handlers.
#include "ui/dlg_recording_config.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "calc/vocabularies.h"
#include "planner/retention_view.h"
#include "planner/texts.h"
#include "ui/desktop.h"
#include "ui/editor_form.h"
#include "ui/editor_numeric_fields.h"
#include "ui/image_button.h"
#include "ui/measure_camera_dlg.h"
#include "ui/measure_recording_dlg.h"
#include "ui/number_edit_guard.h"

namespace {

namespace texts = planner::texts;

const QString kCaption = ToQString(texts::kEditorCaption);
const QString kNotesTitle = ToQString(texts::kBitRateNotesTitle);
const QString kNotesText = ToQString(texts::kBitRateNotes);

}  // namespace

// Groups and columns are made without a parent; each gets one when its layout is joined to the
// layout installed on the dialog near the end, and Qt then deletes them with the dialog. Connect
// dereferences the pointers filled in here, so it must run after this.
void zkDlgRecordingConfig::BuildUi() {
  setObjectName(QStringLiteral("recordingConfigDialog"));
  setWindowTitle(kCaption);

  auto* leftColumn = new QVBoxLayout;
  leftColumn->addWidget(BuildCameraGroup());
  leftColumn->addWidget(BuildRecordingModeGroup());
  leftColumn->addWidget(BuildAlarmsGroup());
  // The columns share one height, so the stretch below the last group takes the surplus of the
  // shorter column and keeps its groups at the top.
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
  // The window always has the size the layout asks for and cannot be resized by hand. A widget
  // whose width changes at run time therefore resizes the whole dialog, which is why
  // bitRateLimitLabel_ reserves its width in advance.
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
  // rowCount() is the index of the first free row, and the 1, 3 makes the check box line span all
  // three columns. An empty QGridLayout already counts one row, so row 0 stays unused, the name is
  // in row 1, the encoding in row 5 and this line in row 6.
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
  // The limit label and the two measuring buttons go into the third column, which takes the spare
  // width, so they do not widen the column of the fields.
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
  // The order of this list is the order of the rows on screen; the label and object name of each
  // come from kNumericEditUi by way of the enumerator.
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

  // FormGrid installs its grid on a group box, but this group already has a vertical layout, so
  // the grid is made bare, with the same stretch in the third column, and nested in that layout.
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
  // Empty: the plan's Expected Recording Duration.
  retentionEdit_ = new QLineEdit;
  retentionEdit_->setObjectName(QStringLiteral("retentionEdit"));
  retentionEdit_->setPlaceholderText(QString::fromUtf8(planner::kRetentionPlaceholder.data(),
                                                       static_cast<qsizetype>(planner::kRetentionPlaceholder.size())));
  // This edit does not come from MakeNumericEdit: it has a range of its own, no slot in
  // numericEdits_ and no event filter of the dialog, and the loop over kNumericEditUi in Connect
  // does not reach it.
  NumberEditGuard::Install(retentionEdit_, kRetentionRange);
  AddRow(grid, QString::fromUtf8(planner::kRetentionLabel.data(),
                                 static_cast<qsizetype>(planner::kRetentionLabel.size())),
         retentionEdit_);
  AddRow(grid, QStringLiteral("Storage Space Requirement (per day):"), resultLabel_);
  return group;
}

// Makes the edit of one input and records it under the enumerator's value. The Build methods call
// this once for each of the twelve inputs in kNumericEditUi; Connect goes through that same table,
// so an input added there needs an edit made here first.
QLineEdit* zkDlgRecordingConfig::MakeNumericEdit(NumericInput input) {
  auto* edit = new QLineEdit;
  edit->setObjectName(QString::fromLatin1(UiOf(input).objectName));
  // Digits up to the input's largest value, also when pasted; a refusal names the range.
  NumberEditGuard::Install(edit, EditorInputRange(input));
  edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
  // Qt asks the filter installed last first, so the dialog sees an event of the edit before any
  // filter that Install may have added.
  edit->installEventFilter(this);
  numericEdits_[static_cast<size_t>(input)] = edit;
  return edit;
}

// The list starts empty and the callers fill it before Connect runs; the first item added becomes
// the current one, and at that point no handler hears of it.
QComboBox* zkDlgRecordingConfig::MakeList(const char* objectName) {
  auto* list = new QComboBox;
  list->setObjectName(QString::fromLatin1(objectName));
  list->setEditable(false);
  return list;
}

void zkDlgRecordingConfig::Connect() {
  for (const NumericEditUi& ui : kNumericEditUi) {
    // textChanged fires for typing and for setText alike, so OnNumericTextChanged also runs when
    // code fills a field, unless the edit's signals are blocked. The input is captured by value
    // and tells the shared handler which field changed.
    connect(EditOf(ui.input), &QLineEdit::textChanged, this,
            [this, input = ui.input] { OnNumericTextChanged(input); });
  }
  for (QComboBox* list : {resolutionList_, encodingList_, recordingModeList_, saveImageList_,
                          metaDataList_, motionList_, gridSizeList_}) {
    // currentIndexChanged also fires when code changes the choice; SelectByPrefix and
    // SelectAsWritten block it while they set one. Choosing the item that is already current does
    // not signal.
    connect(list, &QComboBox::currentIndexChanged, this, [this, list] { OnListChanged(list); });
  }
  // clicked, unlike toggled, is not emitted by setChecked, so the handler answers the user and not
  // code that sets the box.
  connect(autoBitRateCheck_, &QCheckBox::clicked, this,
          &zkDlgRecordingConfig::OnAutoBitRateClicked);
  connect(notesButton_, &zkImageButton::clicked, this,
          [this] { desktop_.Inform(this, kNotesTitle, kNotesText); });
  connect(measureButton_, &QPushButton::clicked, this, &zkDlgRecordingConfig::OnMeasure);
  connect(cameraButton_, &QPushButton::clicked, this, &zkDlgRecordingConfig::OnMeasureCamera);
  connect(okButton_, &QPushButton::clicked, this, &zkDlgRecordingConfig::OnOk);
  // reject is the slot QDialog also calls for Escape, so the button and the key end the dialog the
  // same way.
  connect(cancelButton_, &QPushButton::clicked, this, &zkDlgRecordingConfig::reject);
}
