#include "ui/config_commands.h"

#include <QDialog>
#include <QStringList>
#include <vector>

#include "calc/config_name.h"
#include "calc/copy_name.h"
#include "calc/text_format.h"
#include "ui/config_list_panel.h"
#include "ui/desktop.h"
#include "ui/dlg_recording_config.h"
#include "ui/plan_document.h"

namespace {

const QString kValidation = QStringLiteral("Validation");
const QString kValidationError = QStringLiteral("Validation Error");
const QString kError = QStringLiteral("Error");

QString FromUtf8(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

ConfigCommands::ConfigCommands(PlanDocument& document, const ConfigListPanel& list,
                               Desktop& desktop, QWidget* owner)
    : document_(document), list_(list), desktop_(desktop), owner_(owner) {}

std::optional<uint32_t> ConfigCommands::ReserveSlot() {
  uint32_t slot = 0;
  switch (document_.PlanConfigs().ReserveSlotForNew(slot)) {
    case ConfigSetOutcome::Done:
      return slot;
    case ConfigSetOutcome::LimitReached:
      desktop_.Inform(
          owner_, kValidation,
          QStringLiteral("Maximum number of configs already set. Unable to add new config"));
      desktop_.Inform(owner_, kError, QStringLiteral("Unable to add config (1). Please try again"));
      return std::nullopt;
    default:
      desktop_.Inform(owner_, kError, QStringLiteral("Unable to add config (2). Please try again"));
      return std::nullopt;
  }
}

void ConfigCommands::Add() {
  if (const auto slot = ReserveSlot()) AddThroughEditor(*slot, document_.Configs().Slot(*slot));
}

void ConfigCommands::Duplicate() {
  const auto row = list_.FirstSelectedRow();
  const CameraConfigs& configs = document_.Configs();
  const auto source = row ? configs.SlotOfRow(*row) : std::nullopt;
  if (!source) {
    desktop_.Inform(owner_, kValidationError,
                    QStringLiteral("Please select configuration to edit"));
    return;
  }
  ConfigData copy = configs.Slot(*source);  // before the set may grow
  const auto slot = ReserveSlot();
  if (!slot) return;
  copy.ConfigName = ProposeCopyName(configs, copy.ConfigName);
  copy.InUse = false;
  AddThroughEditor(*slot, copy);
}

void ConfigCommands::AddThroughEditor(uint32_t slot, ConfigData record) {
  zkDlgRecordingConfig editor(
      &record,
      [this](const std::string& name) { return document_.Configs().IsConfigNameAvailable(name); },
      zkDlgRecordingConfig::Mode::Add, desktop_, owner_);
  if (editor.exec() != QDialog::Accepted) return;
  if (slot > document_.Configs().UsedCount()) {
    desktop_.Inform(owner_, kError, QStringLiteral("Unable to add config (3). Please try again"));
    return;
  }
  document_.AddConfig(slot, record);
}

void ConfigCommands::EditSlot(uint32_t slot) {
  ConfigData edited = document_.Configs().Slot(slot);
  zkDlgRecordingConfig editor(&edited, nullptr, zkDlgRecordingConfig::Mode::Edit, desktop_,
                              owner_);
  if (editor.exec() != QDialog::Accepted) return;
  edited.InUse = true;
  document_.EditConfig(slot, edited);
}

void ConfigCommands::Edit() {
  const auto row = list_.FirstSelectedRow();
  if (!row) {
    desktop_.Inform(owner_, kValidationError,
                    QStringLiteral("Please select configuration to edit"));
    return;
  }
  EditRow(*row);
}

void ConfigCommands::EditRow(uint32_t row) {
  if (const auto slot = document_.Configs().SlotOfRow(row)) EditSlot(*slot);
}

void ConfigCommands::Delete() {
  const std::vector<uint32_t> rows = list_.SelectedRows();
  if (rows.empty()) {
    desktop_.Inform(owner_, kValidationError,
                    QStringLiteral("Please select configuration to delete"));
    return;
  }
  const CameraConfigs& configs = document_.Configs();
  std::vector<std::string> names;
  QStringList shown;  // as the list shows them
  for (uint32_t row : rows) {
    if (const auto slot = configs.SlotOfRow(row)) {
      names.push_back(configs.Slot(*slot).ConfigName);
      shown << FromUtf8(ShownConfigName(names.back()));
    }
  }
  const QString question =
      rows.size() == 1
          ? QStringLiteral("Do you want to remove the selected configuration?")
          : QStringLiteral("Do you want to remove the %1 selected configurations?").arg(rows.size());
  if (!desktop_.Ask(owner_, QStringLiteral("Confirmation"), question, Desktop::DefaultAnswer::No,
                    shown.join(QLatin1Char('\n')))) {
    return;
  }
  std::vector<uint32_t> deleted;
  if (rows.size() == 1) {
    // The first configuration with the row's name goes, as removal by name does.
    const auto slot = names.empty() ? std::nullopt : configs.SlotOfName(names.front());
    if (!slot) {
      desktop_.Inform(owner_, kError,
                      QStringLiteral("Unable to delete the configuration. Please try again"));
      return;
    }
    deleted.push_back(*slot);
  } else {
    // By row, so that two rows named alike (possible only from a file) both go.
    for (uint32_t row : rows) {
      if (const auto slot = configs.SlotOfRow(row)) deleted.push_back(*slot);
    }
  }
  document_.DeleteConfigs(deleted);
}
