/*
 * Presents the configurations in use as a flat, read-only table. Reload records which slot each
 * row stands for, and the other methods answer from that record, reading the cell contents from
 * the set on demand. Reload therefore has to follow each change of the set that adds or removes
 * rows.
 */
#include "ui/config_list_model.h"

#include "calc/camera_configs.h"
#include "calc/config_list.h"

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
  return parent.isValid() ? 0 : static_cast<int>(kConfigListColumns.size());
}

QVariant ConfigListModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole) return {};
  const auto slot = SlotOfRow(index.row());
  if (!slot) return {};
  return QString::fromStdString(ConfigListCell(static_cast<uint32_t>(index.row()),
                                               configs_.Slot(*slot),
                                               static_cast<size_t>(index.column())));
}

QVariant ConfigListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
      static_cast<size_t>(section) >= kConfigListColumns.size()) {
    return {};
  }
  const std::string_view heading = kConfigListColumns[static_cast<size_t>(section)].heading;
  return QString::fromUtf8(heading.data(), static_cast<qsizetype>(heading.size()));
}
