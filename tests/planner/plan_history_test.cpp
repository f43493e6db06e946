// The history keeps what can be undone within its bounds, and says which step is which.
#include "planner/plan_history.h"

#include <gtest/gtest.h>

namespace {

using planner::PlanHistory;

Plan WithConfigurations(uint32_t count) {
  Plan plan;
  // Room is made first, because RestoreConfig puts each record into a slot by its number.
  plan.configs.SetCapacity(count);
  for (uint32_t slot = 0; slot < count; ++slot) {
    ConfigData record;
    record.ConfigName = "C" + std::to_string(slot);
    plan.configs.RestoreConfig(slot, record);
  }
  return plan;
}

TEST(PlanHistory, KeepsAtMostItsStepsAndAtLeastOne) {
  PlanHistory history;
  // Five pushes more than the history may hold, so the five oldest steps must be gone when the
  // undo steps are counted.
  for (std::size_t step = 0; step < PlanHistory::kMostSteps + 5; ++step) {
    Plan next = history.Current();
    // The value grows with each step, so no two pushed plans are alike.
    next.planning.AvailableStorageSpace = static_cast<uint32_t>(step + 2);
    history.Push(std::move(next), "step " + std::to_string(step));
  }
  std::size_t undone = 0;
  while (history.Undo()) ++undone;
  EXPECT_EQ(undone, PlanHistory::kMostSteps);

  // A large plan's values are many: fewer of them are kept, but never none.
  PlanHistory large(WithConfigurations(1000));
  // The second bound counts configurations over all kept plans: with 1000 in each plan, every step
  // uses up 1000 of the budget.
  const std::size_t budgetSteps = PlanHistory::kMostConfigurations / 1000;
  for (std::size_t step = 0; step < budgetSteps + 3; ++step) {
    Plan next = large.Current();
    next.planning.AvailableStorageSpace = static_cast<uint32_t>(step + 2);
    large.Push(std::move(next), "step");
  }
  undone = 0;
  while (large.Undo()) ++undone;
  EXPECT_LE(undone, budgetSteps);
  EXPECT_GE(undone, 1u);
}

TEST(PlanHistory, NamesTheStepsThatUndoAndRedoWouldTake) {
  PlanHistory history;
  EXPECT_EQ(history.UndoName(), "");
  // The pushed plan is the current one unchanged, yet each push counts as a step. Leaving out
  // steps without a change is up to the caller.
  history.Push(history.Current(), "Add Gate", {}, 3);
  history.Push(history.Current(), "Edit Gate", {}, 3);
  EXPECT_EQ(history.UndoName(), "Edit Gate");
  history.Undo();
  EXPECT_EQ(history.UndoName(), "Add Gate");
  EXPECT_EQ(history.RedoName(), "Edit Gate");
  // Both steps were pushed with row 3, and the row is still known after an undo.
  EXPECT_EQ(history.LastRow(), 3u);
}

}  // namespace
