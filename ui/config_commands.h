#pragma once
// The commands on configurations: Add, Edit, Duplicate and Delete, with the editor and the
// questions they bring; what they change goes to the document as one undoable step each.
#include <QString>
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
  void Delete();  // every selected row

 private:
  std::optional<uint32_t> ReserveSlot();  // none when the set cannot take one more
  void AddThroughEditor(uint32_t slot, ConfigData record);
  void EditSlot(uint32_t slot);

  PlanDocument& document_;
  const ConfigListPanel& list_;
  Desktop& desktop_;
  QWidget* owner_;
};
