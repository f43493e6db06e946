#pragma once
// The page's undo history: the plan values before and after each change. A value costs little
// beside what a designer types, and restoring one cannot go wrong the way replaying a change can.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include "calc/plan.h"

class PlanHistory {
 public:
  static constexpr std::size_t kMostSteps = 200;

  explicit PlanHistory(Plan initial = {}) : current_{std::move(initial), 0} {}

  const Plan& Current() const { return current_.plan; }
  // The next value; the values undone before it are dropped. Values typed into one input, one
  // after the other (the same typing key, nothing undone between), are one step, as typing is.
  void Push(Plan next, std::string typing = {});
  // A new start (a plan opened): no history; modified when it holds work never saved (a copy
  // kept by the page, offered back).
  void Reset(Plan plan, bool modified = false);
  bool Undo();
  bool Redo();
  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }

  void MarkSaved() {
    savedId_ = current_.id;
    typing_.clear();  // undo goes back to the saved value first
  }
  bool Modified() const { return current_.id != savedId_; }

 private:
  struct Step {
    Plan plan;
    std::uint64_t id = 0;  // which value this is, so that undoing back to a save is not modified
  };

  Step current_;
  std::deque<Step> undo_;
  std::deque<Step> redo_;
  std::uint64_t nextId_ = 1;
  std::uint64_t savedId_ = 0;
  std::string typing_;  // the input of the last step while it is being typed into
};
