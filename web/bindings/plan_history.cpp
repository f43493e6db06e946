#include "web/bindings/plan_history.h"

void PlanHistory::Push(Plan next) {
  undo_.push_back(std::move(current_));
  if (undo_.size() > kMostSteps) undo_.pop_front();
  redo_.clear();
  current_ = Step{std::move(next), nextId_++};
}

void PlanHistory::Reset(Plan plan) {
  undo_.clear();
  redo_.clear();
  current_ = Step{std::move(plan), nextId_++};
  savedId_ = current_.id;
}

bool PlanHistory::Undo() {
  if (undo_.empty()) return false;
  redo_.push_back(std::move(current_));
  current_ = std::move(undo_.back());
  undo_.pop_back();
  return true;
}

bool PlanHistory::Redo() {
  if (redo_.empty()) return false;
  undo_.push_back(std::move(current_));
  current_ = std::move(redo_.back());
  redo_.pop_back();
  return true;
}
