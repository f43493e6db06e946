#include "ui/config_commands.h"

#include <QDialog>
#include <string>

#include "planner/texts.h"
#include "ui/config_list_panel.h"
#include "ui/desktop.h"
#include "ui/dlg_recording_config.h"
#include "ui/plan_document.h"

namespace texts = planner::texts;

namespace {

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

ConfigCommands::ConfigCommands(PlanDocument& document, const ConfigListPanel& list,
                               Desktop& desktop, QWidget* owner)
    : document_(document), list_(list), desktop_(desktop), owner_(owner) {}

std::optional<uint32_t> ConfigCommands::SelectedRow(std::string_view refusal) {
  const auto row = list_.FirstSelectedRow();
  if (!row) desktop_.Inform(owner_, FromUtf8(texts::kValidationError), FromUtf8(refusal));
  return row;
}

void ConfigCommands::Add() {
  if (document_.Show(document_.Session().CanAdd()))
    AddThroughEditor(document_.Session().NewRecord());
}

void ConfigCommands::Duplicate() {
  ConfigData copy;
  if (document_.Show(document_.Session().CopyProposal(list_.FirstSelectedRow(), copy)))
    AddThroughEditor(copy);
}

void ConfigCommands::AddThroughEditor(ConfigData record) {
  zkDlgRecordingConfig editor(
      &record,
      [this](const std::string& name) { return document_.Configs().IsConfigNameAvailable(name); },
      zkDlgRecordingConfig::Mode::Add, desktop_, owner_);
  if (editor.exec() == QDialog::Accepted) document_.AddConfig(record, owner_);
}

void ConfigCommands::Edit() {
  if (const auto row = SelectedRow(texts::kSelectToEdit)) EditRow(*row);
}

void ConfigCommands::EditRow(uint32_t row) {
  const auto slot = document_.Configs().SlotOfRow(row);
  if (!slot) return;
  ConfigData edited = document_.Configs().Slot(*slot);
  zkDlgRecordingConfig editor(&edited, nullptr, zkDlgRecordingConfig::Mode::Edit, desktop_, owner_);
  if (editor.exec() == QDialog::Accepted) document_.EditConfig(row, edited, owner_);
}

void ConfigCommands::Rename() {
  if (const auto row = SelectedRow(texts::kSelectToRename)) RenameRow(*row);
}

void ConfigCommands::RenameRow(uint32_t row) {
  const auto slot = document_.Configs().SlotOfRow(row);
  if (!slot) return;
  const auto typed =
      desktop_.AskText(owner_, FromUtf8(texts::kRenameCaption), FromUtf8(texts::kRenamePrompt),
                       FromUtf8(document_.Configs().Slot(*slot).ConfigName));
  if (typed) document_.RenameConfig(row, *typed);
}

void ConfigCommands::Delete() { document_.DeleteConfigs(list_.SelectedRows()); }
