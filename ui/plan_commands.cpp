#include "ui/plan_commands.h"

#include <QFileInfo>

namespace {

QString NameOf(const ConfigData& record) { return QString::fromStdString(record.ConfigName); }

void Place(PlanDocument& document, uint32_t slot, const ConfigData& record) {
  document.PlanConfigs().RestoreConfig(slot, record);
  document.ShowChangedConfigs(slot, 0);
}

void Remove(PlanDocument& document, uint32_t slot) {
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

DeleteConfigCommand::DeleteConfigCommand(PlanDocument& document, uint32_t slot)
    : QUndoCommand(QStringLiteral("Delete %1").arg(NameOf(document.PlanConfigs().Slot(slot)))),
      document_(document),
      slot_(slot),
      record_(document.PlanConfigs().Slot(slot)) {}

void DeleteConfigCommand::redo() { Remove(document_, slot_); }
void DeleteConfigCommand::undo() { Place(document_, slot_, record_); }

LoadPlanCommand::LoadPlanCommand(PlanDocument& document, PlanFromFile loaded)
    : QUndoCommand(QStringLiteral("Load %1").arg(QFileInfo(loaded.filePath).fileName())),
      document_(document),
      plan_(std::move(loaded)) {}

void LoadPlanCommand::redo() { document_.SwapPlan(plan_); }
void LoadPlanCommand::undo() { document_.SwapPlan(plan_); }

PlanningInputsCommand::PlanningInputsCommand(PlanDocument& document, Input input,
                                             const PlanningInputs& before,
                                             const PlanningInputs& after)
    : QUndoCommand(QStringLiteral("Change %1").arg(InputName(input))),
      document_(document),
      input_(input),
      before_(before),
      after_(after) {}

int PlanningInputsCommand::id() const { return 1 + static_cast<int>(input_); }

bool PlanningInputsCommand::mergeWith(const QUndoCommand* other) {
  // Typing a number is one change, however many keys it took.
  after_ = static_cast<const PlanningInputsCommand*>(other)->after_;
  setObsolete(after_ == before_);
  return true;
}

void PlanningInputsCommand::redo() {
  if (shown_) {
    shown_ = false;
    return;
  }
  document_.SetPlanningInputs(after_);
}

void PlanningInputsCommand::undo() { document_.SetPlanningInputs(before_); }
