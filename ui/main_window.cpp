#include "ui/main_window.h"

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QSplitter>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <tuple>
#include <utility>

#include "calc/config_list.h"
#include "calc/input_tips.h"
#include "calc/text_format.h"
#include "calc/text_number.h"
#include "config_file/config_file_commands.h"
#include "report/report_content.h"
#include "report/report_font.h"
#include "report/storage_report.h"
#include "ui/about_dlg.h"
#include "ui/config_list_export_command.h"
#include "ui/config_list_model.h"
#include "ui/copy_key_filter.h"
#include "ui/desktop.h"
#include "ui/dlg_recording_config.h"
#include "ui/number_edit_guard.h"
#include "ui/paper_size_list.h"
#include "ui/program_identity.h"
#include "ui/project_details_command.h"
#include "ui/project_details_dlg.h"
#include "ui/site_planning_panel.h"
#include "ui/storage_chart.h"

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
const QString kProductName = QStringLiteral("Ostrel Storage Space Calculator");

// "Save Configuration (Ctrl+S)": a tooltip that names the keys of a command.
QString WithKeys(const QString& text, const QList<QKeySequence>& keys) {
  QStringList names;
  for (const QKeySequence& key : keys) names << key.toString(QKeySequence::NativeText);
  return QStringLiteral("%1 (%2)").arg(text, names.join(QStringLiteral(", ")));
}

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
  BuildActions();
  SetTabOrder();
  Connect();
  ShowAllFields();
  shownInputs_ = CurrentInputs();
  UpdateTitle();
}

COstrelStorageSpaceCalculatorDlg::~COstrelStorageSpaceCalculatorDlg() = default;

void COstrelStorageSpaceCalculatorDlg::BuildUi() {
  setObjectName(QStringLiteral("mainWindow"));
  setWindowIcon(ProgramIcon());
  setAcceptDrops(true);
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);

  saveButton_ = MakeButton(QStringLiteral("Save Configuration"), "saveButton");
  loadButton_ = MakeButton(QStringLiteral("Load Configuration"), "loadButton");
  printButton_ = MakeButton(QStringLiteral("Print Configuration"), "printButton");
  closeButton_ = MakeButton(QStringLiteral("Close"), "closeButton");
  closeButton_->setDefault(true);
  exportCsvButton_ = MakeButton(QStringLiteral("Export CSV"), "exportCsvButton");
  exportCsvButton_->setToolTip(QStringLiteral("Write the list as a CSV file for spreadsheets."));
  // A button rather than a context-menu command: the details are part of the plan and its
  // report, so they belong with the commands that save and print them.
  projectButton_ = MakeButton(QStringLiteral("Project Details..."), "projectButton");
  projectButton_->setToolTip(QStringLiteral(
      "Project, customer and author of the plan, printed under the report's title."));
  paperList_ = new PaperSizeList(this);

  auto* commands = new QHBoxLayout;
  commands->addStretch(1);
  commands->addWidget(exportCsvButton_);
  commands->addWidget(projectButton_);
  for (QPushButton* button : {saveButton_, loadButton_}) commands->addWidget(button);
  commands->addWidget(paperList_);
  for (QPushButton* button : {printButton_, closeButton_}) commands->addWidget(button);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(BuildConfigurationsGroup(), 1);
  layout->addLayout(commands);

  resize(1200, 820);
}

QAction* COstrelStorageSpaceCalculatorDlg::MakeAction(const QString& text, const char* objectName,
                                                      const QList<QKeySequence>& shortcuts) {
  auto* action = new QAction(text, this);
  action->setObjectName(QString::fromLatin1(objectName));
  action->setShortcuts(shortcuts);
  return action;
}

