/*
 * Checks which values of a plan are reported as outside their ranges, in what words and in what
 * order. The table tests start from LobbyPlan, which has nothing to report, push one value out
 * through a function held in the row, and compare the single problem from PlanValueProblems with
 * an exact text. The second table also fills a WrittenPlan, which carries texts as a file held
 * them, and passes it along with the plan. The remaining tests cover values right at their limits
 * and the joined message for a long list.
 */
#include "calc/plan_validation.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "calc/editor_rules.h"

namespace {

// A plan of one configuration "Lobby" whose values all lie inside their ranges.
Plan LobbyPlan() {
  // A new configuration takes three steps in this order: reserving writes the index into slot, the
  // record is filled in there, and the commit comes last, once the name is set.
  Plan plan;
  uint32_t slot = 0;
  plan.configs.ReserveSlotForNew(slot);
  plan.configs.Slot(slot).ConfigName = "Lobby";
  plan.configs.CommitNewConfig(slot);
  return plan;
}

// Slot 0 holds Lobby because LobbyPlan reserves in an empty set. The reference leads into the
// plan, so writing through it changes the plan under test.
ConfigData& Lobby(Plan& plan) { return plan.configs.Slot(0); }

// The change works on a plan that is otherwise valid, and text is the whole of the one problem
// expected, so a row must put just one value out of range.
struct Case {
  const char* name;
  std::function<void(Plan&)> change;
  const char* text;
};

// One row per record field and per input: the value just past the range is listed with the
// configuration's name, the field, the value and the range.
TEST(PlanValueProblems, EveryFieldAndInputPastItsRange) {
  // Captured by value in the rows that use it. NaN is neither below nor above any limit, so it has
  // to be reported as no number rather than by comparison with the range.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {"Cameras", [](Plan& p) { Lobby(p).NumberOfCamera = 4294967291u; },
       "Lobby: Number of Cameras is 4294967291, allowed 0 to 65000"},
      {"FrameRate", [](Plan& p) { Lobby(p).FrameRate = 1001; },
       "Lobby: Frame-rate is 1001, allowed 0 to 1000"},
      {"BitRate", [](Plan& p) { Lobby(p).VideoBitRate = 65001; },
       "Lobby: Bit-rate is 65001, allowed 0 to 65000 kbps"},
      {"Hours", [](Plan& p) { Lobby(p).HoursPerDay = 25; },
       "Lobby: Hours per Day is 25, allowed 0 to 24"},
      {"PreAlarm", [](Plan& p) { Lobby(p).PreAlarmDuration = 65001; },
       "Lobby: Pre-Alarm Recording Duration is 65001, allowed 0 to 65000 seconds"},
      {"PostAlarm", [](Plan& p) { Lobby(p).PostAlarmDuration = 65001; },
       "Lobby: Post-Alarm Recording Duration is 65001, allowed 0 to 65000 seconds"},
      {"Alarms", [](Plan& p) { Lobby(p).AlarmsPerHours = 65001; },
       "Lobby: Expected Number of Alarms is 65001, allowed 0 to 65000 per hour"},
      {"ImagePercent", [](Plan& p) { Lobby(p).SaveImageForPercentAlarms = 101; },
       "Lobby: For % Alarms is 101, allowed 0 to 100 %"},
      {"MetaDataFrameRate", [](Plan& p) { Lobby(p).MetaDataRecordFrameRate = 1001; },
       "Lobby: Meta-data Recording Frame-rate is 1001, allowed 0 to 1000"},
      {"ObjectExistence", [](Plan& p) { Lobby(p).ObjExistancePercent = 101; },
       "Lobby: Expected Object Existence in the Scene is 101, allowed 0 to 100 %"},
      {"ObjectCount", [](Plan& p) { Lobby(p).AvgNumOfObjects = 65001; },
       "Lobby: Expected Average Number of Objects in the Scene is 65001, allowed 0 to 65000"},
      {"MotionFrameRate", [](Plan& p) { Lobby(p).MotionRecordFrameRate = 65001; },
       "Lobby: Motion History Recording Frame-rate is 65001, allowed 0 to 65000"},
      {"NegativeDuration", [](Plan& p) { p.planning.ExpectedRecordDurationDays = -5; },
       "Expected Recording Duration is -5, allowed 0 to 100000 days"},
      {"LongDuration", [](Plan& p) { p.planning.ExpectedRecordDurationDays = 100000.5; },
       "Expected Recording Duration is 100000.5, allowed 0 to 100000 days"},
      {"AvailableStorage", [](Plan& p) { p.planning.AvailableStorageSpace = 4294967291u; },
       "Available Storage Space is 4294967291, allowed 0 to 2147483647 TB"},
      {"AvailableStorageInGB",
       [](Plan& p) {
         // One past the largest value, which is the same 2147483647 for GB as for TB; the unit
         // only changes the end of the text.
         p.planning.AvailableStorageSpace = 2147483648u;
         p.planning.AvailableStorageSpaceUnit = "GB";
       },
       "Available Storage Space is 2147483648, allowed 0 to 2147483647 GB"},
      {"DiskSize", [](Plan& p) { p.disks.DiskSizeTB = 150; },
       "Disk Size is 150, allowed 0.5 to 100 TB, one decimal, taken as 100"},
      {"DiskSizeTwoDecimals", [](Plan& p) { p.disks.DiskSizeTB = 8.25; },
       "Disk Size is 8.25, allowed 0.5 to 100 TB, one decimal, taken as 8.3"},
      {"DiskSizeNotANumber", [nan](Plan& p) { p.disks.DiskSizeTB = nan; },
       "Disk Size is nan, which is not a number; allowed 0.5 to 100 TB, one decimal, taken as 8"},
      {"DisksPerArray", [](Plan& p) { p.disks.DisksPerArray = 33; },
       "Disks per Array for RAID 5 is 33, allowed 3 to 32, taken as 32"},
      {"DisksPerArrayOdd",
       [](Plan& p) {
         // The level has to change too: 5 disks are allowed for RAID 5, whose range starts at 3,
         // while RAID 10 goes in steps of 2 from 4, so 5 is taken as 4.
         p.disks.Level = RaidLevel::Raid10;
         p.disks.DisksPerArray = 5;
       },
       "Disks per Array for RAID 10 is 5, allowed 4 to 32, in steps of 2, taken as 4"},
      {"HotSpares", [](Plan& p) { p.disks.HotSpares = 17; },
       "Hot Spares is 17, allowed 0 to 16, taken as 16"},
      {"Reserve", [](Plan& p) { p.disks.ReservePercent = 60; },
       "Reserve is 60, allowed 0 to 50 %, taken as 50"},
      {"DurationNotANumber", [nan](Plan& p) { p.planning.ExpectedRecordDurationDays = nan; },
       "Expected Recording Duration is nan, which is not a number; allowed 0 to 100000 days"},
      {"DurationInfinite",
       [](Plan& p) {
         // Infinity gets other words than NaN. The duration's text names no replacement, unlike
         // the disk size, where minus infinity is taken as the smallest size, 0.5.
         p.planning.ExpectedRecordDurationDays = std::numeric_limits<double>::infinity();
       },
       "Expected Recording Duration is inf, which is not a finite number; allowed 0 to 100000 "
       "days"},
      {"DiskSizeInfinite",
       [](Plan& p) { p.disks.DiskSizeTB = -std::numeric_limits<double>::infinity(); },
       "Disk Size is -inf, which is not a finite number; allowed 0.5 to 100 TB, one decimal, "
       "taken as 0.5"},
      {"Resolution", [](Plan& p) { Lobby(p).VidResolution = "1000 x 1000"; },
       "Lobby: Video Resolution is \"1000 x 1000\", allowed one of the 57 listed resolutions, as "
       "\"128 x 80 (SQCIF NTSC)\""},
      {"Encoding", [](Plan& p) { Lobby(p).VidEncoding = "h.264"; },
       "Lobby: Encoding is \"h.264\", allowed \"H.264\" or \"H.265\""},
      {"RecordingMode", [](Plan& p) { Lobby(p).RecordingMode = "Sometimes"; },
       "Lobby: Recording Mode is \"Sometimes\", allowed \"Continuous\", \"No Recording\", \"Rule "
       "Based - Scheduled\", \"Rule Based - On Alarm\" or \"Rule Based - Scheduled and On Alarm "
       "both\""},
      {"SaveImage", [](Plan& p) { Lobby(p).SaveAlarmImageEnabled = ""; },
       "Lobby: Save Image on Alarm Enabled is \"\", allowed \"Yes\" or \"No\""},
      {"MetaData", [](Plan& p) { Lobby(p).MetaDataRecordingEnabled = "1"; },
       "Lobby: Video Analytics Meta-data Recording Enabled is \"1\", allowed \"Yes\" or \"No\""},
      {"Motion", [](Plan& p) { Lobby(p).MotionRecordEnabled = "YES"; },
       "Lobby: Motion History Recording Enabled is \"YES\", allowed \"Yes\" or \"No\""},
      {"GridSize", [](Plan& p) { Lobby(p).MotionRecordGridSize = "16 x 16"; },
       "Lobby: Motion History Recording Grid-size is \"16 x 16\", allowed \"2 X 2\", \"4 X 4\", "
       "\"8 X 8\", \"16 X 16\", \"32 X 32\", \"64 X 64\", \"128 X 128\" or \"256 X 256\""},
      {"Unit", [](Plan& p) { p.planning.AvailableStorageSpaceUnit = "PB"; },
       "Available Storage Space Unit is \"PB\", allowed \"GB\" or \"TB\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Built anew for each row, so a value put out of range by one row can't add a problem to the
    // next.
    Plan plan = LobbyPlan();
    c.change(plan);
    const auto problems = PlanValueProblems(plan);
    // More than one would mean that another field was reported as well. The check also guards the
    // index below, and a mismatch ends the test with the remaining rows not run.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].Text(), c.text);
  }
}

