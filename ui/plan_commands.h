#pragma once
// The undoable changes of a plan: Add, Edit and Delete of a configuration, Load of a file and
// the planning inputs. Each command keeps what it needs to go both ways; configurations return
// to the slots they came from, so rows keep their order.
#include <QString>
#include <QUndoCommand>
#include <cstdint>
#include <optional>
#include <string>

#include "calc/camera_configs.h"
#include "calc/config_data.h"
#include "calc/project_details.h"
#include "calc/site_planning.h"
#include "calc/storage_capacity.h"

struct PlanningInputs {
  uint32_t AvailableStorageSpace = 1;
  double ExpectedRecordDurationDays = 30.0;
  std::string AvailableStorageSpaceUnit{kUnitTB};
  bool operator==(const PlanningInputs&) const = default;
};

// Everything a file brings.
struct PlanFromFile {
  CameraConfigs configs;
  PlanningInputs inputs;
  SitePlanning site;
  ProjectDetails project;
  QString filePath;
};

// The document the commands change, and how it shows each change.
class PlanDocument {
 public:
  virtual ~PlanDocument() = default;

  virtual CameraConfigs& PlanConfigs() = 0;
  // The set changed: rebuild the list and totals; select the row of selectSlot when given,
  // else the row at fallbackRow or the last one.
  virtual void ShowChangedConfigs(std::optional<uint32_t> selectSlot, uint32_t fallbackRow) = 0;
  // Model, fields and results.
  virtual void SetPlanningInputs(const PlanningInputs& inputs) = 0;
  // Exchanges the whole plan with the one given, with the file it belongs to.
  virtual void SwapPlan(PlanFromFile& plan) = 0;
};

class AddConfigCommand final : public QUndoCommand {
 public:
  AddConfigCommand(PlanDocument& document, uint32_t slot, const ConfigData& record);
  void redo() override;
  void undo() override;

 private:
  PlanDocument& document_;
  const uint32_t slot_;
  const ConfigData record_;
};

class EditConfigCommand final : public QUndoCommand {
 public:
  EditConfigCommand(PlanDocument& document, uint32_t slot, const ConfigData& before,
                    const ConfigData& after);
  void redo() override;
  void undo() override;

 private:
  PlanDocument& document_;
  const uint32_t slot_;
  const ConfigData before_;
  const ConfigData after_;
};

class DeleteConfigCommand final : public QUndoCommand {
 public:
  DeleteConfigCommand(PlanDocument& document, uint32_t slot);
  void redo() override;
  void undo() override;

 private:
  PlanDocument& document_;
  const uint32_t slot_;
  const ConfigData record_;
};

class LoadPlanCommand final : public QUndoCommand {
 public:
  LoadPlanCommand(PlanDocument& document, PlanFromFile loaded);
  void redo() override;
  void undo() override;

 private:
  PlanDocument& document_;
  // The plan that is not shown: the loaded one before redo, the replaced one after it.
  PlanFromFile plan_;
};

// One input changed as the user typed or chose it. The change is already shown when the
// command is pushed; further changes of the same input merge into it.
class PlanningInputsCommand final : public QUndoCommand {
 public:
  enum class Input { AvailableStorageSpace, ExpectedRecordDurationDays, Unit };
  PlanningInputsCommand(PlanDocument& document, Input input, const PlanningInputs& before,
                        const PlanningInputs& after);
  int id() const override;
  bool mergeWith(const QUndoCommand* other) override;
  void redo() override;
  void undo() override;

 private:
  PlanDocument& document_;
  const Input input_;
  const PlanningInputs before_;
  PlanningInputs after_;
  bool shown_ = true;
};
