#include "ui/main_window.h"

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTreeView>
#include <QVBoxLayout>

#include "calc/config_list.h"
#include "calc/text_format.h"
#include "calc/text_number.h"
#include "config_file/config_file_commands.h"
#include "report/storage_report.h"
#include "ui/about_dlg.h"
#include "ui/config_list_model.h"
#include "ui/desktop.h"
#include "ui/dlg_recording_config.h"
#include "ui/program_identity.h"

namespace {

QString FromUtf8(const std::string& text) { return QString::fromStdString(text); }
QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
std::string ToUtf8(const QString& text) { return text.toStdString(); }

const QString kValidation = QStringLiteral("Validation");
const QString kValidationError = QStringLiteral("Validation Error");
const QString kError = QStringLiteral("Error");
const QString kConfirmation = QStringLiteral("Confirmation");

std::tm LocalTimeNow() {
  const QDateTime now = QDateTime::currentDateTime();
  std::tm time{};
  time.tm_year = now.date().year() - 1900;
  time.tm_mon = now.date().month() - 1;
  time.tm_mday = now.date().day();
  time.tm_hour = now.time().hour();
  time.tm_min = now.time().minute();
  time.tm_sec = now.time().second();
  time.tm_wday = now.date().dayOfWeek() % 7;
  time.tm_yday = now.date().dayOfYear() - 1;
  time.tm_isdst = -1;
  return time;
}

}  // namespace

COstrelStorageSpaceCalculatorDlg::COstrelStorageSpaceCalculatorDlg(Desktop& desktop,
                                                                   QWidget* parent)
    : QDialog(parent), desktop_(desktop), listModel_(std::make_unique<ConfigListModel>(configs_)) {
  BuildUi();
  Connect();
  ShowAllFields();
}

COstrelStorageSpaceCalculatorDlg::~COstrelStorageSpaceCalculatorDlg() = default;

void COstrelStorageSpaceCalculatorDlg::BuildUi() {
  setObjectName(QStringLiteral("mainWindow"));
  setWindowTitle(QStringLiteral("Ostrel Storage Space Calculator"));
  setWindowIcon(ProgramIcon());
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);

  saveButton_ = MakeButton(QStringLiteral("Save Configuration"), "saveButton");
  loadButton_ = MakeButton(QStringLiteral("Load Configuration"), "loadButton");
  printButton_ = MakeButton(QStringLiteral("Print Configuration"), "printButton");
  closeButton_ = MakeButton(QStringLiteral("Close"), "closeButton");
  closeButton_->setDefault(true);

  auto* commands = new QHBoxLayout;
  commands->addStretch(1);
  for (QPushButton* button : {saveButton_, loadButton_, printButton_, closeButton_}) {
    commands->addWidget(button);
  }

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(BuildConfigurationsGroup(), 1);
  layout->addLayout(commands);

  auto* about = new QAction(QStringLiteral("&About..."), this);
  about->setObjectName(QStringLiteral("aboutAction"));
  about->setShortcut(QKeySequence::HelpContents);
  connect(about, &QAction::triggered, this, &COstrelStorageSpaceCalculatorDlg::OnAbout);
  addAction(about);
  setContextMenuPolicy(Qt::ActionsContextMenu);

  resize(1000, 620);
}

