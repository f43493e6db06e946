#pragma once
// The page's undo history: the plan values before and after each change. A value costs little
// beside what a designer types, and restoring one cannot go wrong the way replaying a change can.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "calc/plan.h"

class PlanHistory {
 public:
  static constexpr std::size_t kMostSteps = 200;

  explicit PlanHistory(Plan initial = {}) : current_{std::move(initial), 0} {}

  const Plan& Current() const { return current_.plan; }
  // The file the plan belongs to, "" for an untitled one.
  const std::string& FileName() const { return fileName_; }
  // The next value; the values undone before it are dropped. Values typed into one input, one
  // after the other (the same typing key, nothing undone between), are one step, as typing is;
  // typed back to the value it began from, the step is gone. Typing changes the inputs only.
  void Push(Plan next, std::string typing = {});
  // A plan opened from its file: one step, undone back to the plan and the file it replaced.
  // The opened plan is the saved one.
  void Open(Plan plan, std::string fileName);
  // A new start (the page's copy of unsaved work offered back): no history, modified.
  void Reset(Plan plan, std::string fileName, bool modified = false);
  bool Undo();
  bool Redo();
  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }

  // The shown value reached the file; fileName "" keeps the plan's file.
  void MarkSaved(const std::string& fileName = {});
  bool Modified() const { return current_.id != savedId_; }

 private:
  struct Step {
    Plan plan;
    std::uint64_t id = 0;  // which value this is, so that undoing back to a save is not modified
    // A step that opened a file: the file on the other side of it (the one replaced while it
    // is shown, the opened one while it is undone).
    std::optional<std::string> otherFile = {};
  };

  void Enter(Step next);

  Step current_;
  std::deque<Step> undo_;
  std::deque<Step> redo_;
  std::uint64_t nextId_ = 1;
  std::uint64_t savedId_ = 0;
  std::string typing_;  // the input of the last step while it is being typed into
  std::string fileName_;
};
