/*
 * Lays out the list, its commands and the chart, and turns mouse and keyboard input on the list
 * into signals that carry model rows, not slots. After a change of the set, ShowConfigs brings the
 * model, the total, the chart and the selection up to date together. Key presses reach eventFilter
 * through the list and double clicks through its viewport. Both routes to a context menu, mouse
 * and keyboard, end in OnContextMenu, which takes a point in viewport coordinates and picks the
 * menu by what lies under it.
 */
#include "ui/config_list_panel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

#include "calc/camera_configs.h"
#include "calc/config_list.h"
#include "calc/storage_chart_bars.h"
#include "ui/config_list_model.h"
#include "ui/copy_key_filter.h"
#include "ui/storage_chart.h"

namespace {

QPushButton* MakeButton(const QString& text, const char* objectName, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QString::fromLatin1(objectName));
  return button;
}

// Shift+F10 and the Menu key open the context menu, as everywhere on the desktop.
bool IsContextMenuKey(const QKeyEvent& key) {
  // The modifiers must match exactly, so Ctrl+Shift+F10 is not taken and goes on to the list.
  return (key.key() == Qt::Key_Menu && key.modifiers() == Qt::NoModifier) ||
         (key.key() == Qt::Key_F10 && key.modifiers() == Qt::ShiftModifier);
}

}  // namespace

ConfigListPanel::ConfigListPanel(const CameraConfigs& configs, QWidget* parent)
    : QWidget(parent), configs_(configs), model_(std::make_unique<ConfigListModel>(configs)) {
  addButton_ = MakeButton(QStringLiteral("Add Configuration"), "addButton", this);
  deleteButton_ = MakeButton(QStringLiteral("Delete Configuration"), "deleteButton", this);
  editButton_ = MakeButton(QStringLiteral("Edit Configuration"), "editButton", this);
  auto* commands = new QHBoxLayout;
  for (QPushButton* button : {addButton_, deleteButton_, editButton_}) commands->addWidget(button);
  commands->addStretch(1);

  list_ = new QTreeView(this);
  list_->setObjectName(QStringLiteral("configList"));
  // The view does not own the model; model_ does. The model has to be set before the column widths
  // below, because the header has no sections to size until then.
  list_->setModel(model_.get());
  list_->setRootIsDecorated(false);
  list_->setItemsExpandable(false);
  list_->setUniformRowHeights(true);
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  // With neither sorting nor movable sections, a row in the view is the same row in the model,
  // which the row numbers in the signals rely on.
  list_->setSortingEnabled(false);
  list_->header()->setSectionsClickable(false);
  list_->header()->setSectionsMovable(false);
  list_->header()->setStretchLastSection(false);
  list_->setContextMenuPolicy(Qt::CustomContextMenu);
  // Entry i of the table sizes column i, so both must keep the same order.
  for (size_t i = 0; i < kConfigListColumns.size(); ++i) {
    list_->setColumnWidth(static_cast<int>(i), kConfigListColumns[i].widthPixels);
  }

  auto* perDay = new QHBoxLayout;
  perDay->addWidget(new QLabel(QStringLiteral("Storage Space Requirement (per day):"), this));
  storagePerDayLabel_ = new QLabel(this);
  storagePerDayLabel_->setObjectName(QStringLiteral("totalStoragePerDayLabel"));
  storagePerDayLabel_->setWordWrap(true);
  storagePerDayLabel_->setMinimumWidth(200);
  storagePerDayLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  perDay->addWidget(storagePerDayLabel_, 1);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(commands);
  layout->addWidget(BuildListAndChart(), 1);
  layout->addLayout(perDay);

  connect(list_, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
    if (index.isValid()) emit EditRowRequested(static_cast<uint32_t>(index.row()));
  });
  connect(list_, &QTreeView::customContextMenuRequested, this, &ConfigListPanel::OnContextMenu);
  // Two filters are needed: Qt delivers keys to the view itself but mouse events to its viewport.
  list_->installEventFilter(this);
  list_->viewport()->installEventFilter(this);
}

// Defined here, where ConfigListModel is complete; the header only declares it, and unique_ptr
// needs the full type to delete it.
ConfigListPanel::~ConfigListPanel() = default;

// The chart scrolls below the list; the splitter never collapses the list.
QWidget* ConfigListPanel::BuildListAndChart() {
  // Created without a parent; setWidget below hands it to the scroll area, just as addWidget moves
  // the list into the splitter.
  chart_ = new StorageChart;
  auto* chartArea = new QScrollArea;
  chartArea->setObjectName(QStringLiteral("storageChartArea"));
  chartArea->setWidget(chart_);
  chartArea->setWidgetResizable(true);
  chartArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

  new CopyKeyFilter(list_, [this] { emit CopyRequested(); });  // owned by the list

  auto* splitter = new QSplitter(Qt::Vertical, this);
  splitter->setObjectName(QStringLiteral("listChartSplitter"));
  splitter->addWidget(list_);
  splitter->addWidget(chartArea);
  splitter->setCollapsible(0, false);
  splitter->setStretchFactor(0, 3);
  splitter->setStretchFactor(1, 2);
  splitter->setSizes({300, 200});
  return splitter;
}

