/*
 * Checks the sums that turn a site's configurations into figures: disks and arrays for a required
 * storage, network load, storage parts per day and the site totals. PlanDisks is driven directly
 * with a required and a per-day storage, and its plan goes on to DiskPlanText for the wording. The
 * site tests instead load a CameraConfigs, let RecalculateTotals fill a StorageCapacity and pass
 * both to ComputeSiteFigures. That order matters, because the required storage is the expected
 * duration times the total per day held in the capacity. Expected values are mostly literals
 * worked out beforehand; exact comparisons are used where both sides should come from the same
 * arithmetic.
 */
#include "calc/site_planning.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "calc/vocabularies.h"
#include "tests/calc/loaded_set.h"
#include "tests/calc/worked_examples.h"

namespace {

// Stands for a duration or disk size that is no number. NaN compares unequal even to itself, so a
// clamped record that still held it could not pass an equality check.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Arguments follow the member order of SitePlanning, which is initialised as an aggregate, so
// reordering its members would silently mix up spares and reserve. A row that leaves out the last
// two gets no hot spares and a 5 % reserve, the same as a default SitePlanning.
SitePlanning Inputs(double diskTB, RaidLevel level, uint32_t perArray, uint32_t spares = 0,
                    uint32_t reserve = 5) {
  return {diskTB, level, perArray, spares, reserve};
}

// Only the video part drops to zero in this mode; alarms, metadata and motion history still take
// storage, so "no recording" here does not mean nothing per day.
ConfigData NoRecordingWithEverythingElse() {
  ConfigData c = SecondWorkedExample();
  c.RecordingMode = std::string(kModeNoRecording);
  return c;
}

// One row of inputs and the plan expected from them. The three counts differ on purpose: dataDisks
// hold recordings, arrays are the groups they are spread over, and disks adds parity or mirror
// disks and hot spares. For SixteenSpares that is 2 data disks, 1 array and 2 + 2 + 16 = 20 disks.
struct DiskCase {
  // Also becomes the name of the generated test, so it has to be unique in the table and made of
  // characters GoogleTest accepts there, without spaces.
  const char* name;
  SitePlanning inputs;
  double requiredTB;
  uint64_t dataDisks;
  uint64_t arrays;
  uint64_t disks;
  double usableTB;  // to three decimals
};
// Named in the test list by its case, not by its bytes.
void PrintTo(const DiskCase& c, std::ostream* out) { *out << c.name; }

class DiskPlanTable : public testing::TestWithParam<DiskCase> {};

// Days held are checked as usable / 1 TB per day.
TEST_P(DiskPlanTable, DisksArraysAndUsableCapacity) {
  const DiskCase& c = GetParam();
  const DiskPlan plan = PlanDisks(c.inputs, c.requiredTB, 1.0);
  ASSERT_EQ(plan.Status, DiskPlanStatus::Planned);
  EXPECT_EQ(plan.DataDisks, c.dataDisks);
  EXPECT_EQ(plan.Arrays, c.arrays);
  EXPECT_EQ(plan.Disks, c.disks);
  // Half a unit of the third decimal, since the table gives the capacity rounded to three.
  EXPECT_NEAR(plan.UsableTB, c.usableTB, 0.0005);
  // Holds because the number of data disks is rounded up: 100 TB at 10.368 TB a disk is 9.65
  // disks, so 10 are planned and give 103.682 TB.
  EXPECT_GE(plan.UsableTB, c.requiredTB);
  EXPECT_EQ(plan.UsableTB, static_cast<double>(plan.DataDisks) * plan.UsablePerDiskTB);
  // Raw capacity counts parity, mirrors and spares too, in decimal terabytes as the disk is sold:
  // 330 disks of 20 TB are 6600 TB for Raid6Wide, against 5009.497 binary TB usable.
  EXPECT_EQ(plan.RawTB, static_cast<double>(plan.Disks) * c.inputs.DiskSizeTB);
  EXPECT_EQ(plan.DaysHeld, plan.UsableTB);
}

INSTANTIATE_TEST_SUITE_P(
    SitePlanning, DiskPlanTable,
    testing::Values(
        // Worked examples: R = 0, D = 8, C = 10.0 TB; then R = 5, D = 12, C = 100.0 TB.
        DiskCase{"Ex1Jbod", Inputs(8, RaidLevel::Jbod, 16, 0, 0), 10.0, 2, 1, 2, 14.552},
        DiskCase{"Ex1Raid0", Inputs(8, RaidLevel::Raid0, 16, 0, 0), 10.0, 2, 1, 2, 14.552},
        DiskCase{"Ex1Raid1", Inputs(8, RaidLevel::Raid1, 2, 0, 0), 10.0, 2, 2, 4, 14.552},
        DiskCase{"Ex1Raid5", Inputs(8, RaidLevel::Raid5, 8, 0, 0), 10.0, 2, 1, 3, 14.552},
        DiskCase{"Ex1Raid6", Inputs(8, RaidLevel::Raid6, 12, 0, 0), 10.0, 2, 1, 4, 14.552},
        DiskCase{"Ex1Raid10", Inputs(8, RaidLevel::Raid10, 8, 0, 0), 10.0, 2, 1, 4, 14.552},
        DiskCase{"Ex2Raid5", Inputs(12, RaidLevel::Raid5, 8), 100.0, 10, 2, 12, 103.682},
        DiskCase{"Ex2Raid6", Inputs(12, RaidLevel::Raid6, 12), 100.0, 10, 1, 12, 103.682},
        DiskCase{"Ex2Raid10", Inputs(12, RaidLevel::Raid10, 8), 100.0, 10, 3, 20, 103.682},
        DiskCase{"Ex2Jbod", Inputs(12, RaidLevel::Jbod, 16), 100.0, 10, 1, 10, 103.682},
        // Every level at its smallest array, one camera's worth of storage.
        DiskCase{"MinJbod", Inputs(8, RaidLevel::Jbod, 1), 0.34, 1, 1, 1, 6.912},
        DiskCase{"MinRaid0", Inputs(8, RaidLevel::Raid0, 1), 0.34, 1, 1, 1, 6.912},
        DiskCase{"MinRaid1", Inputs(8, RaidLevel::Raid1, 2), 0.34, 1, 1, 2, 6.912},
        DiskCase{"MinRaid5RaisedToTwoDataDisks", Inputs(8, RaidLevel::Raid5, 3), 0.34, 2, 1, 3,
                 13.824},
        DiskCase{"MinRaid6RaisedToTwoDataDisks", Inputs(8, RaidLevel::Raid6, 4), 0.34, 2, 1, 4,
                 13.824},
        DiskCase{"MinRaid10RaisedToTwoDataDisks", Inputs(8, RaidLevel::Raid10, 4), 0.34, 2, 1, 4,
                 13.824},
        // Three data disks in arrays of two data disks: the second array gets its second disk.
        DiskCase{"Raid5OddDataDisksRaised", Inputs(8, RaidLevel::Raid5, 3, 0, 0), 20.0, 4, 2, 6,
                 29.104},
        DiskCase{"Raid10OddDataDisksRaised", Inputs(8, RaidLevel::Raid10, 4, 0, 0), 20.0, 4, 2, 8,
                 29.104},
        // Hot spares come on top of the arrays.
        DiskCase{"OneSpare", Inputs(12, RaidLevel::Raid5, 8, 1), 100.0, 10, 2, 13, 103.682},
        DiskCase{"SixteenSpares", Inputs(8, RaidLevel::Raid6, 12, 16, 0), 10.0, 2, 1, 20, 14.552},
        // Reserve 0 and 50: all of a disk, then half of it.
        DiskCase{"ReserveNone", Inputs(10, RaidLevel::Jbod, 16, 0, 0), 9.0, 1, 1, 1, 9.095},
        DiskCase{"ReserveHalf", Inputs(10, RaidLevel::Jbod, 16, 0, 50), 9.0, 2, 1, 2, 9.095},
        // Large sites: JBOD groups of 64, RAID 6 arrays of 32 disks.
        DiskCase{"Jbod64PerGroup", Inputs(0.5, RaidLevel::Jbod, 64, 0, 0), 100.0, 220, 4, 220,
                 100.044},
        DiskCase{"Raid6Wide", Inputs(20, RaidLevel::Raid6, 32, 2, 10), 5000.0, 306, 11, 330,
                 5009.497}),
    [](const testing::TestParamInfo<DiskCase>& info) { return std::string(info.param.name); });

// A disk of 8 × 10^12 bytes is 8e12 / 2^40 = 7.2760 binary TB. With 12 TB it is 10.9139, and the 5
// % reserve leaves 10.3682.
TEST(SitePlanning, UsablePerDiskIsDecimalDiskInBinaryTerabytes) {
  EXPECT_NEAR(PlanDisks(Inputs(8, RaidLevel::Jbod, 16, 0, 0), 10, 1).UsablePerDiskTB, 7.2760,
              0.00005);
  EXPECT_NEAR(PlanDisks(Inputs(12, RaidLevel::Raid5, 8), 100, 1).UsablePerDiskTB, 10.3682, 0.00005);
  // Compared exactly: with a reserve of 0 the factor for it must be exactly 1 and leave the
  // quotient untouched.
  EXPECT_EQ(PlanDisks(Inputs(1, RaidLevel::Jbod, 16, 0, 0), 1, 1).UsablePerDiskTB,
            1e12 / 1099511627776.0);
}

// Each reason for planning no disks has its own status and text, and the counts stay zero in all
// of them.
TEST(SitePlanning, NoDisksWhenThereIsNothingToPlanFor) {
  struct Case {
    const char* name;
    double requiredTB;
    double perDayTB;
    DiskPlanStatus status;
    std::string text;
  };
  // The first two rows both require 0 TB and differ in the storage per day alone, so that figure
  // must be looked at before the required one. The huge and infinite rows need the limit tested
  // while the count is still a double, because converting such a value to an integer is undefined
  // in C++.
  const Case cases[] = {
      {"nothing recorded", 0, 0, DiskPlanStatus::NothingRecorded,
       "(Recording is not enabled for any of the configurations)"},
      {"zero duration", 0, 0.5, DiskPlanStatus::NothingRequired,
       "(No disks needed: the expected recording duration needs no storage.)"},
      {"negative duration", -3, 0.5, DiskPlanStatus::NothingRequired,
       "(No disks needed: the expected recording duration needs no storage.)"},
      {"duration not a number", kNaN, 0.5, DiskPlanStatus::NothingRequired,
       "(No disks needed: the expected recording duration needs no storage.)"},
      {"beyond a million disks", 1e300, 0.5, DiskPlanStatus::TooManyDisks,
       "(More than 1000000 disks needed.)"},
      {"infinite", std::numeric_limits<double>::infinity(), 0.5, DiskPlanStatus::TooManyDisks,
       "(More than 1000000 disks needed.)"},
  };
  for (const Case& c : cases) {
    const DiskPlan plan = PlanDisks(SitePlanning{}, c.requiredTB, c.perDayTB);
    EXPECT_EQ(plan.Status, c.status) << c.name;
    EXPECT_EQ(plan.Disks, 0u) << c.name;
    EXPECT_EQ(plan.HotSpares, 0u) << c.name;
    EXPECT_EQ(DiskPlanText(plan), c.text) << c.name;
  }
}

// The count before the multiplication sign leaves out hot spares, which follow as their own term:
// the first plan has 13 disks and reads "12 × … + 1 hot spare". Its days are 103.682 / 2.2938 =
// 45.2.
TEST(SitePlanning, ResultTexts) {
  const auto text = [](const SitePlanning& inputs, double requiredTB, double perDayTB) {
    return DiskPlanText(PlanDisks(inputs, requiredTB, perDayTB));
  };
  EXPECT_EQ(text(Inputs(12, RaidLevel::Raid5, 8, 1), 100.0, 2.2938),
            "12 \u00d7 12 TB disks (decimal TB) in 2 RAID 5 arrays (up to 8 disks each) + 1 hot "
            "spare: 103.682 TB usable (binary TB), holds "
            "45.2 days");
  // Covers the singular words. One disk holds 0.5e12 / 2^40 = 0.455 TB, which at 0.01 TB a day
  // lasts 45.5 days.
  EXPECT_EQ(text(Inputs(0.5, RaidLevel::Jbod, 16, 0, 0), 0.1, 0.01),
            "1 \u00d7 0.5 TB disk (decimal TB) in 1 JBOD array (1 disk; up to 16 per array): 0.455 "
            "TB usable (binary TB), holds 45.5 days");
  // Disks per Array is the most an array takes: two data disks hold the days, so the array has
  // four, and the text says so rather than seeming to ignore the 6.
  EXPECT_EQ(text(Inputs(12, RaidLevel::Raid6, 6, 0), 15.0, 1),
            "4 \u00d7 12 TB disks (decimal TB) in 1 RAID 6 array (4 disks; up to 6 per array): "
            "20.736 TB usable (binary TB), holds 20.7 days");
  // A single array filled to its maximum carries no bracketed disk count: 10 / 6.821 rounds up to
  // 2 data disks, mirrored into 4, which is the full array.
  EXPECT_EQ(text(Inputs(7.5, RaidLevel::Raid10, 4, 3, 0), 10.0, 1),
            "4 \u00d7 7.5 TB disks (decimal TB) in 1 RAID 10 array + 3 hot spares: 13.642 TB "
            "usable (binary TB), holds "
            "13.6 days");
}

// Numbers out of range move to the nearest bound, while a disk size that is no number or an
// unknown level falls back to the default. Disks per array depend on the level: RAID 1 allows just
// 2, and an odd RAID 10 count goes down to an even one, 9 to 8.
TEST(SitePlanning, InputsAreClampedIntoTheirRanges) {
  struct Case {
    const char* name;
    SitePlanning given;
    SitePlanning expected;
  };
  const Case cases[] = {
      {"defaults stay", SitePlanning{}, SitePlanning{}},
      {"disk too small", Inputs(0.1, RaidLevel::Raid5, 8), Inputs(0.5, RaidLevel::Raid5, 8)},
      {"disk too large", Inputs(1e9, RaidLevel::Raid5, 8), Inputs(100, RaidLevel::Raid5, 8)},
      {"disk to one decimal", Inputs(7.25, RaidLevel::Raid5, 8), Inputs(7.3, RaidLevel::Raid5, 8)},
      {"disk not a number", Inputs(kNaN, RaidLevel::Raid5, 8), Inputs(8, RaidLevel::Raid5, 8)},
      {"unknown level", Inputs(8, static_cast<RaidLevel>(42), 8), Inputs(8, RaidLevel::Raid5, 8)},
      {"raid 1 pairs", Inputs(8, RaidLevel::Raid1, 7), Inputs(8, RaidLevel::Raid1, 2)},
      {"raid 5 too few", Inputs(8, RaidLevel::Raid5, 1), Inputs(8, RaidLevel::Raid5, 3)},
      {"raid 6 too few", Inputs(8, RaidLevel::Raid6, 3), Inputs(8, RaidLevel::Raid6, 4)},
      {"raid 6 too many", Inputs(8, RaidLevel::Raid6, 33), Inputs(8, RaidLevel::Raid6, 32)},
      {"raid 10 odd", Inputs(8, RaidLevel::Raid10, 9), Inputs(8, RaidLevel::Raid10, 8)},
      {"raid 10 too few", Inputs(8, RaidLevel::Raid10, 2), Inputs(8, RaidLevel::Raid10, 4)},
      {"jbod too many", Inputs(8, RaidLevel::Jbod, 65), Inputs(8, RaidLevel::Jbod, 64)},
      {"raid 0 none", Inputs(8, RaidLevel::Raid0, 0), Inputs(8, RaidLevel::Raid0, 1)},
      {"spares and reserve", Inputs(8, RaidLevel::Raid5, 8, 17, 51),
       Inputs(8, RaidLevel::Raid5, 8, 16, 50)},
  };
  for (const Case& c : cases) {
    const SitePlanning clamped = ClampedSitePlanning(c.given);
    EXPECT_EQ(clamped, c.expected) << c.name;
    // Clamping a second time must change nothing, so values that have been through it can be
    // clamped again without drifting.
    EXPECT_EQ(ClampedSitePlanning(clamped), clamped) << c.name;
  }
}

TEST(SitePlanning, LevelTextsAndDefaultsPerLevel) {
  const std::vector<std::string> texts = {"JBOD",   "RAID 0", "RAID 1",
                                          "RAID 5", "RAID 6", "RAID 10"};
  const std::vector<uint32_t> defaults = {16, 16, 2, 8, 12, 8};
  // Both lists are read by the index of kRaidLevels, so they must keep its order, and a new level
  // needs an entry in each or the loop reads past their end.
  for (size_t i = 0; i < kRaidLevels.size(); ++i) {
    EXPECT_EQ(RaidLevelText(kRaidLevels[i]), texts[i]);
    EXPECT_EQ(RaidLevelFromText(texts[i]), kRaidLevels[i]);
    EXPECT_EQ(DisksPerArrayRangeOf(kRaidLevels[i]).Default, defaults[i]);
  }
  // Text is matched exactly, with case and space significant; a near miss gives no level rather
  // than a guessed one.
  EXPECT_FALSE(RaidLevelFromText("raid 5"));
  EXPECT_FALSE(RaidLevelFromText("RAID5"));
  EXPECT_FALSE(RaidLevelFromText(""));
  const SitePlanning defaultInputs;
  EXPECT_EQ(defaultInputs, Inputs(8, RaidLevel::Raid5, 8, 0, 5));
}

// Any mode that records counts at the full bit-rate, even alarm-only recording: 4 × 3000 / 1000 =
// 12 Mbit/s. A mode that is not one of the known spellings, such as the lower-case one, loads
// nothing.
TEST(SitePlanning, NetworkLoadByRecordingMode) {
  struct Case {
    std::string_view mode;
    double mbps;
  };
  const Case cases[] = {
      {kModeContinuous, 12.0},          {kModeScheduled, 12.0},  {kModeOnAlarm, 12.0},
      {kModeScheduledAndOnAlarm, 12.0}, {kModeNoRecording, 0.0}, {"continuous", 0.0},
  };
  ConfigData c = SecondWorkedExample();  // four cameras at 3000 kbit/s
  for (const Case& row : cases) {
    c.RecordingMode = std::string(row.mode);
    EXPECT_EQ(NetworkLoadMbps(c), row.mbps) << row.mode;
  }
  c.RecordingMode = std::string(kModeContinuous);
  c.NumberOfCamera = 4294967295u;
  c.VideoBitRate = 4294967295u;  // no 32-bit overflow
  // The product is about 1.8e19, and 32-bit arithmetic would wrap it to 1. The expected value
  // multiplies before dividing, since an exact comparison depends on the order of rounding.
  EXPECT_EQ(NetworkLoadMbps(c), 4294967295.0 * 4294967295.0 / 1000);
}

// The four parts of a configuration add up to its storage per day, up to the rounding of the
// few additions and products in between.
TEST(SitePlanning, BreakdownAddsUpToTheStoragePerDay) {
  ConfigData manyCameras = SecondWorkedExample();
  manyCameras.NumberOfCamera = 999999;
  struct Case {
    const char* name;
    ConfigData config;
  };
  const Case cases[] = {
      {"defaults", ConfigData{}},
      {"second worked example", SecondWorkedExample()},
      {"no recording", NoRecordingWithEverythingElse()},
      {"many cameras", manyCameras},
  };
  for (const Case& c : cases) {
    const StorageBreakdown parts = StoragePerDayBreakdown(c.config);
    // The breakdown is in GB and the record's own figure in TB, hence the 1024. EXPECT_DOUBLE_EQ
    // allows 4 units in the last place for the different order of additions.
    EXPECT_DOUBLE_EQ(parts.TotalGB(), c.config.GetStoragePerDayTB() * 1024) << c.name;
  }
  const StorageBreakdown second = StoragePerDayBreakdown(SecondWorkedExample());
  EXPECT_DOUBLE_EQ(second.VideoGB, 4 * 18.69932876899838);
  EXPECT_DOUBLE_EQ(second.AlarmGB, 4 * (0.02247203480113636 + 0.0000016093254089355469));
  EXPECT_DOUBLE_EQ(second.MetaDataGB, 4 * 0.018346309661865234);
  EXPECT_DOUBLE_EQ(second.MotionHistoryGB, 4 * 0.005471706390380859);
  const StorageBreakdown none = StoragePerDayBreakdown(NoRecordingWithEverythingElse());
  EXPECT_EQ(none.VideoGB, 0.0);
  EXPECT_GT(none.AlarmGB, 0.0);
}

// One default camera at 1024 kbit/s loads 1.024 Mbit/s. Its 11.6144 GB a day are 11893 MB spread
// over 86400 seconds, or 0.138 MB/s.
TEST(SitePlanning, TotalsOfOneCamera) {
  CameraConfigs configs;
  Load(configs, {ConfigData{}});
  const SiteTotals totals = SumSite(configs);
  EXPECT_EQ(totals.Configurations, 1u);
  EXPECT_EQ(totals.Cameras, 1u);
  EXPECT_EQ(totals.NetworkLoadMbps, 1.024);
  EXPECT_DOUBLE_EQ(totals.StoragePerDayTB, 0.01134219125378877);
  EXPECT_DOUBLE_EQ(totals.AverageWriteRateMBps, 11.6144038438797 * 1024 / 86400);
  EXPECT_EQ(NetworkLoadText(totals.NetworkLoadMbps), "1.024 Mbit/s");
  EXPECT_EQ(WriteRateText(totals.AverageWriteRateMBps), "0.138 MB/s");
  EXPECT_EQ(CameraCountText(totals.Cameras), "1");
}

TEST(SitePlanning, TotalsOfAThousandConfigurations) {
  std::vector<ConfigData> records;
  for (int i = 0; i < 1000; ++i) {
    // Cycles through three kinds of record, so the sums mix recorded video, defaults and
    // configurations that add storage but no network load.
    ConfigData c = i % 3 == 0 ? SecondWorkedExample() : ConfigData{};
    if (i % 3 == 2) c = NoRecordingWithEverythingElse();
    c.NumberOfCamera = 65000;  // the largest count a configuration gives figures for
    records.push_back(c);
  }
  CameraConfigs configs;
  Load(configs, records);
  StorageCapacity capacity;
  configs.RecalculateTotals(capacity);

  const SiteTotals totals = SumSite(configs);
  EXPECT_EQ(totals.Configurations, 1000u);
  EXPECT_EQ(totals.Cameras, uint64_t{1000} * 65000u);
  // Exact, so SumSite and RecalculateTotals have to add the same per-configuration figures in the
  // same order. The breakdown below sums its parts separately and gets a relative tolerance
  // instead.
  EXPECT_EQ(totals.StoragePerDayTB, capacity.TotalStoragePerDayTB);
  EXPECT_NEAR(totals.StoragePerDay.TotalGB(), totals.StoragePerDayTB * 1024,
              totals.StoragePerDayTB * 1024 * 1e-13);
  double network = 0;
  // Added in the order of the records, because sums of doubles depend on their order and the next
  // check is exact.
  for (const ConfigData& c : records) network += NetworkLoadMbps(c);
  EXPECT_EQ(totals.NetworkLoadMbps, network);
  EXPECT_EQ(totals.AverageWriteRateMBps, totals.StoragePerDayTB * 1024 * 1024 / 86400);
}

TEST(SitePlanning, FiguresOfTheSetUseTheRequiredStorage) {
  CameraConfigs configs;
  StorageCapacity capacity;
  SiteFigures figures = ComputeSiteFigures(configs, capacity, SitePlanning{});
  EXPECT_EQ(figures.Disks.Status, DiskPlanStatus::NoConfigurations);
  EXPECT_EQ(DiskPlanText(figures.Disks), "(Unable to calculate. No configurations added.)");
  EXPECT_EQ(figures.Totals.Cameras, 0u);

  Load(configs, {NoRecordingWithEverythingElse()});
  // With video already off, removing alarms and metadata as well leaves no storage per day, which
  // turns the status into NothingRecorded.
  configs.Slot(0).AlarmsPerHours = 0;
  configs.Slot(0).MetaDataRecordingEnabled = std::string(kNo);
  EXPECT_EQ(ComputeSiteFigures(configs, capacity, SitePlanning{}).Disks.Status,
            DiskPlanStatus::NothingRecorded);

  Load(configs, {ConfigData{}});  // 0.340 TB for 30 days
  // Has to follow Load: the capacity does not learn of the new configuration by itself, and the
  // required storage below is taken from its total.
  configs.RecalculateTotals(capacity);
  figures = ComputeSiteFigures(configs, capacity, SitePlanning{});
  EXPECT_EQ(figures.Disks.RequiredTB,
            capacity.ExpectedRecordDurationDays * capacity.TotalStoragePerDayTB);
  EXPECT_EQ(figures.Disks.DataDisks, 2u);  // one would do; a RAID 5 array holds two
  EXPECT_EQ(figures.Disks.Disks, 3u);
  EXPECT_EQ(figures.Totals.Cameras, 1u);

  // Storage is still recorded per day, but zero days of it need no disks, so the status is
  // NothingRequired rather than NothingRecorded.
  capacity.ExpectedRecordDurationDays = 0;
  EXPECT_EQ(ComputeSiteFigures(configs, capacity, SitePlanning{}).Disks.Status,
            DiskPlanStatus::NothingRequired);
}

}  // namespace