QGroupBox* COstrelStorageSpaceCalculatorDlg::BuildConfigurationsGroup() {
  auto* group = new QGroupBox(this);
  addButton_ = MakeButton(QStringLiteral("Add Configuration"), "addButton");
  deleteButton_ = MakeButton(QStringLiteral("Delete Configuration"), "deleteButton");
  editButton_ = MakeButton(QStringLiteral("Edit Configuration"), "editButton");
  auto* listCommands = new QHBoxLayout;
  for (QPushButton* button : {addButton_, deleteButton_, editButton_})
    listCommands->addWidget(button);
  listCommands->addStretch(1);

  configList_ = new QTreeView(group);
  configList_->setObjectName(QStringLiteral("configList"));
  configList_->setModel(listModel_.get());
  configList_->setRootIsDecorated(false);
  configList_->setItemsExpandable(false);
  configList_->setUniformRowHeights(true);
  configList_->setSelectionMode(QAbstractItemView::SingleSelection);
  configList_->setSelectionBehavior(QAbstractItemView::SelectRows);
  configList_->setSortingEnabled(false);
  configList_->header()->setSectionsClickable(false);
  configList_->header()->setStretchLastSection(false);
  for (size_t i = 0; i < kConfigListColumns.size(); ++i) {
    configList_->setColumnWidth(static_cast<int>(i), kConfigListColumns[i].widthPixels);
  }

  auto* perDay = new QHBoxLayout;
  perDay->addWidget(new QLabel(QStringLiteral("Storage Space Requirement (per day):"), group));
  storagePerDayLabel_ = MakeResultLabel("totalStoragePerDayLabel");
  perDay->addWidget(storagePerDayLabel_, 1);

  auto* planning = new QHBoxLayout;
  planning->addWidget(BuildRequiredStorageGroup());
  planning->addWidget(BuildAvailableStorageGroup());

  auto* layout = new QVBoxLayout(group);
  layout->addLayout(listCommands);
  layout->addWidget(configList_, 1);
  layout->addLayout(perDay);
  layout->addLayout(planning);
  return group;
}

QGroupBox* COstrelStorageSpaceCalculatorDlg::BuildRequiredStorageGroup() {
  auto* group = new QGroupBox(QStringLiteral("Calculate Storage Space Requirement"), this);
  durationEdit_ = new QLineEdit(group);
  durationEdit_->setObjectName(QStringLiteral("durationEdit"));
  // Digits, and a decimal point so that a fractional duration from a file stays editable.
  durationEdit_->setValidator(new QRegularExpressionValidator(
      QRegularExpression(QStringLiteral("[0-9]*\\.?[0-9]*")), durationEdit_));
  storageRequiredLabel_ = MakeResultLabel("storageRequiredLabel");

  auto* layout = new QGridLayout(group);
  layout->addWidget(new QLabel(QStringLiteral("Expected Recording Duration:"), group), 0, 0);
  layout->addWidget(durationEdit_, 0, 1);
  layout->addWidget(new QLabel(QStringLiteral("(days)"), group), 0, 2);
  layout->addWidget(new QLabel(QStringLiteral("Storage Space Required:"), group), 1, 0,
                    Qt::AlignTop);
  layout->addWidget(storageRequiredLabel_, 1, 1, 1, 2);
  layout->setColumnStretch(3, 1);
  return group;
}

QGroupBox* COstrelStorageSpaceCalculatorDlg::BuildAvailableStorageGroup() {
  auto* group = new QGroupBox(QStringLiteral("Validate Available Storage Space"), this);
  availableStorageEdit_ = new QLineEdit(group);
  availableStorageEdit_->setObjectName(QStringLiteral("availableStorageEdit"));
  availableStorageEdit_->setValidator(new QRegularExpressionValidator(
      QRegularExpression(QStringLiteral("[0-9]*")), availableStorageEdit_));
  unitList_ = new QComboBox(group);
  unitList_->setObjectName(QStringLiteral("unitList"));
  unitList_->addItems({FromUtf8(kUnitGB), FromUtf8(kUnitTB)});
  unitList_->setCurrentIndex(1);
  maxRecordingDurationLabel_ = MakeResultLabel("maxRecordingDurationLabel");

  auto* layout = new QGridLayout(group);
  layout->addWidget(new QLabel(QStringLiteral("Available Storage Space:"), group), 0, 0);
  layout->addWidget(availableStorageEdit_, 0, 1);
  layout->addWidget(unitList_, 0, 2);
  layout->addWidget(new QLabel(QStringLiteral("Maximum Recording Duration:"), group), 1, 0,
                    Qt::AlignTop);
  layout->addWidget(maxRecordingDurationLabel_, 1, 1, 1, 2);
  layout->setColumnStretch(3, 1);
  return group;
}

