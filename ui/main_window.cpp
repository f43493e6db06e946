/*
 * Builds the main window, joins its panels to one PlanDocument and passes the user's commands on.
 * The document holds the plan; panels are given a reference to it, or to its configurations, and a
 * button or menu action calls the document or ConfigCommands. The document's signals then bring
 * the panels, the title and the undo texts up to date. Construction runs in a fixed order, because
 * later steps use the objects made by earlier ones, and on destruction the panels go before the
 * document.
 */
#include "ui/main_window.h"

#include <QAction>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>
#include <tuple>

#include "planner/retention_view.h"
#include "planner/texts.h"
#include "ui/about_dlg.h"
#include "ui/command_row.h"
#include "ui/config_commands.h"
#include "ui/config_list_panel.h"
#include "ui/desktop.h"
#include "ui/paper_size_list.h"
#include "ui/plan_document.h"
#include "ui/planning_panel.h"
#include "ui/program_identity.h"
#include "ui/project_details_dlg.h"
#include "ui/recent_files.h"
#include "ui/recorders_panel.h"
#include "ui/site_planning_panel.h"
#include "ui/undo_key_filter.h"
#include "ui/window_actions.h"

namespace texts = planner::texts;

namespace {

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

COstrelStorageSpaceCalculatorDlg::COstrelStorageSpaceCalculatorDlg(Desktop& desktop,
                                                                   QWidget* parent)
    : QDialog(parent),
      desktop_(desktop),
      document_(std::make_unique<PlanDocument>(desktop, this)) {
  // The order matters: the panels take document_, ConfigCommands takes listPanel_, the tool tips
  // read the shortcuts in actions_, and Connect and ConnectCommands use all of these.
  BuildUi();
  actions_ = std::make_unique<WindowActions>(this);
  configCommands_ = std::make_unique<ConfigCommands>(*document_, *listPanel_, desktop_, this);
  SetToolTips();
  SetTabOrder();
  Connect();
  ConnectCommands();
  // The first display is asked for directly, through the slot that ConfigsChanged calls later; 0
  // is a row number here, not the empty optional.
  ShowChangedConfigs(0);
  UpdateTitle();
}

// Members are destroyed after this body but before QWidget deletes its children, so without the
// loop the panels would outlive document_. Only direct children are listed: deleting one deletes
// what is inside it, and a recursive list would then hold dead pointers.
COstrelStorageSpaceCalculatorDlg::~COstrelStorageSpaceCalculatorDlg() {
  // The parts show the document; they go before it.
  for (QWidget* part : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) delete part;
}

const CameraConfigs& COstrelStorageSpaceCalculatorDlg::Configs() const {
  return document_->Configs();
}
const StorageCapacity& COstrelStorageSpaceCalculatorDlg::Planning() const {
  return document_->Planning();
}
const SitePlanning& COstrelStorageSpaceCalculatorDlg::Site() const { return document_->Site(); }
const ProjectDetails& COstrelStorageSpaceCalculatorDlg::Project() const {
  return document_->Project();
}

void COstrelStorageSpaceCalculatorDlg::BuildUi() {
  setObjectName(QStringLiteral("mainWindow"));
  setWindowIcon(ProgramIcon());
  setAcceptDrops(true);
  // Flags given here replace the dialog's own, so a hint left out, such as the minimise or
  // maximise button, is not requested.
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);

  auto* group = new QGroupBox(this);
  listPanel_ = new ConfigListPanel(document_->Configs(), group);
  planningPanel_ = new PlanningPanel(*document_, desktop_, group);
  sitePanel_ = new SitePlanningPanel(*document_, group);
  recordersPanel_ = new RecordersPanel(*document_, group);
  // The recorders under the planning groups, beside Network and Disks, whose results are the
  // tallest: the list keeps the rest of the height.
  auto* planningColumn = new QVBoxLayout;
  planningColumn->addWidget(planningPanel_);
  planningColumn->addWidget(recordersPanel_);
  planningColumn->addStretch(1);
  auto* planning = new QHBoxLayout;
  planning->addLayout(planningColumn);
  planning->addWidget(sitePanel_, 1);
  auto* groupLayout = new QVBoxLayout(group);
  groupLayout->addWidget(listPanel_, 1);
  groupLayout->addLayout(planning);

