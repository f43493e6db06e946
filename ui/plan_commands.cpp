/*
 * Undoable changes to the plan, each applied through the document. The constructors only record
 * what is needed, because QUndoStack calls redo when a command is pushed. Configurations are
 * addressed by slot, so undo and redo put a record back where it was, while rows are looked up
 * only to tell the document what to show next. Changes of the planning inputs and the disk inputs
 * hand their before and after values and a document setter to ShownInputsCommand.
 */
#include "ui/plan_commands.h"

#include <QFileInfo>
#include <algorithm>

#include "calc/config_name.h"

namespace {

QString NameOf(const ConfigData& record) {
  return QString::fromStdString(ShownConfigName(record.ConfigName));
}

void Place(PlanDocument& document, uint32_t slot, const ConfigData& record) {
  document.PlanConfigs().RestoreConfig(slot, record);
  document.ShowChangedConfigs(slot, 0);
}

void Remove(PlanDocument& document, uint32_t slot) {
  // Looked up before the slot is freed, while the configuration still has a row; 0 stands in when
  // it has none.
  const uint32_t row = document.PlanConfigs().RowOfSlot(slot).value_or(0);
  document.PlanConfigs().FreeSlot(slot);
  document.ShowChangedConfigs(std::nullopt, row);  // the row that takes its place
}

QString InputName(PlanningInputsCommand::Input input) {
  switch (input) {
    case PlanningInputsCommand::Input::AvailableStorageSpace:
      return QStringLiteral("Available Storage Space");
    case PlanningInputsCommand::Input::ExpectedRecordDurationDays:
      return QStringLiteral("Expected Recording Duration");
    case PlanningInputsCommand::Input::Unit:
      return QStringLiteral("Storage Unit");
  }
  // Reached only by a value outside the enumeration; the switch has no default.
  return {};
}

// The disk inputs in the order that names a change: the level first, since choosing one also
// proposes its disks per array.
enum class SiteInput { Level, DiskSize, DisksPerArray, HotSpares, Reserve };
constexpr int kFirstSiteInputId = 100;  // apart from the planning inputs' ids

// The first difference in this order names the change: a new level that also alters the disks per
// array is reported as Level. Reserve is the remainder, so it is also the result when nothing
// differs. A new input needs its own comparison here, or its change would be called Reserve.
SiteInput ChangedSiteInput(const SitePlanning& before, const SitePlanning& after) {
  if (before.Level != after.Level) return SiteInput::Level;
  if (before.DiskSizeTB != after.DiskSizeTB) return SiteInput::DiskSize;
  if (before.DisksPerArray != after.DisksPerArray) return SiteInput::DisksPerArray;
  if (before.HotSpares != after.HotSpares) return SiteInput::HotSpares;
  return SiteInput::Reserve;
}

QString SiteInputName(SiteInput input) {
  switch (input) {
    case SiteInput::Level:
      return QStringLiteral("RAID Level");
    case SiteInput::DiskSize:
      return QStringLiteral("Disk Size");
    case SiteInput::DisksPerArray:
      return QStringLiteral("Disks per Array");
    case SiteInput::HotSpares:
      return QStringLiteral("Hot Spares");
    case SiteInput::Reserve:
      return QStringLiteral("Reserve");
  }
  return {};
}

}  // namespace

AddConfigCommand::AddConfigCommand(PlanDocument& document, uint32_t slot, const ConfigData& record)
    : QUndoCommand(QStringLiteral("Add %1").arg(NameOf(record))),
      document_(document),
      slot_(slot),
      record_(record) {}

void AddConfigCommand::redo() { Place(document_, slot_, record_); }
void AddConfigCommand::undo() { Remove(document_, slot_); }

EditConfigCommand::EditConfigCommand(PlanDocument& document, uint32_t slot,
                                     const ConfigData& before, const ConfigData& after)
    : QUndoCommand(QStringLiteral("Edit %1").arg(NameOf(after))),
      document_(document),
      slot_(slot),
      before_(before),
      after_(after) {}

void EditConfigCommand::redo() { Place(document_, slot_, after_); }
void EditConfigCommand::undo() { Place(document_, slot_, before_); }

DeleteConfigsCommand::DeleteConfigsCommand(PlanDocument& document,
                                           const std::vector<uint32_t>& slotList)
    : document_(document) {
  // Sorting and removing repeats keeps a slot from being freed twice and counted twice: 5, 2, 5
  // becomes 2, 5 and reads "Delete 2 Configurations". It also puts the lowest slot first, which
  // redo and undo take as their reference. The list must not be empty, since both use
  // deleted_.front().
  std::vector<uint32_t> sorted = slotList;
  std::sort(sorted.begin(), sorted.end());
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  // The records are read here, before the first redo frees their slots; undo has no other source
  // for them.
  for (uint32_t slot : sorted) deleted_.push_back({slot, document.PlanConfigs().Slot(slot)});
  setText(deleted_.size() == 1
              ? QStringLiteral("Delete %1").arg(NameOf(deleted_.front().record))
              : QStringLiteral("Delete %1 Configurations").arg(deleted_.size()));
}

void DeleteConfigsCommand::redo() {
  CameraConfigs& configs = document_.PlanConfigs();
  // The row that takes the place of the first one deleted.
  const uint32_t row = configs.RowOfSlot(deleted_.front().slot).value_or(0);
  // All slots are freed before the document is told once, so it does not show a half-finished
  // deletion.
  for (const Deleted& gone : deleted_) configs.FreeSlot(gone.slot);
  document_.ShowChangedConfigs(std::nullopt, row);
}

void DeleteConfigsCommand::undo() {
  for (const Deleted& gone : deleted_) document_.PlanConfigs().RestoreConfig(gone.slot, gone.record);
  // Shows the lowest restored slot, after every record is back.
  document_.ShowChangedConfigs(deleted_.front().slot, 0);
}

LoadPlanCommand::LoadPlanCommand(PlanDocument& document, PlanFromFile loaded)
    : QUndoCommand(QStringLiteral("Load %1").arg(QFileInfo(loaded.filePath).fileName())),
      document_(document),
      plan_(std::move(loaded)) {}

// Redo and undo are the same exchange: plan_ holds whichever plan is not in the document. This
// relies on the two being called in turn, as QUndoStack does.
void LoadPlanCommand::redo() { document_.SwapPlan(plan_); }
void LoadPlanCommand::undo() { document_.SwapPlan(plan_); }

PlanningInputsCommand::PlanningInputsCommand(PlanDocument& document, Input input,
                                             const PlanningInputs& before,
                                             const PlanningInputs& after)
    : ShownInputsCommand(QStringLiteral("Change %1").arg(InputName(input)),
                         1 + static_cast<int>(input), document, &PlanDocument::SetPlanningInputs,
                         before, after) {}

SitePlanningCommand::SitePlanningCommand(PlanDocument& document, const SitePlanning& before,
                                         const SitePlanning& after)
    : ShownInputsCommand(
          QStringLiteral("Change %1").arg(SiteInputName(ChangedSiteInput(before, after))),
          kFirstSiteInputId + static_cast<int>(ChangedSiteInput(before, after)), document,
          &PlanDocument::SetSitePlanning, before, after) {}