QLabel* COstrelStorageSpaceCalculatorDlg::MakeResultLabel(const char* objectName) {
  auto* label = new QLabel(this);
  label->setObjectName(QString::fromLatin1(objectName));
  label->setWordWrap(true);
  label->setMinimumWidth(200);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

QPushButton* COstrelStorageSpaceCalculatorDlg::MakeButton(const QString& text,
                                                          const char* objectName) {
  auto* button = new QPushButton(text, this);
  button->setObjectName(QString::fromLatin1(objectName));
  return button;
}

void COstrelStorageSpaceCalculatorDlg::Connect() {
  connect(addButton_, &QPushButton::clicked, this, &COstrelStorageSpaceCalculatorDlg::OnAdd);
  connect(deleteButton_, &QPushButton::clicked, this, &COstrelStorageSpaceCalculatorDlg::OnDelete);
  connect(editButton_, &QPushButton::clicked, this, &COstrelStorageSpaceCalculatorDlg::OnEdit);
  connect(saveButton_, &QPushButton::clicked, this, &COstrelStorageSpaceCalculatorDlg::OnSave);
  connect(loadButton_, &QPushButton::clicked, this, &COstrelStorageSpaceCalculatorDlg::OnLoad);
  connect(printButton_, &QPushButton::clicked, this, &COstrelStorageSpaceCalculatorDlg::OnPrint);
  connect(closeButton_, &QPushButton::clicked, this, &COstrelStorageSpaceCalculatorDlg::reject);
  connect(configList_, &QTreeView::doubleClicked, this,
          &COstrelStorageSpaceCalculatorDlg::OnListDoubleClicked);
  connect(availableStorageEdit_, &QLineEdit::textChanged, this,
          &COstrelStorageSpaceCalculatorDlg::OnAvailableTextChanged);
  connect(durationEdit_, &QLineEdit::textChanged, this,
          &COstrelStorageSpaceCalculatorDlg::OnDurationTextChanged);
  connect(unitList_, &QComboBox::currentIndexChanged, this,
          &COstrelStorageSpaceCalculatorDlg::OnUnitChanged);
  availableStorageEdit_->installEventFilter(this);
  durationEdit_->installEventFilter(this);
}

bool COstrelStorageSpaceCalculatorDlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut &&
      (watched == availableStorageEdit_ || watched == durationEdit_)) {
    OnPlanningFieldFocusOut(static_cast<QLineEdit*>(watched));
  }
  return QDialog::eventFilter(watched, event);
}

void COstrelStorageSpaceCalculatorDlg::reject() {
  if (desktop_.Ask(this, kConfirmation, QStringLiteral("Do you want to close the application?"))) {
    QDialog::reject();
  }
}

// Commands

void COstrelStorageSpaceCalculatorDlg::OnAdd() {
  uint32_t slot = 0;
  switch (configs_.ReserveSlotForNew(slot)) {
    case ConfigSetOutcome::Done:
      break;
    case ConfigSetOutcome::LimitReached:
      desktop_.Inform(
          this, kValidation,
          QStringLiteral("Maximum number of configs already set. Unable to add new config"));
      desktop_.Inform(this, kError, QStringLiteral("Unable to add config (1). Please try again"));
      return;
    default:
      desktop_.Inform(this, kError, QStringLiteral("Unable to add config (2). Please try again"));
      return;
  }
  zkDlgRecordingConfig editor(
      &configs_.Slot(slot),
      [this](const std::string& name) { return configs_.IsConfigNameAvailable(name); },
      zkDlgRecordingConfig::Mode::Add, desktop_, this);
  if (editor.exec() != QDialog::Accepted) return;
  if (configs_.CommitNewConfig(slot) != ConfigSetOutcome::Done) {
    desktop_.Inform(this, kError, QStringLiteral("Unable to add config (3). Please try again"));
    return;
  }
  Refresh();
}

bool COstrelStorageSpaceCalculatorDlg::EditSlot(uint32_t slot) {
  zkDlgRecordingConfig editor(&configs_.Slot(slot), nullptr, zkDlgRecordingConfig::Mode::Edit,
                              desktop_, this);
  if (editor.exec() != QDialog::Accepted) return false;
  configs_.Slot(slot).InUse = true;
  Refresh();
  return true;
}

void COstrelStorageSpaceCalculatorDlg::OnEdit() {
  const int row = SelectedRow();
  if (row < 0) {
    desktop_.Inform(this, kValidationError, QStringLiteral("Please select configuration to edit"));
    return;
  }
  if (const auto slot = configs_.SlotOfRow(static_cast<uint32_t>(row))) EditSlot(*slot);
}