  commandRow_ = new CommandRow(this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group, 1);
  layout->addWidget(commandRow_);
  resize(1200, 820);
}

void COstrelStorageSpaceCalculatorDlg::SetToolTips() {
  const WindowActions& a = *actions_;
  listPanel_->AddButton()->setToolTip(
      WithKeys(QStringLiteral("Add a configuration"), a.add->shortcuts()));
  listPanel_->DeleteButton()->setToolTip(
      WithKeys(QStringLiteral("Delete the selected configurations"), a.remove->shortcuts()));
  // Return and F2 are written out here rather than read from an action, so a change of those keys
  // has to be repeated in this text.
  listPanel_->EditButton()->setToolTip(
      QStringLiteral("Edit the selected configuration (%1 in the list; %2 renames it)")
          .arg(QKeySequence(Qt::Key_Return).toString(QKeySequence::NativeText),
               QKeySequence(Qt::Key_F2).toString(QKeySequence::NativeText)));
  commandRow_->SaveButton()->setToolTip(
      WithKeys(QStringLiteral("Save the configurations to their file"), a.save->shortcuts()) +
      QLatin1Char('\n') +
      WithKeys(QStringLiteral("Save them to another file"), a.saveAs->shortcuts()));
  commandRow_->LoadButton()->setToolTip(
      WithKeys(QStringLiteral("Load configurations from a file"), a.load->shortcuts()));
  commandRow_->PrintButton()->setToolTip(WithKeys(
      QStringLiteral("Print the configurations as a PDF report"), a.print->shortcuts()));
  commandRow_->CloseButton()->setToolTip(
      WithKeys(QStringLiteral("Close the calculator"), {QKeySequence(Qt::Key_Escape)}));
}

// As the screen shows them: the list and its buttons, the planning groups left to right, the
// "Network and Disks" group, then the row of commands left to right.
void COstrelStorageSpaceCalculatorDlg::SetTabOrder() {
  QList<QWidget*> order = {listPanel_->List(),         listPanel_->AddButton(),
                           listPanel_->DeleteButton(), listPanel_->EditButton(),
                           planningPanel_->DurationEdit(), planningPanel_->AvailableEdit(),
                           planningPanel_->UnitList()};
  order += sitePanel_->InTabOrder();
  order += recordersPanel_->InTabOrder();
  order += commandRow_->InTabOrder();
  // Each call links one pair, so the chain follows the list: ten entries take nine calls, and a
  // panel's InTabOrder decides only the order within its part.
  for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
  // The chart is for the eye; its figures are all in the list.
  for (auto* area : findChildren<QScrollArea*>()) area->setFocusPolicy(Qt::NoFocus);
}

