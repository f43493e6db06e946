#pragma once
// The configuration list as a table model over the set: one row per configuration in use, in
// slot order; a cell's text is made only when the view asks for it.
#include <QAbstractTableModel>
#include <cstdint>
#include <optional>
#include <vector>

#include "planner/retention_view.h"

class CameraConfigs;

class ConfigListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // Whether a cell shows a value outside its input's range (bool); such a cell is also tinted,
  // bold and has a tip that names the value and its range.
  static constexpr int kOutOfRangeRole = Qt::UserRole + 1;

  // configs must outlive the model.
  explicit ConfigListModel(const CameraConfigs& configs, QObject* parent = nullptr);

  // Rebuilds the rows after the set changed.
  void Reload();
  // The Days Held column after the others, or none while the plan uses no retention.
  void SetDaysHeld(std::optional<planner::DaysHeldColumn> column);
  // The slot shown in a row, none for a row that is not there.
  std::optional<uint32_t> SlotOfRow(int row) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

 private:
  const CameraConfigs& configs_;
  std::vector<uint32_t> slotOfRow_;
  std::optional<planner::DaysHeldColumn> daysHeld_;
};
