/*
 * Moves whole plan values between the current step and two stacks, giving each new value a fresh
 * id. Undo and redo carry the id along with the plan, so comparing it with the saved id tells
 * whether the shown value is the saved one. Undo and Redo also end a run of typing, even when
 * there is nothing to move.
 */
#include "web/bindings/plan_history.h"

void PlanHistory::Push(Plan next, std::string typing) {
  // Typing "3" and then "30" under one key replaces the current value without a new undo step, so
  // one undo returns to the value before "3".
  if (!typing.empty() && typing == typing_ && redo_.empty() && !undo_.empty()) {
    // The same typing goes on: the step keeps the value from before it began.
    current_ = Step{std::move(next), nextId_++};
    return;
  }
  typing_ = std::move(typing);
  undo_.push_back(std::move(current_));
  if (undo_.size() > kMostSteps) undo_.pop_front();
  redo_.clear();
  current_ = Step{std::move(next), nextId_++};
}

void PlanHistory::Reset(Plan plan, bool modified) {
  undo_.clear();
  redo_.clear();
  typing_.clear();
  current_ = Step{std::move(plan), nextId_++};
  // Id 0 belongs to the constructor's value alone, since nextId_ starts at 1. With savedId_ at 0
  // the plan therefore counts as modified until MarkSaved.
  savedId_ = modified ? 0 : current_.id;
}

bool PlanHistory::Undo() {
  typing_.clear();
  if (undo_.empty()) return false;
  redo_.push_back(std::move(current_));
  current_ = std::move(undo_.back());
  undo_.pop_back();
  return true;
}

bool PlanHistory::Redo() {
  typing_.clear();
  if (redo_.empty()) return false;
  undo_.push_back(std::move(current_));
  current_ = std::move(redo_.back());
  redo_.pop_back();
  return true;
}