void COstrelStorageSpaceCalculatorDlg::Connect() {
  PlanDocument& document = *document_;
  connect(&document, &PlanDocument::ConfigsChanged, this,
          &COstrelStorageSpaceCalculatorDlg::ShowChangedConfigs);
  connect(&document, &PlanDocument::PlanningResultsChanged, sitePanel_,
          &SitePlanningPanel::ShowPlanningChanged);
  connect(&document, &PlanDocument::SiteInputsReplaced, sitePanel_,
          &SitePlanningPanel::ShowInputs);
  connect(&document, &PlanDocument::TitleChanged, this,
          &COstrelStorageSpaceCalculatorDlg::UpdateTitle);
  // Every change can move cameras between recorders.
  for (const auto signal : {&PlanDocument::RecordersChanged, &PlanDocument::PlanningResultsChanged,
                            &PlanDocument::SiteResultsChanged, &PlanDocument::SiteInputsReplaced})
    connect(&document, signal, recordersPanel_, &RecordersPanel::ShowPlan);
  // The days-held column belongs to the list but depends on the planning results, so it is
  // refreshed on their signal as well as in ShowChangedConfigs.
  connect(&document, &PlanDocument::PlanningResultsChanged, this, [this] {
    listPanel_->ShowDaysHeld(planner::DaysHeldColumnOf(document_->Value()));
  });
  connect(listPanel_, &ConfigListPanel::EditRowRequested, this,
          [this](uint32_t row) { configCommands_->EditRow(row); });
  connect(listPanel_, &ConfigListPanel::RenameRowRequested, this,
          [this](uint32_t row) { configCommands_->RenameRow(row); });
  connect(listPanel_, &ConfigListPanel::CopyRequested, this,
          [this] { document_->CopyRows(listPanel_->SelectedRows()); });
  // actions() returns the window's actions as they are now; one added later is not in the list
  // passed here.
  listPanel_->SetContextMenus(actions_->RowActions(), actions());
  QList<QWidget*> fields = {planningPanel_->DurationEdit(), planningPanel_->AvailableEdit()};
  // Spin boxes are found by type, so a panel's new one is covered provided the panel has made it
  // by now. The lambdas refer to the document itself, which outlives the fields because of the
  // destructor's order.
  for (QAbstractSpinBox* spin : sitePanel_->findChildren<QAbstractSpinBox*>()) fields << spin;
  for (QAbstractSpinBox* spin : recordersPanel_->findChildren<QAbstractSpinBox*>()) fields << spin;
  for (QWidget* field : fields) {
    new UndoKeyFilter(field, [&document] { document.Undo(); }, [&document] { document.Redo(); });
  }
  // The list is given as a callback that makes a new RecentFiles object for each call, so it is
  // read then and not here.
  actions_->FillRecentFilesOnShow([] { return RecentFiles().Files(); },
                                  [this](const QString& path) { document_->OpenRecentFile(path); });
}

void COstrelStorageSpaceCalculatorDlg::ConnectCommands() {
  const WindowActions& a = *actions_;
  ConfigCommands* list = configCommands_.get();
  PlanDocument* document = document_.get();
  // run is taken by value and copied into both connections, so a button and its action cannot
  // drift apart. The lambdas take no argument, and Qt drops the checked flag that both signals
  // carry.
  const auto both = [this](QPushButton* button, QAction* action, auto run) {
    connect(button, &QPushButton::clicked, this, run);
    connect(action, &QAction::triggered, this, run);
  };
  both(listPanel_->AddButton(), a.add, [list] { list->Add(); });
  both(listPanel_->DeleteButton(), a.remove, [list] { list->Delete(); });
  both(listPanel_->EditButton(), a.edit, [list] { list->Edit(); });
  both(commandRow_->SaveButton(), a.save, [document] { document->Save(); });
  both(commandRow_->LoadButton(), a.load, [document] { document->Load(); });
  // The paper size is read when the command runs, so the latest choice counts.
  both(commandRow_->PrintButton(), a.print,
       [this] { document_->Print(commandRow_->PaperList()->Chosen()); });
  both(commandRow_->ExportCsvButton(), a.exportCsv, [document] { document->ExportCsv(); });
  both(commandRow_->ProjectButton(), a.projectDetails, [this] { EditProjectDetails(); });
  // Through reject(), so the button and the action ask the same questions as Escape.
  both(commandRow_->CloseButton(), a.close, [this] { reject(); });
  connect(a.duplicate, &QAction::triggered, this, [list] { list->Duplicate(); });
  connect(a.rename, &QAction::triggered, this, [list] { list->Rename(); });
  connect(a.copy, &QAction::triggered, this,
          [this] { document_->CopyRows(listPanel_->SelectedRows()); });
  connect(a.undo, &QAction::triggered, this, [document] { document->Undo(); });
  connect(a.redo, &QAction::triggered, this, [document] { document->Redo(); });
  connect(a.newPlan, &QAction::triggered, this, [document] { document->NewPlan(); });
  connect(a.saveAs, &QAction::triggered, this, [document] { document->SaveAs(); });
  connect(a.about, &QAction::triggered, this, &COstrelStorageSpaceCalculatorDlg::ShowAbout);
}

