#pragma once
// The configuration set: an array of record slots of which those flagged InUse, in slot
// order, are the user's configurations.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/config_data.h"
#include "calc/storage_capacity.h"

// What an operation of the set did; every case but Done has a message of its own.
enum class ConfigSetOutcome {
  Done,
  LimitReached,         // growing for a new configuration would reach kSlotLimit slots
  NoSlotAfterGrowth,    // consistency check after a successful growth
  SlotBeyondUsedRange,  // the slot to commit lies beyond the used range
  NameNotFound,         // no configuration in use bears the name to remove
};

class CameraConfigs {
 public:
  static constexpr uint32_t kInitialCapacity = 8;
  static constexpr uint32_t kGrowthStep = 8;
  // Adding never grows the set to this many slots; a load may exceed it.
  static constexpr uint32_t kSlotLimit = 1000;

  CameraConfigs() { SetCapacity(kInitialCapacity); }

  uint32_t Capacity() const { return static_cast<uint32_t>(slots_.size()); }
  // Slots at or beyond this count are free whatever their InUse flag holds.
  uint32_t UsedCount() const { return usedCount_; }

  // slot < Capacity(); anything else throws std::out_of_range (a caller's fault).
  const ConfigData& Slot(uint32_t slot) const { return slots_.at(slot); }
  ConfigData& Slot(uint32_t slot) { return slots_.at(slot); }
  // The contiguous slots, for the file writer and reader.
  const ConfigData* Slots() const { return slots_.data(); }
  ConfigData* Slots() { return slots_.data(); }

  // Exactly n slots; configurations below min(UsedCount, n) keep their slots, the rest is
  // fresh and UsedCount becomes that minimum.
  void SetCapacity(uint32_t n);

  // Chooses the first gap, else the slot after the used range, else grows by kGrowthStep;
  // resets the slot and names it. The slot is not in use until CommitNewConfig.
  ConfigSetOutcome ReserveSlotForNew(uint32_t& slot);
  // The first name "Config%.3d" (1 to 1000) that no configuration in use bears.
  bool ProposeConfigName(std::string& name) const;
  // No configuration in use bears this name (case-sensitive; the white space around a name
  // does not count, see SameConfigName).
  bool IsConfigNameAvailable(std::string_view name) const;
  // After the editor confirmed a reserved slot. The caller recalculates.
  ConfigSetOutcome CommitNewConfig(uint32_t slot);
  // The slot shown in a list row: the row-th slot in use.
  std::optional<uint32_t> SlotOfRow(uint32_t row) const;
  // Calls visit(slot, config) for every configuration in use, in list order.
  template <class Visit>
  void ForEachInUse(Visit&& visit) const {
    for (uint32_t slot = 0; slot < usedCount_; ++slot) {
      if (slots_[slot].InUse) visit(slot, slots_[slot]);
    }
  }
  // The configurations in use, in list order.
  std::vector<const ConfigData*> ConfigsInUse() const;
  uint32_t InUseCount() const;
  // Frees the first configuration in use with this name and trims the used range.
  ConfigSetOutcome RemoveConfigByName(std::string_view name);
  // The slot that RemoveConfigByName frees for this name.
  std::optional<uint32_t> SlotOfName(std::string_view name) const;
  // The row that shows a slot in use; none for a free slot.
  std::optional<uint32_t> RowOfSlot(uint32_t slot) const;

  // Undo and redo put configurations back exactly where they were, so rows keep their order.
  // Frees a slot in use and trims the used range; false when the slot is not in use.
  bool FreeSlot(uint32_t slot);
  // Puts the record into a slot below Capacity(), in use, and extends the used range to it.
  void RestoreConfig(uint32_t slot, const ConfigData& record);

  // After a successful read into every slot: the whole set is in use.
  void AcceptLoadedSlots();

  // Total per day and its text, then the planning results.
  void RecalculateTotals(StorageCapacity& capacity) const;
  // The two planning texts from the inputs and the total.
  void RecalculatePlanning(StorageCapacity& capacity) const;

 private:
  std::optional<uint32_t> FirstFreeSlot() const;
  void TrimUsedRange();

  std::vector<ConfigData> slots_;
  uint32_t usedCount_ = 0;
};

// "Config%.3d" of number.
std::string FormatConfigName(uint32_t number);
