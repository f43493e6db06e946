#include "planner/plan_history.h"

#include <utility>

namespace planner {

namespace {

bool SameInputs(const Plan& a, const Plan& b) {
  return a.planning == b.planning && a.disks == b.disks && a.project == b.project &&
         a.recorders == b.recorders;
}

}  // namespace

void PlanHistory::KeepWithinBudget() {
  std::size_t held = 0;
  for (const Step& step : undo_) held += step.plan.configs.UsedCount();
  while ((undo_.size() > kMostSteps || held > kMostConfigurations) && undo_.size() > 1) {
    held -= undo_.front().plan.configs.UsedCount();
    undo_.pop_front();
  }
}

void PlanHistory::Enter(Step next) {
  undo_.push_back(std::move(current_));
  redo_.clear();
  current_ = std::move(next);
  lastRow_ = current_.row;
  KeepWithinBudget();
}

void PlanHistory::Push(Plan next, std::string name, std::string typing,
                       std::optional<uint32_t> row) {
  if (!typing.empty() && typing == typing_ && redo_.empty() && !undo_.empty()) {
    // The same typing goes on: the step keeps the value from before it began.
    if (SameInputs(next, undo_.back().plan)) {
      // Back where it began: nothing is left to undo, and the value is the one before it.
      current_ = std::move(undo_.back());
      undo_.pop_back();
      typing_.clear();
      return;
    }
    current_ = Step{std::move(next), nextId_++, std::move(name), row};
    return;
  }
  typing_ = std::move(typing);
  Enter(Step{std::move(next), nextId_++, std::move(name), row});
}

void PlanHistory::Open(Plan plan, std::string fileName, std::string name) {
  typing_.clear();
  std::swap(fileName_, fileName);
  Enter(Step{std::move(plan), nextId_++, std::move(name), std::nullopt, std::move(fileName),
             savedId_});
  savedId_ = current_.id;
}

void PlanHistory::Reset(Plan plan, std::string fileName, bool modified) {
  undo_.clear();
  redo_.clear();
  typing_.clear();
  lastRow_.reset();
  fileName_ = std::move(fileName);
  current_ = Step{std::move(plan), nextId_++};
  savedId_ = modified ? 0 : current_.id;
}

// Each file keeps its own saved value, so that undoing an Open shows the plan it replaced as
// saved or not as it was.
void PlanHistory::SwapFiles(Step& step) {
  if (!step.otherFile) return;
  std::swap(fileName_, *step.otherFile);
  std::swap(savedId_, step.otherSavedId);
}

bool PlanHistory::Undo() {
  typing_.clear();
  if (undo_.empty()) return false;
  SwapFiles(current_);
  lastRow_ = current_.row;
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
  SwapFiles(current_);
  lastRow_ = current_.row;
  return true;
}

void PlanHistory::MarkSaved(const std::string& fileName) {
  savedId_ = current_.id;
  typing_.clear();  // undo goes back to the saved value first
  if (!fileName.empty()) fileName_ = fileName;
}

}  // namespace planner
