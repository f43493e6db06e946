#pragma once
// The undoable changes of a plan: Add, Edit and Delete of a configuration, Load of a file, the
// planning inputs and the disk inputs. Each command keeps what it needs to go both ways;
// configurations return to the slots they came from, so rows keep their order.
#include <QString>
#include <QUndoCommand>
#include <cstdint>
#include <optional>
#include <string>

#include "calc/camera_configs.h"
#include "calc/config_data.h"
#include "calc/plan.h"
#include "calc/site_planning.h"

// A plan with the file it belongs to.
struct PlanFromFile {
  Plan plan;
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
  // Model, disk inputs and the disks they give.
  virtual void SetSitePlanning(const SitePlanning& inputs) = 0;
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

// A change of inputs that is already shown when the command is pushed. Further changes with
// the same id merge into it; merged back to where it started, nothing is left to undo.
template <typename Inputs>
class ShownInputsCommand : public QUndoCommand {
 public:
  using Show = void (PlanDocument::*)(const Inputs&);

  int id() const override { return id_; }
  bool mergeWith(const QUndoCommand* other) override {
    // Typing a number or stepping a spin box is one change, however many keys it took.
    after_ = static_cast<const ShownInputsCommand*>(other)->after_;
    setObsolete(after_ == before_);
    return true;
  }
  void redo() override {
    if (shown_) {
      shown_ = false;
      return;
    }
    (document_.*show_)(after_);
  }
  void undo() override { (document_.*show_)(before_); }

 protected:
  ShownInputsCommand(const QString& text, int id, PlanDocument& document, Show show,
                     const Inputs& before, const Inputs& after)
      : QUndoCommand(text),
        document_(document),
        show_(show),
        id_(id),
        before_(before),
        after_(after) {}

 private:
  PlanDocument& document_;
  const Show show_;
  const int id_;
  const Inputs before_;
  Inputs after_;
  bool shown_ = true;
};

// One planning input changed as the user typed or chose it.
class PlanningInputsCommand final : public ShownInputsCommand<PlanningInputs> {
 public:
  enum class Input { AvailableStorageSpace, ExpectedRecordDurationDays, Unit };
  PlanningInputsCommand(PlanDocument& document, Input input, const PlanningInputs& before,
                        const PlanningInputs& after);
};

// One disk input changed as the user typed or chose it, named by the input that differs; a
// level with the disks per array it proposes is one change.
class SitePlanningCommand final : public ShownInputsCommand<SitePlanning> {
 public:
  SitePlanningCommand(PlanDocument& document, const SitePlanning& before,
                      const SitePlanning& after);
};
