// Retention per configuration: the storage required, the share held and the days held.
#include <gtest/gtest.h>

#include "calc/plan.h"
#include "calc/retention.h"
#include "tests/calc/worked_examples.h"

namespace {

// The default record stores 0.01134219125378877 TB a day.
constexpr double kDefaultPerDayTB = 0.01134219125378877;

Plan PlanOf(std::vector<std::optional<uint32_t>> retentions, uint32_t availableTB) {
  Plan plan;
  plan.configs.SetCapacity(static_cast<uint32_t>(retentions.size()));
  for (uint32_t slot = 0; slot < retentions.size(); ++slot) {
    ConfigData c;
    c.ConfigName = "C" + std::to_string(slot);
    c.RetentionDays = retentions[slot];
    plan.configs.RestoreConfig(slot, c);
  }
  plan.planning.AvailableStorageSpace = availableTB;
  return plan;
}

// Without a retention of its own anywhere, the texts and figures are those of one retention:
// the days held are the Maximum Recording Duration's number.
TEST(Retention, NoneOfItsOwnKeepsEveryPlanningFigure) {
  const Plan plan = PlanOf({std::nullopt, std::nullopt}, 1);
  const StorageCapacity capacity = CapacityPlanningOf(plan);
  EXPECT_EQ(capacity.StorageRequiredText, "0.681 TB");
  EXPECT_EQ(capacity.MaxRecordingDurationText, "44.083 days");
  EXPECT_EQ(capacity.RetentionHeldText, "");
  const RetentionFigures figures = RetentionFiguresOf(plan.configs, capacity);
  EXPECT_FALSE(figures.Used);
  EXPECT_EQ(figures.RequiredTB, 30 * capacity.TotalStoragePerDayTB);
  EXPECT_EQ(DaysHeldText(DaysHeld(plan.configs.Slot(0), capacity, figures)), "44.083 days");
}

// By hand: 90 days and 30 (the expected duration) of the default record need
// 120 × 0.011342 = 1.361 TB. 1 TB holds 1 / 1.361 = 73.47 % of each: 66.1 and 22.0 days;
// 2 TB hold 146.9 %, every retention with 46 % to spare.
TEST(Retention, WorkedExampleOfTwoRetentions) {
  Plan plan = PlanOf({90u, std::nullopt}, 1);
  StorageCapacity capacity = CapacityPlanningOf(plan);
  EXPECT_EQ(capacity.StorageRequiredText, "1.361 TB");
  EXPECT_EQ(capacity.RetentionHeldText, "holds 73 % of each configuration's retention");
  RetentionFigures figures = RetentionFiguresOf(plan.configs, capacity);
  EXPECT_NEAR(figures.RequiredTB, 120 * kDefaultPerDayTB, 1e-15);
  EXPECT_NEAR(DaysHeld(plan.configs.Slot(0), capacity, figures), 90 / (120 * kDefaultPerDayTB), 1e-9);
  EXPECT_NEAR(DaysHeld(plan.configs.Slot(1), capacity, figures), 30 / (120 * kDefaultPerDayTB), 1e-9);

  plan.planning.AvailableStorageSpace = 2;
  capacity = CapacityPlanningOf(plan);
  EXPECT_EQ(capacity.RetentionHeldText, "holds every retention, 46 % to spare");
}

struct HeldCase {
  const char* name;
  std::vector<std::optional<uint32_t>> retentions;
  uint32_t available;
  double expected;
  const char* required;
  const char* held;
};

class HeldTexts : public ::testing::TestWithParam<HeldCase> {};

TEST_P(HeldTexts, WordedAsThePlanningResults) {
  const HeldCase& c = GetParam();
  Plan plan = PlanOf(c.retentions, c.available);
  plan.planning.ExpectedRecordDurationDays = c.expected;
  const StorageCapacity capacity = CapacityPlanningOf(plan);
  EXPECT_EQ(capacity.StorageRequiredText, c.required);
  EXPECT_EQ(capacity.RetentionHeldText, c.held);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HeldTexts,
    ::testing::Values(
        // A configuration of its own days needs storage even when the expected duration is 0.
        HeldCase{"OwnDaysWithoutExpected", {30u, std::nullopt}, 1, 0, "0.340 TB",
                 "holds every retention, 193 % to spare"},
        HeldCase{"NothingAvailable", {30u}, 0, 30, "0.340 TB",
                 "holds 0 % of each configuration's retention"},
        HeldCase{"ExactlyHeldIsNotRoundedUp", {88u}, 1, 30, "0.998 TB",
                 "holds every retention, 0 % to spare"},
        HeldCase{"JustShortIsNot100", {89u}, 1, 30, "1.009 TB",
                 "holds 99 % of each configuration's retention"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A configuration with a count the file held as no number gives no figure: the retention sums
// and the recorders leave it out and name it, as the totals do.
Plan PlanWithOneToMend() {
  Plan plan = PlanOf({90u, std::nullopt, 60u}, 1);
  ConfigData toMend = plan.configs.Slot(2);
  toMend.SetNumber(&ConfigData::NumberOfCamera, 0);
  toMend.NumbersAsWritten.emplace_back(&ConfigData::NumberOfCamera, "-5");
  plan.configs.RestoreConfig(2, toMend);
  plan.recorders = RecorderModel{};
  return plan;
}

}  // namespace

TEST(Retention, AConfigurationToMendIsLeftOutOfRetentionAndRecorders) {
  const Plan plan = PlanWithOneToMend();
  const StorageCapacity capacity = CapacityPlanningOf(plan);
  EXPECT_EQ(capacity.StorageRequiredText, "1.361 TB without 1 configuration (C2)");
  EXPECT_EQ(capacity.RetentionHeldText,
            "holds 73 % of each configuration's retention without 1 configuration (C2)");
  const RetentionFigures figures = RetentionFiguresOf(plan.configs, capacity);
  EXPECT_NEAR(figures.RequiredTB, 120 * kDefaultPerDayTB, 1e-15);
  EXPECT_EQ(DaysHeld(plan.configs.Slot(2), capacity, figures), 0);

  const RecorderPlan recorders = PlanRecorders(plan.configs, 30, *plan.recorders);
  ASSERT_EQ(recorders.Recorders.size(), 1u);
  EXPECT_EQ(RecorderConfigurationsText(plan.configs, recorders.Recorders[0]), "C0 × 1, C1 × 1");
  EXPECT_TRUE(RecorderPlanText(recorders).ends_with(" without 1 configuration (C2)"));
}

TEST(Retention, EveryConfigurationToMendGivesNoRetentionOrRecorderFigure) {
  Plan plan = PlanWithOneToMend();
  for (const uint32_t slot : {0u, 1u}) {
    ConfigData toMend = plan.configs.Slot(slot);
    toMend.NumbersAsWritten.emplace_back(&ConfigData::FrameRate, "NaN");
    plan.configs.RestoreConfig(slot, toMend);
  }
  const StorageCapacity capacity = CapacityPlanningOf(plan);
  EXPECT_EQ(capacity.StorageRequiredText, kNoConfigurationFiguresText);
  EXPECT_EQ(capacity.RetentionHeldText, kNoConfigurationFiguresText);
  const RecorderPlan recorders = PlanRecorders(plan.configs, 30, *plan.recorders);
  EXPECT_TRUE(recorders.Recorders.empty());
  EXPECT_EQ(RecorderPlanText(recorders), kNoConfigurationFiguresText);
}
