#pragma once
// The history of a plan: the plan values before and after each change, each step with its
// name. A value costs little beside what a designer types, and restoring one cannot go wrong the
// way replaying a change can. The values of a large plan are many bytes, so the history keeps
// as many steps as a budget of configurations allows (always one at least).
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "calc/plan.h"

namespace planner {

class PlanHistory {
 public:
  static constexpr std::size_t kMostSteps = 200;
  // Configurations held by the steps that can be undone or redone, beyond the shown plan.
  static constexpr std::size_t kMostConfigurations = 2'000'000;

  explicit PlanHistory(Plan initial = {}) : current_{std::move(initial), 0} {}

  const Plan& Current() const { return current_.plan; }
  // The file the plan belongs to, "" for an untitled one.
  const std::string& FileName() const { return fileName_; }
  // The next value, a step named name; the values undone before it are dropped. Values typed
  // into one input, one after the other (the same typing key, nothing undone between), are one
  // step, as typing is; typed back to the value it began from, the step is gone. row: the row
  // the step concerns, shown selected when it is undone or redone.
  void Push(Plan next, std::string name, std::string typing = {},
            std::optional<uint32_t> row = std::nullopt);
  // A plan of another file (or none: a new plan): one step, undone back to the plan and the
  // file it replaced. The plan taken is the saved one.
  void Open(Plan plan, std::string fileName, std::string name);
  // A new start (the page's copy of unsaved work offered back): no history, modified or not.
  void Reset(Plan plan, std::string fileName, bool modified = false);
  bool Undo();
  bool Redo();
  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  // The names of the step that Undo and Redo would take back or again; "" when none.
  std::string UndoName() const { return undo_.empty() ? std::string() : current_.name; }
  std::string RedoName() const { return redo_.empty() ? std::string() : redo_.back().name; }
  // The row of the step last undone, redone or pushed, if it concerns one.
  std::optional<uint32_t> LastRow() const { return lastRow_; }

  // The shown value reached the file; fileName "" keeps the plan's file.
  void MarkSaved(const std::string& fileName = {});
  bool Modified() const { return current_.id != savedId_; }

 private:
  struct Step {
    Plan plan;
    std::uint64_t id = 0;  // which value this is, so that undoing back to a save is not modified
    std::string name = {};  // of the change that led to this value
    std::optional<uint32_t> row = {};
    // A step that opened a file: the file on the other side of it (the one replaced while it
    // is shown, the opened one while it is undone).
    std::optional<std::string> otherFile = {};
    std::uint64_t otherSavedId = 0;  // and which value of that file was saved
  };

  void SwapFiles(Step& step);

  void Enter(Step next);
  void KeepWithinBudget();

  Step current_;
  std::deque<Step> undo_;
  std::deque<Step> redo_;
  std::uint64_t nextId_ = 1;
  std::uint64_t savedId_ = 0;
  std::string typing_;  // the input of the last step while it is being typed into
  std::string fileName_;
  std::optional<uint32_t> lastRow_;
};

}  // namespace planner