// A refresh: the fields are read (an unreadable one is prompted for), then the list, the
// totals, the results and the site figures are shown again.
void COstrelStorageSpaceCalculatorDlg::ShowChangedConfigs(std::optional<uint32_t> row) {
  // StoragePerDayText on the next line is fetched after this call, so the list gets the total as
  // it stands once the fields are read.
  planningPanel_->ReadAllFields();
  listPanel_->ShowConfigs(row, QString::fromStdString(document_->Planning().StoragePerDayText));
  planningPanel_->ShowAllFields();
  listPanel_->ShowDaysHeld(planner::DaysHeldColumnOf(document_->Value()));
  sitePanel_->ShowSetChanged();
  recordersPanel_->ShowPlan();
}

void COstrelStorageSpaceCalculatorDlg::EditProjectDetails() {
  CProjectDetailsDlg dialog(document_->Project(), this, &desktop_);
  if (dialog.exec() == QDialog::Accepted) document_->ChangeProject(dialog.Details());
}

void COstrelStorageSpaceCalculatorDlg::ShowAbout() {
  CAboutDlg about(ProgramVersionText(), this);
  about.exec();
}

// Overrides the slot behind Escape and the close button. Modified work leads to SettleUnsavedWork
// and unmodified work to the plain question, not to both. Whichever is refused, QDialog::reject is
// not called and the window stays; for a click on the title bar's button QDialog then ignores the
// close event.
void COstrelStorageSpaceCalculatorDlg::reject() {
  if (document_->IsModified()) {
    if (document_->SettleUnsavedWork(texts::kBeforeClosing)) QDialog::reject();
    return;
  }
  // Escape or Enter pressed once too often keeps the window.
  if (document_->Ask(texts::CloseQuestion())) QDialog::reject();
}

// Escape in a field that is being typed in ends the typing; it closes from anywhere else.
void COstrelStorageSpaceCalculatorDlg::keyPressEvent(QKeyEvent* event) {
  // focusWidget() may be null; qobject_cast then gives null too, typing is false and Escape goes
  // on to QDialog, which calls reject().
  QWidget* focus = focusWidget();
  const bool typing = qobject_cast<QLineEdit*>(focus) != nullptr ||
                      qobject_cast<QAbstractSpinBox*>(focus) != nullptr;
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && typing) {
    // With the focus on the list, typing is false for the next Escape, which can then close the
    // window.
    listPanel_->List()->setFocus(Qt::OtherFocusReason);
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

bool COstrelStorageSpaceCalculatorDlg::OpenFile(const QString& path) {
  return document_->OpenFile(path);
}

void COstrelStorageSpaceCalculatorDlg::UpdateTitle() {
  // "[*]" is where Qt shows the modified marker; a "[*]" in a file name is written twice.
  QString name = document_->DisplayName();
  name.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
  setWindowTitle(FromUtf8(texts::WindowTitle(name.toStdString())));
  // Set after the title, since Qt shows the modified state through the marker in the title.
  setWindowModified(document_->IsModified());
  const planner::PlanSession& session = document_->Session();
  actions_->ShowSteps(session.CanUndo(), FromUtf8(texts::UndoActionText(session.UndoName())),
                      session.CanRedo(), FromUtf8(texts::RedoActionText(session.RedoName())));
}

std::optional<QString> COstrelStorageSpaceCalculatorDlg::DroppedFile(const QMimeData* mime) {
  // One local file or nothing: two files dropped together, or a web address, give an empty
  // optional.
  if (mime == nullptr || !mime->hasUrls() || mime->urls().size() != 1) return std::nullopt;
  const QUrl url = mime->urls().front();
  if (!url.isLocalFile()) return std::nullopt;
  return url.toLocalFile();
}

void COstrelStorageSpaceCalculatorDlg::dragEnterEvent(QDragEnterEvent* event) {
  // Without this acceptance Qt treats the drag as refused and sends no drop.
  if (DroppedFile(event->mimeData())) event->acceptProposedAction();
}

void COstrelStorageSpaceCalculatorDlg::dropEvent(QDropEvent* event) {
  const auto path = DroppedFile(event->mimeData());
  if (!path) return;
  // The path is copied into the queued call, which runs from the event loop after this handler has
  // returned; Qt discards it if the window is deleted first.
  event->acceptProposedAction();
  // Questions and messages wait until the drag has ended.
  QMetaObject::invokeMethod(
      this, [this, file = *path] { OpenFile(file); }, Qt::QueuedConnection);
}
