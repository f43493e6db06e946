#pragma once
// The configuration list with its commands above it, the storage chart below it and the total
// storage per day: a view of the plan's set. Several rows can be selected; Enter and a left
// double click on a row ask for it to be edited, F2 for it to be renamed, Ctrl+C for the
// selected rows to be copied.
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "planner/retention_view.h"

class CameraConfigs;
class ConfigListModel;
class QAction;
class QLabel;
class QModelIndex;
class QPushButton;
class QTreeView;
class StorageChart;

class ConfigListPanel : public QWidget {
  Q_OBJECT

 public:
  // configs must outlive the panel.
  explicit ConfigListPanel(const CameraConfigs& configs, QWidget* parent = nullptr);
  ~ConfigListPanel() override;

  QTreeView* List() const { return list_; }
  QPushButton* AddButton() const { return addButton_; }
  QPushButton* DeleteButton() const { return deleteButton_; }
  QPushButton* EditButton() const { return editButton_; }

  // The menu of a row (the commands on rows) and of the space beside them (all commands).
  void SetContextMenus(QList<QAction*> rowActions, QList<QAction*> otherActions);

  // The set changed: rows, total and chart again; selects row (or the last one), else keeps
  // the current row.
  void ShowConfigs(std::optional<uint32_t> row, const QString& storagePerDayText);
  // The Days Held column, while the plan uses retention.
  void ShowDaysHeld(std::optional<planner::DaysHeldColumn> column);
  // The selected rows, top to bottom.
  std::vector<uint32_t> SelectedRows() const;
  // The first selected row from the top; none without a selection.
  std::optional<uint32_t> FirstSelectedRow() const;
 signals:
  void EditRowRequested(uint32_t row);
  void RenameRowRequested(uint32_t row);
  // Ctrl+C in the list.
  void CopyRequested();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* BuildListAndChart();
  void OnContextMenu(const QPoint& position);
  void OnContextMenuKey();

  const CameraConfigs& configs_;
  std::unique_ptr<ConfigListModel> model_;
  QList<QAction*> rowActions_;
  QList<QAction*> otherActions_;

  // Owned by their Qt parents.
  QTreeView* list_ = nullptr;
  StorageChart* chart_ = nullptr;
  QLabel* storagePerDayLabel_ = nullptr;
  QPushButton* addButton_ = nullptr;
  QPushButton* deleteButton_ = nullptr;
  QPushButton* editButton_ = nullptr;
};
