#include "web/bindings/plan_history.h"

#include <utility>

namespace {

bool SameInputs(const Plan& a, const Plan& b) {
  return a.planning == b.planning && a.disks == b.disks && a.project == b.project;
}

}  // namespace

void PlanHistory::Enter(Step next) {
  undo_.push_back(std::move(current_));
  if (undo_.size() > kMostSteps) undo_.pop_front();
  redo_.clear();
  current_ = std::move(next);
}

void PlanHistory::Push(Plan next, std::string typing) {
  if (!typing.empty() && typing == typing_ && redo_.empty() && !undo_.empty()) {
    // The same typing goes on: the step keeps the value from before it began.
    if (SameInputs(next, undo_.back().plan)) {
      // Back where it began: nothing is left to undo, and the value is the one before it.
      current_ = std::move(undo_.back());
      undo_.pop_back();
      typing_.clear();
      return;
    }
    current_ = Step{std::move(next), nextId_++};
    return;
  }
  typing_ = std::move(typing);
  Enter(Step{std::move(next), nextId_++});
}

void PlanHistory::Open(Plan plan, std::string fileName) {
  typing_.clear();
  std::swap(fileName_, fileName);
  Enter(Step{std::move(plan), nextId_++, std::move(fileName)});
  savedId_ = current_.id;
}

void PlanHistory::Reset(Plan plan, std::string fileName, bool modified) {
  undo_.clear();
  redo_.clear();
  typing_.clear();
  fileName_ = std::move(fileName);
  current_ = Step{std::move(plan), nextId_++};
  savedId_ = modified ? 0 : current_.id;
}

bool PlanHistory::Undo() {
  typing_.clear();
  if (undo_.empty()) return false;
  if (current_.otherFile) std::swap(fileName_, *current_.otherFile);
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
  if (current_.otherFile) std::swap(fileName_, *current_.otherFile);
  return true;
}

void PlanHistory::MarkSaved(const std::string& fileName) {
  savedId_ = current_.id;
  typing_.clear();  // undo goes back to the saved value first
  if (!fileName.empty()) fileName_ = fileName;
}
