#pragma once
// The undoable changes of a plan: Add, Edit and Delete of configurations, Load of a file, the
// planning inputs and the disk inputs. Each command keeps what it needs to go both ways;
// configurations return to the slots they came from, so rows keep their order.
#include <QString>
#include <QUndoCommand>
#include <cstdint>
#include <optional>
#include <string>

#include <vector>

#include "calc/config_data.h"
#include "calc/site_planning.h"
#include "ui/plan_document.h"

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

// One or more configurations deleted together.
class DeleteConfigsCommand final : public QUndoCommand {
 public:
  DeleteConfigsCommand(PlanDocument& document, const std::vector<uint32_t>& slotList);
  void redo() override;
  void undo() override;

 private:
  struct Deleted {
    uint32_t slot;
    ConfigData record;
  };
  PlanDocument& document_;
  std::vector<Deleted> deleted_;  // in slot order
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
  using Input = PlanDocument::Input;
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