void COstrelStorageSpaceCalculatorDlg::OnListDoubleClicked(const QModelIndex& index) {
  if (!index.isValid()) return;
  if (const auto slot = configs_.SlotOfRow(static_cast<uint32_t>(index.row()))) EditSlot(*slot);
}

void COstrelStorageSpaceCalculatorDlg::OnDelete() {
  const int row = SelectedRow();
  if (row < 0) {
    desktop_.Inform(this, kValidationError,
                    QStringLiteral("Please select configuration to delete"));
    return;
  }
  if (!desktop_.Ask(this, kConfirmation,
                    QStringLiteral("Do you want to remove the selected configuration?"))) {
    return;
  }
  const QString name =
      listModel_->index(row, static_cast<int>(kConfigListNameColumn)).data().toString();
  if (configs_.RemoveConfigByName(ToUtf8(name)) != ConfigSetOutcome::Done) {
    desktop_.Inform(this, kError,
                    QStringLiteral("Unable to delete the configuration. Please try again"));
    return;
  }
  Refresh();
}

void COstrelStorageSpaceCalculatorDlg::OnSave() {
  if (configs_.UsedCount() == 0) {
    desktop_.Inform(this, ProgramTitle(), FromUtf8(kNoConfigurationsToSaveText));
    return;
  }
  const auto chosen =
      desktop_.ChooseSavePath(this, QStringLiteral("Select path to save configurations file"),
                              QStringLiteral("ConfigData.xml"), QStringLiteral("xml"));
  if (!chosen) return;
  const std::string path = ConfigFileSavePath(ToUtf8(*chosen));
  if (SaveConfiguration(configs_, planning_, ToUtf8(UnitText()), path) != SaveOutcome::Saved) {
    desktop_.Inform(this, ProgramTitle(), QStringLiteral("Error in saving configuration file."));
  }
}

void COstrelStorageSpaceCalculatorDlg::OnLoad() {
  const auto chosen =
      desktop_.ChooseOpenPath(this, QStringLiteral("Please Select Configuration File"),
                              QStringLiteral("Configuration XML Files (*.xml);;All Files (*)"));
  if (!chosen) return;
  switch (LoadConfiguration(ToUtf8(*chosen), configs_, planning_)) {
    case LoadOutcome::Loaded:
      break;
    case LoadOutcome::ReadingError:
      desktop_.Inform(this, ProgramTitle(), FromUtf8(kReadingErrorText));
      return;
    case LoadOutcome::LoadingError:
      desktop_.Inform(this, ProgramTitle(), FromUtf8(kLoadingErrorText));
      return;
  }
  const StorageCapacity loaded = planning_;
  unitList_->setCurrentIndex(unitList_->findText(FromUtf8(loaded.AvailableStorageSpaceUnit)));
  planning_ = loaded;
  ShowAllFields();
  Refresh();
}

void COstrelStorageSpaceCalculatorDlg::OnPrint() {
  if (configs_.UsedCount() == 0) {
    desktop_.Inform(this, ProgramTitle(), FromUtf8(kNoConfigurationsToSaveText));
    return;
  }
  StorageReportContent content;
  content.LocalTime = LocalTimeNow();
  const auto chosen = desktop_.ChooseSavePath(
      this, QStringLiteral("Select path to save configurations PDF file"),
      FromUtf8(ProposedReportFileName(content.LocalTime)), QStringLiteral("pdf"));
  if (!chosen) return;
  const std::string path = WithPdfExtension(ToUtf8(*chosen));

  for (uint32_t slot = 0; slot < configs_.UsedCount(); ++slot) {
    if (configs_.Slot(slot).InUse) content.configs.push_back(&configs_.Slot(slot));
  }
  content.ExpectedRecordDurationDays = planning_.ExpectedRecordDurationDays;
  content.AvailableStorageSpace = planning_.AvailableStorageSpace;
  content.UnitText = ToUtf8(UnitText());
  content.StoragePerDayText = planning_.StoragePerDayText;
  content.StorageRequiredText = planning_.StorageRequiredText;
  content.MaxRecordingDurationText = planning_.MaxRecordingDurationText;
  content.VersionText = ToUtf8(ProgramVersionText());

  const StorageReportResult result = WriteStorageReport(content, path);
  if (!result.written) {
    desktop_.Inform(this, ProgramTitle(), FromUtf8(result.errorText));
    return;
  }
  const QString written = QString::fromStdString(path);
  if (!desktop_.OpenDocument(written)) {
    // The report is written; say where, since nothing opens it.
    desktop_.Inform(
        this, ProgramTitle(),
        QStringLiteral("The report was saved to %1, but no application to open it was found.")
            .arg(QDir::toNativeSeparators(written)));
  }
}

