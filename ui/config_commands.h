#pragma once
// The commands on configurations: Add, Edit, Duplicate, Rename and Delete, with the editor and
// the questions they bring; each goes to the document as one step of undo.
#include <cstdint>
#include <optional>

#include "calc/config_data.h"

class ConfigListPanel;
class Desktop;
class PlanDocument;
class QWidget;

class ConfigCommands {
 public:
  // All four must outlive the commands; owner owns the editor and the questions.
  ConfigCommands(PlanDocument& document, const ConfigListPanel& list, Desktop& desktop,
                 QWidget* owner);

  void Add();
  void Edit();  // the first selected row
  void EditRow(uint32_t row);
  void Duplicate();
  void Rename();  // the first selected row
  void RenameRow(uint32_t row);
  void Delete();  // every selected row

 private:
  void AddThroughEditor(ConfigData record);
  // The first selected row, or the refusal shown with text.
  std::optional<uint32_t> SelectedRow(std::string_view refusal);

  PlanDocument& document_;
  const ConfigListPanel& list_;
  Desktop& desktop_;
  QWidget* owner_;
};
