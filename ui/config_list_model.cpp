#include "ui/config_list_model.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <algorithm>

#include "calc/camera_configs.h"
#include "calc/config_list.h"
#include "calc/plan_validation.h"

namespace {

// A cell that shows a value outside its input's range: bold on a warm tint, with a tip that
// names the value and its range.
const QColor kOutOfRangeTint(0xfd, 0xe2, 0xc8);
const QColor kOutOfRangeText(0x8a, 0x1c, 0x00);

QString OutOfRangeTip(const ConfigData& config, size_t column) {
  return QString::fromStdString(OutOfRangeCellTip(config, column));
}

}  // namespace

ConfigListModel::ConfigListModel(const CameraConfigs& configs, QObject* parent)
    : QAbstractTableModel(parent), configs_(configs) {}

void ConfigListModel::Reload() {
  beginResetModel();
  slotOfRow_.clear();
  // With slots 0, 2 and 5 in use this gives {0, 2, 5}, so row 1 shows slot 2. The reset calls
  // around it tell attached views to drop their old indexes.
  configs_.ForEachInUse([this](uint32_t slot, const ConfigData&) { slotOfRow_.push_back(slot); });
  endResetModel();
}

void ConfigListModel::SetDaysHeld(std::optional<planner::DaysHeldColumn> column) {
  const int at = static_cast<int>(kConfigListColumns.size());
  if (column.has_value() != daysHeld_.has_value()) {
    if (column) beginInsertColumns({}, at, at); else beginRemoveColumns({}, at, at);
    daysHeld_ = std::move(column);
    if (daysHeld_) endInsertColumns(); else endRemoveColumns();
    return;
  }
  if (!column) return;
  daysHeld_ = std::move(column);
  if (!slotOfRow_.empty())
    emit dataChanged(index(0, at), index(static_cast<int>(slotOfRow_.size()) - 1, at));
}

std::optional<uint32_t> ConfigListModel::SlotOfRow(int row) const {
  // The sign is tested before the cast, as -1, the row of an invalid index, would become a huge
  // number.
  if (row < 0 || static_cast<size_t>(row) >= slotOfRow_.size()) return std::nullopt;
  const uint32_t slot = slotOfRow_[static_cast<size_t>(row)];
  // The set may have changed since the last Reload (a load replaces it before the refresh).
  if (slot >= configs_.Capacity()) return std::nullopt;
  return slot;
}

int ConfigListModel::rowCount(const QModelIndex& parent) const {
  // Only the invisible root has rows; a cell has no children.
  return parent.isValid() ? 0 : static_cast<int>(slotOfRow_.size());
}

int ConfigListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(kConfigListColumns.size()) + (daysHeld_ ? 1 : 0);
}

QVariant ConfigListModel::data(const QModelIndex& index, int role) const {
  const auto slot = SlotOfRow(index.row());
  if (!slot) return {};
  const ConfigData& config = configs_.Slot(*slot);
  const auto column = static_cast<size_t>(index.column());
  if (column == kConfigListColumns.size()) {
    const auto row = static_cast<size_t>(index.row());
    if (role != Qt::DisplayRole || !daysHeld_ || row >= daysHeld_->cells.size()) return {};
    return QString::fromStdString(daysHeld_->cells[row]);
  }
  if (role == Qt::DisplayRole) {
    return QString::fromStdString(
        ConfigListCell(static_cast<uint32_t>(index.row()), config, column));
  }
  if (role != Qt::BackgroundRole && role != Qt::ForegroundRole && role != Qt::FontRole &&
      role != Qt::ToolTipRole && role != kOutOfRangeRole) {
    return {};
  }
  const std::vector<size_t> marked = OutOfRangeColumns(config);
  if (std::find(marked.begin(), marked.end(), column) == marked.end()) {
    return role == kOutOfRangeRole ? QVariant(false) : QVariant();
  }
  switch (role) {
    case Qt::BackgroundRole:
      return QBrush(kOutOfRangeTint);
    case Qt::ForegroundRole:
      return QBrush(kOutOfRangeText);
    case Qt::FontRole: {
      QFont bold;
      bold.setBold(true);
      return bold;
    }
    case Qt::ToolTipRole:
      return OutOfRangeTip(config, column);
    default:
      return true;
  }
}

QVariant ConfigListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0) return {};
  if (daysHeld_ && static_cast<size_t>(section) == kConfigListColumns.size())
    return QString::fromStdString(daysHeld_->heading);
  if (static_cast<size_t>(section) >= kConfigListColumns.size()) return {};
  const std::string_view heading = kConfigListColumns[static_cast<size_t>(section)].heading;
  return QString::fromUtf8(heading.data(), static_cast<qsizetype>(heading.size()));
}