void COstrelStorageSpaceCalculatorDlg::OnAbout() {
  CAboutDlg about(ProgramVersionText(), this);
  about.exec();
}

// Planning fields

void COstrelStorageSpaceCalculatorDlg::OnAvailableTextChanged() {
  planning_.AvailableStorageSpace =
      ReadAvailableStorageSpace(ToUtf8(availableStorageEdit_->text()));
  RecalculateAndShowPlanning();
}

void COstrelStorageSpaceCalculatorDlg::OnDurationTextChanged() {
  planning_.ExpectedRecordDurationDays =
      ReadExpectedRecordDurationDays(ToUtf8(durationEdit_->text()));
  RecalculateAndShowPlanning();
}

void COstrelStorageSpaceCalculatorDlg::OnPlanningFieldFocusOut(QLineEdit* field) {
  if (field->text().isEmpty()) field->setText(QStringLiteral("0"));
  ReadAllFields();
  RecalculateAndShowPlanning();
}

void COstrelStorageSpaceCalculatorDlg::OnUnitChanged() { RecalculateAndShowPlanning(); }

void COstrelStorageSpaceCalculatorDlg::RecalculateAndShowPlanning() {
  planning_.AvailableStorageSpaceUnit = ToUtf8(UnitText());
  configs_.RecalculatePlanning(planning_);
  ShowPlanningResults();
}

void COstrelStorageSpaceCalculatorDlg::ShowPlanningResults() {
  maxRecordingDurationLabel_->setText(FromUtf8(planning_.MaxRecordingDurationText));
  storageRequiredLabel_->setText(FromUtf8(planning_.StorageRequiredText));
}

// Field exchange and refresh

bool COstrelStorageSpaceCalculatorDlg::ReadAllFields() {
  const auto available = ParseWholeUnsigned(ToUtf8(availableStorageEdit_->text()));
  if (!available) {
    desktop_.Inform(this, ProgramTitle(), QStringLiteral("Enter a positive integer."));
    availableStorageEdit_->setFocus();
    return false;
  }
  planning_.AvailableStorageSpace = *available;
  const auto duration = ParseWholeDouble(ToUtf8(durationEdit_->text()));
  if (!duration) {
    desktop_.Inform(this, ProgramTitle(), QStringLiteral("Enter a number."));
    durationEdit_->setFocus();
    return false;
  }
  planning_.ExpectedRecordDurationDays = *duration;
  return true;
}

void COstrelStorageSpaceCalculatorDlg::ShowAllFields() {
  // Setting a field's text re-reads it; the model keeps its values through the round trip.
  const StorageCapacity shown = planning_;
  availableStorageEdit_->setText(QString::number(shown.AvailableStorageSpace));
  durationEdit_->setText(FromUtf8(FormatGeneral(shown.ExpectedRecordDurationDays, 15)));
  planning_ = shown;
  storagePerDayLabel_->setText(FromUtf8(planning_.StoragePerDayText));
  ShowPlanningResults();
}

void COstrelStorageSpaceCalculatorDlg::Refresh() {
  ReadAllFields();
  FillList();
  planning_.AvailableStorageSpaceUnit = ToUtf8(UnitText());
  configs_.RecalculateTotals(planning_);
  ShowPlanningResults();
  ShowAllFields();
}

void COstrelStorageSpaceCalculatorDlg::FillList() {
  listModel_->Reload();
  if (listModel_->rowCount() > 0) configList_->setCurrentIndex(listModel_->index(0, 0));
}

int COstrelStorageSpaceCalculatorDlg::SelectedRow() const {
  const QModelIndexList selected = configList_->selectionModel()->selectedRows();
  return selected.isEmpty() ? -1 : selected.first().row();
}

QString COstrelStorageSpaceCalculatorDlg::UnitText() const {
  return unitList_->currentIndex() >= 0 ? unitList_->currentText() : unitList_->itemText(0);
}