// The texts a file held where the plan keeps them as written (a count no count holds, a
// planning input that is no number, the disk inputs and unit as read): each is named as written,
// with what it is when it is no number; a text of a valid value passes. Which texts a reader
// keeps as written is tested with the reader (FileValueForms).
TEST(PlanValueProblems, ValuesAsTheFileWroteThem) {
  // Hides the outer Case within this test. A row may write to either argument, because the plan
  // itself keeps the texts of counts, days and space, while those of the unit and the disk inputs
  // go into WrittenPlan.
  struct Case {
    const char* name;
    std::function<void(Plan&, WrittenPlan&)> write;
    const char* text;  // nullptr: no problem
  };
  // Makes a row's function from its text. The pointer is captured by value and stays valid because
  // the texts are string literals.
  const auto cameras = [](const char* text) {
    return [text](Plan& plan, WrittenPlan&) {
      // 0 is inside the range, so the problem reported can come only from the text added next.
      Lobby(plan).SetNumber(&ConfigData::NumberOfCamera, 0);
      Lobby(plan).NumbersAsWritten.emplace_back(&ConfigData::NumberOfCamera, text);
    };
  };
  const auto days = [](const char* text) {
    return [text](Plan& plan, WrittenPlan&) {
      plan.planning.ExpectedRecordDurationDays = 0;
      plan.planning.ExpectedRecordDurationAsWritten = text;
    };
  };
  // What the text is decides the words: -5 and the twenty digits are numbers and get just the
  // range, 1.5 is called not whole, and words or an empty text are called not a number. The
  // replacement depends on the input: -8 disks per array are taken as 8, -1 spares as 0, a reserve
  // of "5 %" as 5. A unit passes as "g", but "raid5" does not pass for "RAID 5".
  const Case cases[] = {
      {"NegativeCount", cameras("-5"), "Lobby: Number of Cameras is -5, allowed 0 to 65000"},
      {"CountNotANumber", cameras("nan"),
       "Lobby: Number of Cameras is nan, which is not a number; allowed 0 to 65000"},
      {"CountInfinite", cameras("inf"),
       "Lobby: Number of Cameras is inf, which is not a finite number; allowed 0 to 65000"},
      {"CountWithFraction", cameras("1.5"),
       "Lobby: Number of Cameras is 1.5, which is not a whole number; allowed 0 to 65000"},
      {"CountWithWords", cameras("4 cameras"),
       "Lobby: Number of Cameras is 4 cameras, which is not a number; allowed 0 to 65000"},
      {"EmptyCount", cameras(""),
       "Lobby: Number of Cameras is empty, which is not a number; allowed 0 to 65000"},
      {"TwentyDigits", cameras("12345678901234567890"),
       "Lobby: Number of Cameras is 12345678901234567890, allowed 0 to 65000"},
      {"DaysNotANumber", days("nan"),
       "Expected Recording Duration is nan, which is not a number; allowed 0 to 100000 days"},
      {"DaysWithWords", days("30 days"),
       "Expected Recording Duration is 30 days, which is not a number; allowed 0 to 100000 days"},
      {"NegativeDays",
       [](Plan& plan, WrittenPlan&) { plan.planning.ExpectedRecordDurationDays = -5; },
       "Expected Recording Duration is -5, allowed 0 to 100000 days"},
      {"NegativeSpace",
       [](Plan& plan, WrittenPlan&) { plan.planning.AvailableStorageSpaceAsWritten = "-5"; },
       "Available Storage Space is -5, allowed 0 to 2147483647 TB"},
      {"UnknownUnit", [](Plan&, WrittenPlan& w) { w.unit = "PB"; },
       "Available Storage Space Unit is \"PB\", allowed \"GB\" or \"TB\", taken as \"TB\""},
      {"EmptyUnit", [](Plan&, WrittenPlan& w) { w.unit = ""; },
       "Available Storage Space Unit is \"\", allowed \"GB\" or \"TB\", taken as \"TB\""},
      {"UnitBeginning", [](Plan&, WrittenPlan& w) { w.unit = "g"; }, nullptr},
      {"DiskSizeNotANumber", [](Plan&, WrittenPlan& w) { w.diskSize = "nan"; },
       "Disk Size is nan, which is not a number; allowed 0.5 to 100 TB, one decimal, taken as 8"},
      {"UnknownLevel", [](Plan&, WrittenPlan& w) { w.raidLevel = "RAID 9"; },
       "RAID Level is \"RAID 9\", allowed \"JBOD\", \"RAID 0\", \"RAID 1\", \"RAID 5\", "
       "\"RAID 6\" or \"RAID 10\", taken as \"RAID 5\""},
      {"LevelInOtherCase", [](Plan&, WrittenPlan& w) { w.raidLevel = "raid5"; },
       "RAID Level is \"raid5\", allowed \"JBOD\", \"RAID 0\", \"RAID 1\", \"RAID 5\", "
       "\"RAID 6\" or \"RAID 10\", taken as \"RAID 5\""},
      {"NegativeDisksPerArray", [](Plan&, WrittenPlan& w) { w.disksPerArray = "-8"; },
       "Disks per Array for RAID 5 is -8, allowed 3 to 32, taken as 8"},
      {"NegativeSpares", [](Plan&, WrittenPlan& w) { w.hotSpares = "-1"; },
       "Hot Spares is -1, allowed 0 to 16, taken as 0"},
      {"ReserveWithWords", [](Plan&, WrittenPlan& w) { w.reservePercent = "5 %"; },
       "Reserve is 5 %, which is not a number; allowed 0 to 50 %, taken as 5"},
      {"MeasurementLeftOut",
       [](Plan&, WrittenPlan& w) {
         // Entry 0 belongs to the configuration in slot 0. The problem is built with an empty
         // configuration name, yet the expected text begins with Lobby, so PlanValueProblems has
         // to fill the name in.
         w.configurations.resize(1);
         w.configurations[0].measurementLeftOut =
             PlanValueProblem{{}, "Measurement Recording 1 Width", "70000", "0 to 65535", {}};
       },
       "Lobby: Measurement Recording 1 Width is 70000, allowed 0 to 65535"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Plan plan = LobbyPlan();
    WrittenPlan written;
    c.write(plan, written);
    const auto problems = PlanValueProblems(plan, written);
    if (c.text == nullptr) {
      EXPECT_TRUE(problems.empty()) << problems.front().Text();
    } else {
      ASSERT_EQ(problems.size(), 1u);
      EXPECT_EQ(problems[0].Text(), c.text);
    }
  }
}

TEST(PlanValueProblems, LimitsThemselvesAndFreeSlotsPass) {
  Plan plan = LobbyPlan();
  // Covers whichever fields the table of limits lists, so a limit added there is tested without a
  // change here. In the assignment limit.field is read first and gives the pointer to member that
  // .* applies.
  for (const NumericInputLimit& limit : kNumericInputLimits)
    Lobby(plan).*limit.field = limit.largest;
  plan.planning = {2147483647u, 100000, "TB"};
  // 32 disks are both the largest count for RAID 10 and a multiple of 2, so neither the range nor
  // the step is broken.
  plan.disks = {100.0, RaidLevel::Raid10, 32, 16, 50};
  plan.configs.SetCapacity(4);  // fresh slots beyond the used range hold nothing to check
  EXPECT_TRUE(PlanValueProblems(plan).empty());
  EXPECT_TRUE(PlanValueProblems(Plan{}).empty());
}

TEST(PlanValueProblems, ListedInOrderAndShownAtMostTwentyInOneMessage) {
  Plan plan = LobbyPlan();
  plan.configs.SetCapacity(30);
  // Slot 0 is written too, so C0 replaces Lobby and the set holds 30 configurations, each with one
  // value out of range.
  for (uint32_t slot = 0; slot < 30; ++slot) {
    ConfigData record;
    record.ConfigName = "C" + std::to_string(slot);
    record.HoursPerDay = 25;
    plan.configs.RestoreConfig(slot, record);
  }
  // Shows that the disk inputs are listed after the configurations, although this value is set
  // last only by chance of the code's order.
  plan.disks.ReservePercent = 60;
  const auto problems = PlanValueProblems(plan);
  // 30 configurations and the reserve make 31. A mismatch has to end the test, because index 29 is
  // read below.
  ASSERT_EQ(problems.size(), 31u);
  EXPECT_EQ(problems.front().configuration, "C0");
  EXPECT_EQ(problems[29].configuration, "C29");
  EXPECT_EQ(problems.back().field, "Reserve");

  // The message shows the first 20 problems, C0 to C19, and counts the rest: 31 - 20 = 11, the
  // reserve among them.
  const std::string text = PlanValueProblemsText(problems);
  EXPECT_TRUE(
      text.starts_with("The plan holds values outside the ranges of their inputs:\n"
                       "C0: Hours per Day is 25, allowed 0 to 24\n"));
  EXPECT_TRUE(text.ends_with("\nC19: Hours per Day is 25, allowed 0 to 24\n(and 11 more)"));
}

}  // namespace
