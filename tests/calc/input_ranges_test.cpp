#include "calc/input_ranges.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "calc/storage_capacity.h"

namespace {

// Every numeric input of the window with its tip: the tip is the whole promise a refusal
// makes, so each row pins it.
TEST(RangeTip, NamesEveryInputsRange) {
  struct Case {
    const char* name;
    NumberRange range;
    const char* tip;
  };
  // The wording follows the shape of the range: a unit is added where there is one, a range with a
  // single value shows just that value, as for RAID 1, and a restriction on steps or decimals
  // comes last.
  const Case cases[] = {
      {"Cameras", EditorInputRange(NumericInput::NumberOfCamera), "Number of Cameras: 0 to 65000"},
      {"FrameRate", EditorInputRange(NumericInput::FrameRate), "Frame-rate: 0 to 1000"},
      {"BitRate", EditorInputRange(NumericInput::VideoBitRate), "Bit-rate: 0 to 65000 kbps"},
      {"Hours", EditorInputRange(NumericInput::HoursPerDay), "Hours per Day: 0 to 24"},
      {"PreAlarm", EditorInputRange(NumericInput::PreAlarmDuration),
       "Pre-Alarm Recording Duration: 0 to 65000 seconds"},
      {"PostAlarm", EditorInputRange(NumericInput::PostAlarmDuration),
       "Post-Alarm Recording Duration: 0 to 65000 seconds"},
      {"Alarms", EditorInputRange(NumericInput::AlarmsPerHours),
       "Expected Number of Alarms: 0 to 65000 per hour"},
      {"ImagePercent", EditorInputRange(NumericInput::SaveImageForPercentAlarms),
       "For % Alarms: 0 to 100 %"},
      {"MetaDataFrameRate", EditorInputRange(NumericInput::MetaDataRecordFrameRate),
       "Meta-data Recording Frame-rate: 0 to 1000"},
      {"ObjectExistence", EditorInputRange(NumericInput::ObjExistancePercent),
       "Expected Object Existence in the Scene: 0 to 100 %"},
      {"ObjectCount", EditorInputRange(NumericInput::AvgNumOfObjects),
       "Expected Average Number of Objects in the Scene: 0 to 65000"},
      {"MotionFrameRate", EditorInputRange(NumericInput::MotionRecordFrameRate),
       "Motion History Recording Frame-rate: 0 to 65000"},
      {"AvailableTB", AvailableStorageSpaceRange(kUnitTB),
       "Available Storage Space: 0 to 2147483647 TB"},
      {"AvailableGB", AvailableStorageSpaceRange(kUnitGB),
       "Available Storage Space: 0 to 2147483647 GB"},
      {"Duration", kExpectedRecordDurationRange, "Expected Recording Duration: 0 to 100000 days"},
      {"DiskSize", kDiskSizeRange, "Disk Size: 0.5 to 100 TB, one decimal"},
      {"Jbod", DisksPerArrayInputRange(RaidLevel::Jbod), "Disks per Array for JBOD: 1 to 64"},
      {"Raid0", DisksPerArrayInputRange(RaidLevel::Raid0), "Disks per Array for RAID 0: 1 to 64"},
      {"Raid1", DisksPerArrayInputRange(RaidLevel::Raid1), "Disks per Array for RAID 1: 2"},
      {"Raid5", DisksPerArrayInputRange(RaidLevel::Raid5), "Disks per Array for RAID 5: 3 to 32"},
      {"Raid6", DisksPerArrayInputRange(RaidLevel::Raid6), "Disks per Array for RAID 6: 4 to 32"},
      {"Raid10", DisksPerArrayInputRange(RaidLevel::Raid10),
       "Disks per Array for RAID 10: 4 to 32, in steps of 2"},
      {"HotSpares", kHotSparesRange, "Hot Spares: 0 to 16"},
      {"Reserve", kReserveRange, "Reserve: 0 to 50 %"},
  };
  for (const Case& c : cases) EXPECT_EQ(RangeTip(c.range), c.tip) << c.name;
  // The tip for a changed count is the ordinary range tip followed by the old and the new value,
  // in that order.
  EXPECT_EQ(DisksPerArrayChangedTip(RaidLevel::Raid6, 8, 12),
            "Disks per Array for RAID 6: 4 to 32 (changed from 8 to 12)");
}

// Fits means the text is a value in the range now. Incomplete means it is not, but further typing
// could make it one. Refused means no continuation helps, so "25" hours is refused at once.
TEST(CheckTypedNumber, RefusesWhatNoMoreTypingCanBringIntoTheRange) {
  const NumberRange hours = EditorInputRange(NumericInput::HoursPerDay);
  const NumberRange raid5 = DisksPerArrayInputRange(RaidLevel::Raid5);
  const NumberRange raid10 = DisksPerArrayInputRange(RaidLevel::Raid10);
  const NumberRange available = AvailableStorageSpaceRange(kUnitTB);
  struct Case {
    const char* name;
    const NumberRange& range;
    const char* text;
    TypedNumber verdict;
  };
  // For RAID 5, from 3 to 32, "1" and "2" are too small but can grow into 10 or 20, while "33" is
  // already past the end. For RAID 10 the step counts too: "9" is odd and anything longer is above
  // 32, but "3" can still become 30 or 32. For the disk size "0." may become 0.5, whereas "0.4"
  // has used its only decimal. Leading zeros do no harm: "024" is 24.
  const Case cases[] = {
      {"HoursAtLargest", hours, "24", TypedNumber::Fits},
      {"HoursBeyond", hours, "25", TypedNumber::Refused},
      {"HoursWithLeadingZero", hours, "024", TypedNumber::Fits},
      {"Empty", hours, "", TypedNumber::Incomplete},
      {"WholeNumberWithPoint", hours, "2.", TypedNumber::Refused},
      {"NotDigits", hours, "2x", TypedNumber::Refused},
      {"Sign", hours, "-1", TypedNumber::Refused},
      {"ReserveBeyond", kReserveRange, "60", TypedNumber::Refused},
      {"AvailableAtLargest", available, "2147483647", TypedNumber::Fits},
      {"AvailableBeyond32Bits", available, "2147483648", TypedNumber::Refused},
      {"AvailableManyDigits", available, "99999999999999999999999", TypedNumber::Refused},
      {"DiskSizeBeyond", kDiskSizeRange, "150", TypedNumber::Refused},
      {"DiskSizeOnTheWay", kDiskSizeRange, "15", TypedNumber::Fits},
      {"DiskSizeLargest", kDiskSizeRange, "100.0", TypedNumber::Fits},
      {"DiskSizeJustBeyond", kDiskSizeRange, "100.1", TypedNumber::Refused},
      {"DiskSizeTwoDecimals", kDiskSizeRange, "8.25", TypedNumber::Refused},
      {"DiskSizeStartsBelowMinimum", kDiskSizeRange, "0", TypedNumber::Incomplete},
      {"DiskSizeStartsFraction", kDiskSizeRange, "0.", TypedNumber::Incomplete},
      {"DiskSizeBelowMinimum", kDiskSizeRange, "0.4", TypedNumber::Refused},
      {"DiskSizeMinimum", kDiskSizeRange, ".5", TypedNumber::Fits},
      {"Raid5OneStartsTen", raid5, "1", TypedNumber::Incomplete},
      {"Raid5TwoStartsTwenty", raid5, "2", TypedNumber::Incomplete},
      {"Raid5FourStartsNothing", raid5, "4", TypedNumber::Fits},
      {"Raid5Beyond", raid5, "33", TypedNumber::Refused},
      {"Raid5Zero", raid5, "0", TypedNumber::Incomplete},
      {"Raid10Odd", raid10, "9", TypedNumber::Refused},
      {"Raid10OddTeen", raid10, "11", TypedNumber::Refused},
      {"Raid10ThreeStartsThirty", raid10, "3", TypedNumber::Incomplete},
      {"Raid10Even", raid10, "12", TypedNumber::Fits},
      {"DurationFraction", kExpectedRecordDurationRange, "30.25", TypedNumber::Fits},
      {"DurationPointOnly", kExpectedRecordDurationRange, ".", TypedNumber::Fits},
      {"DurationLargest", kExpectedRecordDurationRange, "100000", TypedNumber::Fits},
      {"DurationBeyond", kExpectedRecordDurationRange, "100000.5", TypedNumber::Refused},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckTypedNumber(c.range, c.text), c.verdict) << c.name;
}

// The window's refusals and the model's reading agree: a text the range takes is read as the
// very number typed, and a loaded value is in range exactly when the clamp leaves it alone.
TEST(NumberRange, AgreesWithTheReadingAndTheClamp) {
  // Walks the limit table itself, so a new input is covered without a new case. The largest value
  // must be taken and read back unchanged, and the next number refused; adding 1 relies on the
  // limit being below the 32-bit maximum.
  for (const NumericInputLimit& row : kNumericInputLimits) {
    const std::string largest = std::to_string(row.largest);
    ASSERT_EQ(CheckTypedNumber(EditorInputRange(row.input), largest), TypedNumber::Fits);
    EXPECT_EQ(ReadNumericText(largest, row.largest).value, row.largest);
    EXPECT_EQ(CheckTypedNumber(EditorInputRange(row.input), std::to_string(row.largest + 1)),
              TypedNumber::Refused);
  }
  EXPECT_EQ(ReadAvailableStorageSpace("2147483647"), kMaxAvailableStorageSpace);

  // Tries the counts from 0 to 70, past the highest limit of 64, for each level in the list. The
  // clamp serves as the yardstick: a count is in range exactly when clamping returns it unchanged,
  // which also covers the even steps of RAID 10.
  for (RaidLevel level : kRaidLevels) {
    for (uint32_t disks = 0; disks <= 70; ++disks) {
      SitePlanning inputs;
      inputs.Level = level;
      inputs.DisksPerArray = disks;
      const bool kept = ClampedSitePlanning(inputs).DisksPerArray == disks;
      EXPECT_EQ(DisksPerArrayInputRange(level).Holds(disks), kept)
          << RaidLevelText(level) << " " << disks;
    }
  }
  // The sizes lie on and just beyond both ends, and 8.25 has one decimal too many. Range and clamp
  // must give the same answer for each; the exact comparison is meant, since an accepted size has
  // to come back unaltered.
  for (double size : {0.0, 0.4, 0.5, 8.0, 8.25, 100.0, 100.1}) {
    SitePlanning inputs;
    inputs.DiskSizeTB = size;
    EXPECT_EQ(kDiskSizeRange.Holds(size), ClampedSitePlanning(inputs).DiskSizeTB == size) << size;
  }
  // Comparisons with NaN are false, so a check that only looked for values below the minimum or
  // above the maximum would let it through.
  EXPECT_FALSE(kExpectedRecordDurationRange.Holds(std::numeric_limits<double>::quiet_NaN()));
  // The upper end belongs to the range: 50 is held and 51 is not.
  EXPECT_TRUE(kReserveRange.Holds(50));
  EXPECT_FALSE(kReserveRange.Holds(51));
}

// Up and Down step by the step a typed value keeps to, but by half a terabyte for a disk.
TEST(ArrowStep, IsTheInputsStepAndHalfATerabyteForADisk) {
  const struct {
    const char* name;
    NumberRange range;
    double step;
  } cases[] = {
      {"DiskSize", kDiskSizeRange, 0.5},
      {"Raid5", DisksPerArrayInputRange(RaidLevel::Raid5), 1},
      {"Raid10", DisksPerArrayInputRange(RaidLevel::Raid10), 2},
      {"Reserve", kReserveRange, 1},
      {"Cameras", EditorInputRange(NumericInput::NumberOfCamera), 1},
  };
  for (const auto& c : cases) EXPECT_EQ(ArrowStep(c.range), c.step) << c.name;
}

}  // namespace