// The commands with their keys, in the window's context menu; Enter and F2 on a list row are
// handled by the list, since Enter elsewhere means Close.
void COstrelStorageSpaceCalculatorDlg::BuildActions() {
  QAction* undo = undoStack_.createUndoAction(this, QStringLiteral("&Undo"));
  undo->setObjectName(QStringLiteral("undoAction"));
  undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  QAction* redo = undoStack_.createRedoAction(this, QStringLiteral("&Redo"));
  redo->setObjectName(QStringLiteral("redoAction"));
  redo->setShortcuts(
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
  addAction_ = MakeAction(QStringLiteral("&Add Configuration"), "addAction",
                          {QKeySequence(Qt::Key_Insert), QKeySequence(Qt::CTRL | Qt::Key_N)});
  editAction_ = MakeAction(QStringLiteral("&Edit Configuration"), "editAction");
  duplicateAction_ = MakeAction(QStringLiteral("D&uplicate Configuration"), "duplicateAction");
  deleteAction_ =
      MakeAction(QStringLiteral("&Delete Configuration"), "deleteAction", {QKeySequence::Delete});
  saveAction_ = MakeAction(QStringLiteral("&Save Configuration"), "saveAction",
                           {QKeySequence(Qt::CTRL | Qt::Key_S)});
  loadAction_ = MakeAction(QStringLiteral("&Load Configuration"), "loadAction",
                           {QKeySequence(Qt::CTRL | Qt::Key_O)});
  printAction_ = MakeAction(QStringLiteral("&Print Configuration"), "printAction",
                            {QKeySequence(Qt::CTRL | Qt::Key_P)});
  recentFilesMenu_ = new QMenu(QStringLiteral("Recent &Files"), this);
  recentFilesMenu_->setObjectName(QStringLiteral("recentFilesMenu"));
  QAction* about = MakeAction(QStringLiteral("&About..."), "aboutAction",
                              {QKeySequence(QKeySequence::HelpContents)});
  connect(about, &QAction::triggered, this, &COstrelStorageSpaceCalculatorDlg::OnAbout);

  const auto separator = [this] {
    auto* line = new QAction(this);
    line->setSeparator(true);
    return line;
  };
  addActions({undo, redo, separator(), addAction_, editAction_, duplicateAction_, deleteAction_,
              separator(), saveAction_, loadAction_, recentFilesMenu_->menuAction(), printAction_,
              separator(), about});
  setContextMenuPolicy(Qt::ActionsContextMenu);

  addButton_->setToolTip(WithKeys(QStringLiteral("Add a configuration"), addAction_->shortcuts()));
  deleteButton_->setToolTip(
      WithKeys(QStringLiteral("Delete the selected configuration"), deleteAction_->shortcuts()));
  editButton_->setToolTip(QStringLiteral("Edit the selected configuration (%1 or %2 in the list)")
                              .arg(QKeySequence(Qt::Key_Return).toString(QKeySequence::NativeText),
                                   QKeySequence(Qt::Key_F2).toString(QKeySequence::NativeText)));
  saveButton_->setToolTip(
      WithKeys(QStringLiteral("Save the configurations to a file"), saveAction_->shortcuts()));
  loadButton_->setToolTip(
      WithKeys(QStringLiteral("Load configurations from a file"), loadAction_->shortcuts()));
  printButton_->setToolTip(WithKeys(QStringLiteral("Print the configurations as a PDF report"),
                                    printAction_->shortcuts()));
  closeButton_->setToolTip(
      WithKeys(QStringLiteral("Close the calculator"), {QKeySequence(Qt::Key_Escape)}));
}

void COstrelStorageSpaceCalculatorDlg::SetTabOrder() {
  const QWidget* order[] = {closeButton_, configList_,           addButton_,  deleteButton_,
                            editButton_,  availableStorageEdit_, unitList_,   durationEdit_,
                            saveButton_,  loadButton_,           printButton_};
  for (size_t i = 1; i < std::size(order); ++i) {
    setTabOrder(const_cast<QWidget*>(order[i - 1]), const_cast<QWidget*>(order[i]));
  }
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
  configList_->header()->setSectionsMovable(false);
  configList_->header()->setStretchLastSection(false);
  configList_->setContextMenuPolicy(Qt::CustomContextMenu);
  for (size_t i = 0; i < kConfigListColumns.size(); ++i) {
    configList_->setColumnWidth(static_cast<int>(i), kConfigListColumns[i].widthPixels);
  }

  auto* perDay = new QHBoxLayout;
  perDay->addWidget(new QLabel(QStringLiteral("Storage Space Requirement (per day):"), group));
  storagePerDayLabel_ = MakeResultLabel("totalStoragePerDayLabel");
  perDay->addWidget(storagePerDayLabel_, 1);

  // Top-aligned: the taller site group must not stretch the two planning groups.
  auto* planning = new QHBoxLayout;
  planning->addWidget(BuildRequiredStorageGroup(), 0, Qt::AlignTop);
  planning->addWidget(BuildAvailableStorageGroup(), 0, Qt::AlignTop);
  sitePanel_ = new SitePlanningPanel(configs_, planning_, site_, this);
  planning->addWidget(sitePanel_, 1);

  auto* layout = new QVBoxLayout(group);
  layout->addLayout(listCommands);
  layout->addWidget(BuildListAndChart(), 1);
  layout->addLayout(perDay);
  layout->addLayout(planning);
  return group;
}

// The chart scrolls below the list; the splitter never collapses the list.
QWidget* COstrelStorageSpaceCalculatorDlg::BuildListAndChart() {
  storageChart_ = new StorageChart;
  auto* chartArea = new QScrollArea;
  chartArea->setObjectName(QStringLiteral("storageChartArea"));
  chartArea->setWidget(storageChart_);
  chartArea->setWidgetResizable(true);
  chartArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

  new CopyKeyFilter(configList_, [this] { CopySelectedRows(); });  // owned by the list

  auto* splitter = new QSplitter(Qt::Vertical, this);
  splitter->setObjectName(QStringLiteral("listChartSplitter"));
  splitter->addWidget(configList_);
  splitter->addWidget(chartArea);
  splitter->setCollapsible(0, false);
  splitter->setStretchFactor(0, 3);
  splitter->setStretchFactor(1, 2);
  splitter->setSizes({300, 200});
  return splitter;
}

QGroupBox* COstrelStorageSpaceCalculatorDlg::BuildRequiredStorageGroup() {
  auto* group = new QGroupBox(QStringLiteral("Calculate Storage Space Requirement"), this);
  durationEdit_ = new QLineEdit(group);
  durationEdit_->setObjectName(QStringLiteral("durationEdit"));
  // Digits, and a decimal point so that a fractional duration from a file stays editable.
  NumberEditGuard::Install(durationEdit_, kExpectedRecordDurationRange);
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
  NumberEditGuard::Install(
      availableStorageEdit_, [this] { return AvailableStorageSpaceRange(ToUtf8(UnitText())); },
      [this](const QString& whole, const QString& fraction) {
        return FromUtf8(StorageFractionTip(ToUtf8(whole), ToUtf8(fraction), ToUtf8(UnitText())));
      });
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
  using Self = COstrelStorageSpaceCalculatorDlg;
  for (auto [button, action, run] : {std::tuple{addButton_, addAction_, &Self::OnAdd},
                                     std::tuple{deleteButton_, deleteAction_, &Self::OnDelete},
                                     std::tuple{editButton_, editAction_, &Self::OnEdit},
                                     std::tuple{loadButton_, loadAction_, &Self::OnLoad},
                                     std::tuple{printButton_, printAction_, &Self::OnPrint}}) {
    connect(button, &QPushButton::clicked, this, run);
    connect(action, &QAction::triggered, this, run);
  }
  connect(saveButton_, &QPushButton::clicked, this, &Self::OnSave);
  connect(saveAction_, &QAction::triggered, this, &Self::OnSave);
  connect(duplicateAction_, &QAction::triggered, this, &Self::OnDuplicate);
  connect(closeButton_, &QPushButton::clicked, this, &Self::reject);
  connect(projectButton_, &QPushButton::clicked, this, &Self::OnProjectDetails);
  connect(recentFilesMenu_, &QMenu::aboutToShow, this, &Self::FillRecentFilesMenu);
  connect(&undoStack_, &QUndoStack::cleanChanged, this,
          [this](bool clean) { setWindowModified(!clean); });
  connect(configList_, &QTreeView::doubleClicked, this, &Self::OnListDoubleClicked);
  connect(configList_, &QTreeView::customContextMenuRequested, this, &Self::OnListContextMenu);
  configList_->installEventFilter(this);
  configList_->viewport()->installEventFilter(this);
  connect(exportCsvButton_, &QPushButton::clicked, this,
          [this] { ExportConfigListCsv(this, desktop_, configs_, filePath_); });
  connect(availableStorageEdit_, &QLineEdit::textChanged, this,
          &COstrelStorageSpaceCalculatorDlg::OnAvailableTextChanged);
  connect(durationEdit_, &QLineEdit::textChanged, this,
          &COstrelStorageSpaceCalculatorDlg::OnDurationTextChanged);
  connect(unitList_, &QComboBox::currentIndexChanged, this,
          &COstrelStorageSpaceCalculatorDlg::OnUnitChanged);
  availableStorageEdit_->installEventFilter(this);
  durationEdit_->installEventFilter(this);
  connect(sitePanel_, &SitePlanningPanel::InputsEdited, this,
          [this](const SitePlanning& before, const SitePlanning& after) {
            undoStack_.push(new SitePlanningCommand(*this, before, after));
          });
}

bool COstrelStorageSpaceCalculatorDlg::eventFilter(QObject* watched, QEvent* event) {
  if (IsLeavingFocus(event) && (watched == availableStorageEdit_ || watched == durationEdit_)) {
    OnPlanningFieldFocusOut(static_cast<QLineEdit*>(watched));
  }
  if (watched == configList_ && event->type() == QEvent::KeyPress &&
      OnListKey(static_cast<const QKeyEvent&>(*event))) {
    return true;
  }
  // Only a left double click edits a row.
  if (watched == configList_->viewport() && event->type() == QEvent::MouseButtonDblClick &&
      static_cast<const QMouseEvent*>(event)->button() != Qt::LeftButton) {
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void COstrelStorageSpaceCalculatorDlg::reject() {
  if (!undoStack_.isClean()) {
    if (SettleUnsavedWork(QStringLiteral("closing"))) QDialog::reject();
    return;
  }
  if (desktop_.Ask(this, kConfirmation, QStringLiteral("Do you want to close the application?"))) {
    QDialog::reject();
  }
}

bool COstrelStorageSpaceCalculatorDlg::SettleUnsavedWork(const QString& beforeWhat) {
  if (undoStack_.isClean()) return true;
  const QString question =
      QStringLiteral("Save changes to %1 before %2?").arg(DocumentName(), beforeWhat);
  switch (desktop_.AskSaveChanges(this, kConfirmation, question)) {
    case Desktop::SaveChoice::Save:
      return OnSave();
    case Desktop::SaveChoice::Discard:
      return true;
    case Desktop::SaveChoice::Cancel:
      break;
  }
  return false;
}

QString COstrelStorageSpaceCalculatorDlg::DocumentName() const {
  return filePath_.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(filePath_).fileName();
}

void COstrelStorageSpaceCalculatorDlg::UpdateTitle() {
  // "[*]" is where Qt shows the modified marker; a "[*]" in a file name is written twice.
  QString name = DocumentName();
  name.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
  setWindowTitle(QStringLiteral("%1[*] - %2").arg(name, kProductName));
}

std::optional<QString> COstrelStorageSpaceCalculatorDlg::DroppedFile(const QMimeData* mime) {
  if (mime == nullptr || !mime->hasUrls() || mime->urls().size() != 1) return std::nullopt;
  const QUrl url = mime->urls().front();
  if (!url.isLocalFile()) return std::nullopt;
  return url.toLocalFile();
}

void COstrelStorageSpaceCalculatorDlg::dragEnterEvent(QDragEnterEvent* event) {
  if (DroppedFile(event->mimeData())) event->acceptProposedAction();
}

void COstrelStorageSpaceCalculatorDlg::dropEvent(QDropEvent* event) {
  const auto path = DroppedFile(event->mimeData());
  if (!path) return;
  event->acceptProposedAction();
  // Questions and messages wait until the drag has ended.
  QMetaObject::invokeMethod(
      this, [this, file = *path] { OpenFile(file); }, Qt::QueuedConnection);
}

// Commands

std::optional<uint32_t> COstrelStorageSpaceCalculatorDlg::ReserveSlot() {
  uint32_t slot = 0;
  switch (configs_.ReserveSlotForNew(slot)) {
    case ConfigSetOutcome::Done:
      return slot;
    case ConfigSetOutcome::LimitReached:
      desktop_.Inform(
          this, kValidation,
          QStringLiteral("Maximum number of configs already set. Unable to add new config"));
      desktop_.Inform(this, kError, QStringLiteral("Unable to add config (1). Please try again"));
      return std::nullopt;
    default:
      desktop_.Inform(this, kError, QStringLiteral("Unable to add config (2). Please try again"));
      return std::nullopt;
  }
}

void COstrelStorageSpaceCalculatorDlg::OnAdd() {
  if (const auto slot = ReserveSlot()) AddThroughEditor(*slot, configs_.Slot(*slot));
}

void COstrelStorageSpaceCalculatorDlg::OnDuplicate() {
  const int row = SelectedRow();
  const auto source = row < 0 ? std::nullopt : configs_.SlotOfRow(static_cast<uint32_t>(row));
  if (!source) {
    desktop_.Inform(this, kValidationError, QStringLiteral("Please select configuration to edit"));
    return;
  }
  ConfigData copy = configs_.Slot(*source);  // before the set may grow
  const auto slot = ReserveSlot();
  if (!slot) return;
  copy.ConfigName = configs_.Slot(*slot).ConfigName;  // the next proposed name
  copy.InUse = false;
  AddThroughEditor(*slot, copy);
}

void COstrelStorageSpaceCalculatorDlg::AddThroughEditor(uint32_t slot, ConfigData record) {
  zkDlgRecordingConfig editor(
      &record, [this](const std::string& name) { return configs_.IsConfigNameAvailable(name); },
      zkDlgRecordingConfig::Mode::Add, desktop_, this);
  if (editor.exec() != QDialog::Accepted) return;
  if (slot > configs_.UsedCount()) {
    desktop_.Inform(this, kError, QStringLiteral("Unable to add config (3). Please try again"));
    return;
  }
  undoStack_.push(new AddConfigCommand(*this, slot, record));
}

void COstrelStorageSpaceCalculatorDlg::EditSlot(uint32_t slot) {
  const ConfigData before = configs_.Slot(slot);
  ConfigData edited = before;
  zkDlgRecordingConfig editor(&edited, nullptr, zkDlgRecordingConfig::Mode::Edit, desktop_, this);
  if (editor.exec() != QDialog::Accepted) return;
  edited.InUse = true;
  if (edited == before) {
    Refresh(slot);
    return;
  }
  undoStack_.push(new EditConfigCommand(*this, slot, before, edited));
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

bool COstrelStorageSpaceCalculatorDlg::OnListKey(const QKeyEvent& key) {
  const bool editKey =
      key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter || key.key() == Qt::Key_F2;
  if (!editKey || key.modifiers() != Qt::NoModifier || SelectedRow() < 0) return false;
  OnEdit();
  return true;
}

void COstrelStorageSpaceCalculatorDlg::OnListContextMenu(const QPoint& position) {
  const QModelIndex index = configList_->indexAt(position);
  const QPoint global = configList_->viewport()->mapToGlobal(position);
  if (!index.isValid()) {
    QMenu::exec(actions(), global, nullptr, this);
    return;
  }
  configList_->setCurrentIndex(index);
  QMenu menu(this);
  menu.addActions({editAction_, duplicateAction_, deleteAction_});
  menu.exec(global);
}

void COstrelStorageSpaceCalculatorDlg::OnDelete() {
  const int row = SelectedRow();
  if (row < 0) {
    desktop_.Inform(this, kValidationError,
                    QStringLiteral("Please select configuration to delete"));
    return;
  }
  const QString name =
      listModel_->index(row, static_cast<int>(kConfigListNameColumn)).data().toString();
  if (!desktop_.AskDefaultNo(this, kConfirmation,
                             QStringLiteral("Do you want to remove the selected configuration?"),
                             name)) {
    return;
  }
  // The first configuration with the row's name goes, as removal by name does.
  const auto slot = configs_.SlotOfName(ToUtf8(name));
  if (!slot) {
    desktop_.Inform(this, kError,
                    QStringLiteral("Unable to delete the configuration. Please try again"));
    return;
  }
  undoStack_.push(new DeleteConfigCommand(*this, *slot));
}

bool COstrelStorageSpaceCalculatorDlg::OnSave() {
  if (configs_.UsedCount() == 0) {
    desktop_.Inform(this, ProgramTitle(), FromUtf8(kNoConfigurationsToSaveText));
    return false;
  }
  const auto chosen =
      desktop_.ChooseSavePath(this, QStringLiteral("Select path to save configurations file"),
                              QStringLiteral("ConfigData.xml"), QStringLiteral("xml"));
  if (!chosen) return false;
  const std::string path = ConfigFileSavePath(ToUtf8(*chosen));
  if (SaveConfiguration(Plan{configs_, CurrentInputs(), site_, project_}, path) !=
      SaveOutcome::Saved) {
    desktop_.Inform(this, ProgramTitle(), QStringLiteral("Error in saving configuration file."));
    return false;
  }
  filePath_ = QString::fromStdString(path);
  undoStack_.setClean();
  UpdateTitle();
  recentFiles_.Add(filePath_);
  return true;
}

void COstrelStorageSpaceCalculatorDlg::OnLoad() {
  if (!SettleUnsavedWork(QStringLiteral("loading another file"))) return;
  const auto chosen =
      desktop_.ChooseOpenPath(this, QStringLiteral("Please Select Configuration File"),
                              QStringLiteral("Configuration XML Files (*.xml);;All Files (*)"));
  if (chosen) LoadFile(*chosen);
}

bool COstrelStorageSpaceCalculatorDlg::OpenFile(const QString& path) {
  return SettleUnsavedWork(QStringLiteral("loading another file")) && LoadFile(path);
}

bool COstrelStorageSpaceCalculatorDlg::LoadFile(const QString& path) {
  // Read beside the shown plan, so that a file that cannot be loaded changes nothing.
  PlanReadResult read =
      LoadConfiguration(ToUtf8(path), Plan{CameraConfigs(), CurrentInputs(), {}, {}});
  switch (read.Outcome()) {
    case LoadOutcome::Loaded:
      break;
    case LoadOutcome::ReadingError:
    case LoadOutcome::LoadingError:
      desktop_.Inform(this, ProgramTitle(), FromUtf8(LoadFailureText(read.Failure())));
      return false;
  }
  PlanFromFile loaded{std::move(read.Value()), path};
  undoStack_.push(new LoadPlanCommand(*this, std::move(loaded)));
  undoStack_.setClean();
  recentFiles_.Add(path);
  if (!read.Problems().empty())
    desktop_.Inform(this, ProgramTitle(), FromUtf8(PlanValueProblemsText(read.Problems())));
  return true;
}

void COstrelStorageSpaceCalculatorDlg::FillRecentFilesMenu() {
  recentFilesMenu_->clear();
  for (const QString& path : recentFiles_.Files()) {
    QAction* open = recentFilesMenu_->addAction(QDir::toNativeSeparators(path));
    connect(open, &QAction::triggered, this, [this, path] { OnRecentFile(path); });
  }
  if (recentFilesMenu_->isEmpty())
    recentFilesMenu_->addAction(QStringLiteral("(none)"))->setEnabled(false);
}

void COstrelStorageSpaceCalculatorDlg::OnRecentFile(const QString& path) {
  if (!QFileInfo::exists(path)) {
    recentFiles_.Remove(path);
    desktop_.Inform(this, ProgramTitle(),
                    QStringLiteral("The file %1 no longer exists. It was removed from the recent "
                                   "files.")
                        .arg(QDir::toNativeSeparators(path)));
    return;
  }
  OpenFile(path);
}

void COstrelStorageSpaceCalculatorDlg::ShowChangedConfigs(std::optional<uint32_t> selectSlot,
                                                          uint32_t fallbackRow) {
  Refresh(selectSlot, fallbackRow);
}

void COstrelStorageSpaceCalculatorDlg::SetPlanningInputs(const PlanningInputs& inputs) {
  showingInputs_ = true;
  planning_.AvailableStorageSpace = inputs.AvailableStorageSpace;
  planning_.ExpectedRecordDurationDays = inputs.ExpectedRecordDurationDays;
  const int unit = unitList_->findText(FromUtf8(inputs.AvailableStorageSpaceUnit));
  if (unit >= 0) unitList_->setCurrentIndex(unit);
  ShowAllFields();
  RecalculateAndShowPlanning();
  shownInputs_ = CurrentInputs();
  showingInputs_ = false;
}

void COstrelStorageSpaceCalculatorDlg::SetSitePlanning(const SitePlanning& inputs) {
  site_ = inputs;
  sitePanel_->ShowInputs();
}

void COstrelStorageSpaceCalculatorDlg::SwapPlan(PlanFromFile& plan) {
  std::swap(configs_, plan.plan.configs);
  std::swap(site_, plan.plan.disks);
  std::swap(project_, plan.plan.project);
  std::swap(filePath_, plan.filePath);
  const PlanningInputs replaced = CurrentInputs();
  SetPlanningInputs(plan.plan.planning);
  plan.plan.planning = replaced;
  sitePanel_->ShowInputs();
  UpdateTitle();
  Refresh();
}

void COstrelStorageSpaceCalculatorDlg::OnPrint() {
  if (configs_.UsedCount() == 0) {
    desktop_.Inform(this, ProgramTitle(), FromUtf8(kNoConfigurationsToSaveText));
    return;
  }
  const std::tm now = LocalTimeNow();
  const auto chosen =
      desktop_.ChooseSavePath(this, QStringLiteral("Select path to save configurations PDF file"),
                              FromUtf8(ProposedReportFileName(now)), QStringLiteral("pdf"));
  if (!chosen) return;
  const std::string path = WithPdfExtension(ToUtf8(*chosen));

  const Plan plan{configs_, CurrentInputs(), site_, project_};
  StorageReportContent content = ReportContentOf(plan, ToUtf8(ProgramVersionText()), now);
  content.Paper = paperList_->Chosen();
  const std::vector<std::string> notShown = ReportTextStyleOf(content).namesNotShown;
  if (!notShown.empty()) {
    desktop_.Inform(this, ProgramTitle(), FromUtf8(NamesNotShownText(notShown)));
  }
  const StorageReportResult result = WriteStorageReport(content, path, ToUtf8(filePath_));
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

void COstrelStorageSpaceCalculatorDlg::OnProjectDetails() {
  CProjectDetailsDlg dialog(project_, this);
  if (dialog.exec() != QDialog::Accepted || dialog.Details() == project_) return;
  undoStack_.push(new ProjectDetailsCommand(project_, dialog.Details()));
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
  NoteInputChange(PlanningInputsCommand::Input::AvailableStorageSpace);
}

void COstrelStorageSpaceCalculatorDlg::OnDurationTextChanged() {
  planning_.ExpectedRecordDurationDays =
      ReadExpectedRecordDurationDays(ToUtf8(durationEdit_->text()));
  RecalculateAndShowPlanning();
  NoteInputChange(PlanningInputsCommand::Input::ExpectedRecordDurationDays);
}

void COstrelStorageSpaceCalculatorDlg::OnPlanningFieldFocusOut(QLineEdit* field) {
  if (field->text().isEmpty()) field->setText(QStringLiteral("0"));
  ReadAllFields();
  RecalculateAndShowPlanning();
  NoteInputChange(field == availableStorageEdit_
                      ? PlanningInputsCommand::Input::AvailableStorageSpace
                      : PlanningInputsCommand::Input::ExpectedRecordDurationDays);
}

void COstrelStorageSpaceCalculatorDlg::OnUnitChanged() {
  RecalculateAndShowPlanning();
  NoteInputChange(PlanningInputsCommand::Input::Unit);
}

void COstrelStorageSpaceCalculatorDlg::NoteInputChange(PlanningInputsCommand::Input input) {
  if (showingInputs_) return;
  const PlanningInputs now = CurrentInputs();
  if (now == shownInputs_) return;
  undoStack_.push(new PlanningInputsCommand(*this, input, shownInputs_, now));
  shownInputs_ = now;
}

PlanningInputs COstrelStorageSpaceCalculatorDlg::CurrentInputs() const {
  return {planning_.AvailableStorageSpace, planning_.ExpectedRecordDurationDays,
          ToUtf8(UnitText())};
}

void COstrelStorageSpaceCalculatorDlg::RecalculateAndShowPlanning() {
  planning_.AvailableStorageSpaceUnit = ToUtf8(UnitText());
  configs_.RecalculatePlanning(planning_);
  ShowPlanningResults();
  sitePanel_->ShowPlanningChanged();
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
  const bool wasShowing = std::exchange(showingInputs_, true);
  availableStorageEdit_->setText(QString::number(shown.AvailableStorageSpace));
  durationEdit_->setText(FromUtf8(FormatGeneral(shown.ExpectedRecordDurationDays, 15)));
  showingInputs_ = wasShowing;
  planning_ = shown;
  storagePerDayLabel_->setText(FromUtf8(planning_.StoragePerDayText));
  ShowPlanningResults();
}

void COstrelStorageSpaceCalculatorDlg::Refresh(std::optional<uint32_t> selectSlot,
                                               uint32_t fallbackRow) {
  ReadAllFields();
  FillList(selectSlot, fallbackRow);
  planning_.AvailableStorageSpaceUnit = ToUtf8(UnitText());
  configs_.RecalculateTotals(planning_);
  ShowPlanningResults();
  ShowAllFields();
  sitePanel_->ShowSetChanged();
  storageChart_->SetBars(StorageChartBars(configs_, StorageChart::kMaxBars));
}

// The row of selectSlot, else the row at fallbackRow or the last one.
void COstrelStorageSpaceCalculatorDlg::FillList(std::optional<uint32_t> selectSlot,
                                                uint32_t fallbackRow) {
  listModel_->Reload();
  const int rows = listModel_->rowCount();
  if (rows == 0) return;
  const auto slotRow = selectSlot ? configs_.RowOfSlot(*selectSlot) : std::nullopt;
  const int row = static_cast<int>(
      std::min<uint32_t>(slotRow.value_or(fallbackRow), static_cast<uint32_t>(rows - 1)));
  configList_->setCurrentIndex(listModel_->index(row, 0));
  configList_->scrollTo(listModel_->index(row, 0));
}

void COstrelStorageSpaceCalculatorDlg::CopySelectedRows() {
  std::vector<uint32_t> rows;
  for (const QModelIndex& index : configList_->selectionModel()->selectedRows()) {
    rows.push_back(static_cast<uint32_t>(index.row()));
  }
  std::sort(rows.begin(), rows.end());
  CopyConfigListRows(configs_, rows);
}

int COstrelStorageSpaceCalculatorDlg::SelectedRow() const {
  const QModelIndexList selected = configList_->selectionModel()->selectedRows();
  return selected.isEmpty() ? -1 : selected.first().row();
}

QString COstrelStorageSpaceCalculatorDlg::UnitText() const {
  return unitList_->currentIndex() >= 0 ? unitList_->currentText() : unitList_->itemText(0);
}