// Only the pointers are kept, so the actions must outlive their use in the menus.
void ConfigListPanel::SetContextMenus(QList<QAction*> rowActions, QList<QAction*> otherActions) {
  rowActions_ = std::move(rowActions);
  otherActions_ = std::move(otherActions);
}

void ConfigListPanel::ShowDaysHeld(std::optional<planner::DaysHeldColumn> column) {
  model_->SetDaysHeld(std::move(column));
}

void ConfigListPanel::ShowConfigs(std::optional<uint32_t> row, const QString& storagePerDayText) {
  // Read before Reload, since rebuilding the rows can invalidate the current index.
  const int current = list_->currentIndex().isValid() ? list_->currentIndex().row() : 0;
  model_->Reload();
  storagePerDayLabel_->setText(storagePerDayText);
  chart_->SetBars(StorageChartBars(configs_, StorageChart::kMaxBars));
  const int rows = model_->rowCount();
  if (rows == 0) return;
  // Clamped to the last row: with 4 rows left, a wanted row 4 becomes 3. The return on an empty
  // list keeps rows - 1 from wrapping around.
  const int shown = static_cast<int>(std::min<uint32_t>(
      row.value_or(static_cast<uint32_t>(current)), static_cast<uint32_t>(rows - 1)));
  // The row alone, whatever modifier the key that led here (Ctrl+Z) holds down.
  list_->selectionModel()->setCurrentIndex(
      model_->index(shown, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  list_->scrollTo(model_->index(shown, 0));
}

std::vector<uint32_t> ConfigListPanel::SelectedRows() const {
  std::vector<uint32_t> rows;
  for (const QModelIndex& index : list_->selectionModel()->selectedRows()) {
    rows.push_back(static_cast<uint32_t>(index.row()));
  }
  // Qt gives the rows in no promised order; FirstSelectedRow relies on the smallest coming first.
  std::sort(rows.begin(), rows.end());
  return rows;
}

std::optional<uint32_t> ConfigListPanel::FirstSelectedRow() const {
  const std::vector<uint32_t> rows = SelectedRows();
  if (rows.empty()) return std::nullopt;
  return rows.front();
}

void ConfigListPanel::OnContextMenu(const QPoint& position) {
  const QModelIndex index = list_->indexAt(position);
  const QPoint global = list_->viewport()->mapToGlobal(position);
  if (!index.isValid()) {
    QMenu::exec(otherActions_, global, nullptr, this);
    return;
  }
  // A click on a row outside the selection makes that row the selection.
  if (!list_->selectionModel()->isRowSelected(index.row(), {})) list_->setCurrentIndex(index);
  QMenu menu(this);
  menu.addActions(rowActions_);
  menu.exec(global);
}

// Shift+F10 and the Menu key: the menu of the current row, at the row (the one beside the rows
// without one).
void ConfigListPanel::OnContextMenuKey() {
  const QModelIndex current = list_->currentIndex();
  if (!current.isValid()) {
    OnContextMenu({0, 0});
    return;
  }
  // Scrolled into view first, because visualRect depends on the scroll position and the menu must
  // open at a visible point.
  list_->scrollTo(current);
  const QRect row = list_->visualRect(current);
  // A point inside the current cell, so that indexAt finds the same row again: left 0, top 40 and
  // height 20 give (10, 49).
  OnContextMenu({row.left() + row.height() / 2, row.center().y()});
}

bool ConfigListPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_ && event->type() == QEvent::KeyPress) {
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if (IsContextMenuKey(key)) {
      OnContextMenuKey();
      return true;
    }
    const bool editKey = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    const bool renameKey = key.key() == Qt::Key_F2;
    // With several rows selected the topmost is meant, not the current one: rows 5 and 2 give 2.
    // Without a selection the key goes on to the list.
    const auto row = FirstSelectedRow();
    if ((editKey || renameKey) && key.modifiers() == Qt::NoModifier && row) {
      if (editKey)
        emit EditRowRequested(*row);
      else
        emit RenameRowRequested(*row);
      return true;
    }
  }
  // Only a left double click edits a row.
  if (watched == list_->viewport() && event->type() == QEvent::MouseButtonDblClick &&
      static_cast<const QMouseEvent*>(event)->button() != Qt::LeftButton) {
    // Swallowed here, before the view can emit doubleClicked, which does not tell the button.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}
