/*
 * Checks the rules behind the editor's inputs: which typed numbers are taken, which inputs a
 * recording mode or switch enables, and what is said when a bit rate limit is crossed. The number
 * and mode rules run as parameterized tests, one named case per row, so a failure points at its
 * row. The rules work on plain texts and values, so no window is needed.
 */
#include "calc/editor_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "calc/vocabularies.h"

namespace {

// The expected value is compared only for accepted texts; the 0 in the other rows is a filler.
struct NumericTextCase {
  const char* name;
  std::string text;
  uint32_t largest;
  NumericText::Kind kind;
  uint32_t value;
};

// GoogleTest finds this overload by the argument's type and prints the case name in place of the
// raw bytes of the struct.
void PrintTo(const NumericTextCase& c, std::ostream* out) { *out << c.name; }

class ReadNumericTextTest : public testing::TestWithParam<NumericTextCase> {};

TEST_P(ReadNumericTextTest, AcceptsUpToTheLargestValue) {
  const NumericTextCase& c = GetParam();
  const NumericText read = ReadNumericText(c.text, c.largest);
  EXPECT_EQ(read.kind, c.kind);
  if (c.kind == NumericText::Kind::Accepted) {
    EXPECT_EQ(read.value, c.value);
  }
}

using Kind = NumericText::Kind;
// Leading digits decide the value: "12abc" gives 12 and "abc" gives 0, both accepted. Empty text
// is a kind of its own, so it is not mistaken for a typed 0. A number above the limit is refused,
// not cut down to it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadNumericTextTest,
    testing::Values(NumericTextCase{"Empty", "", 24, Kind::Empty, 0},
                    NumericTextCase{"Zero", "0", 24, Kind::Accepted, 0},
                    NumericTextCase{"Largest", "24", 24, Kind::Accepted, 24},
                    NumericTextCase{"OneTooMany", "25", 24, Kind::Refused, 0},
                    NumericTextCase{"CameraLimit", "65000", 65000, Kind::Accepted, 65000},
                    NumericTextCase{"AppendedDigit", "65001", 65000, Kind::Refused, 0},
                    NumericTextCase{"LeadingZeros", "0007", 100, Kind::Accepted, 7},
                    NumericTextCase{"TrailingText", "12abc", 100, Kind::Accepted, 12},
                    NumericTextCase{"NoDigits", "abc", 100, Kind::Accepted, 0},
                    NumericTextCase{"NegativeIsHuge", "-1", 65000, Kind::Refused, 0},
                    NumericTextCase{"BeyondInt32", "99999999999", 65000, Kind::Refused, 0}),
    [](const testing::TestParamInfo<NumericTextCase>& info) {
      // These become part of the test names, where GoogleTest allows no spaces and no duplicates,
      // hence names such as "OneTooMany".
      return std::string(info.param.name);
    });

TEST(NumericInputLimits, OnlyTheBitRateLeavesTheEstimateAlone) {
  for (const NumericInputLimit& row : kNumericInputLimits) {
    EXPECT_EQ(row.reestimates, row.input != NumericInput::VideoBitRate);
  }
  // Compares pointers to members, which shows that the row is tied to the right field and not just
  // to a matching value.
  EXPECT_EQ(LimitOf(NumericInput::HoursPerDay).field, &ConfigData::HoursPerDay);
  EXPECT_EQ(LimitOf(NumericInput::ObjExistancePercent).largest, 100u);
}

// In the rows below, the first flag is on for the scheduled modes and the other two for the alarm
// modes; the combined mode turns on all three.
struct ModeCase {
  const char* name;
  std::string_view mode;
  ModeInputsEnabled enabled;
};

void PrintTo(const ModeCase& c, std::ostream* out) { *out << c.name; }

class ModeInputsTest : public testing::TestWithParam<ModeCase> {};

TEST_P(ModeInputsTest, EnablesTheInputsTheModeUses) {
  const std::optional<ModeInputsEnabled> enabled = ModeInputsFor(GetParam().mode);
  // Must stop the test when there is no value, since the next line dereferences the optional.
  ASSERT_TRUE(enabled.has_value());
  EXPECT_EQ(*enabled, GetParam().enabled);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ModeInputsTest,
    testing::Values(ModeCase{"Continuous", kModeContinuous, {false, false, false}},
                    ModeCase{"NoRecording", kModeNoRecording, {false, false, false}},
                    ModeCase{"Scheduled", kModeScheduled, {true, false, false}},
                    ModeCase{"OnAlarm", kModeOnAlarm, {false, true, true}},
                    ModeCase{"ScheduledAndOnAlarm", kModeScheduledAndOnAlarm, {true, true, true}}),
    [](const testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

// No value is a different answer from three flags that are off, which is what "Continuous" gives;
// a caller must not treat them alike.
TEST(ModeInputs, UnknownOrMiscasedModeChangesNothing) {
  EXPECT_FALSE(ModeInputsFor("continuous").has_value());
  EXPECT_FALSE(ModeInputsFor("Rule Based").has_value());
  EXPECT_FALSE(ModeInputsFor("").has_value());
}

// The first text is the metadata switch, the second the motion switch. The third flag needs both
// to be exactly "Yes", so ("No", "Yes") turns everything off.
TEST(MetaDataInputs, MotionCountsOnlyWithMetaData) {
  EXPECT_EQ(MetaDataInputsFor("No", "Yes"), (MetaDataInputsEnabled{false, false, false}));
  EXPECT_EQ(MetaDataInputsFor("Yes", "No"), (MetaDataInputsEnabled{true, true, false}));
  EXPECT_EQ(MetaDataInputsFor("Yes", "Yes"), (MetaDataInputsEnabled{true, true, true}));
  EXPECT_EQ(MetaDataInputsFor("yes", "Yes"), (MetaDataInputsEnabled{false, false, false}));
  EXPECT_EQ(MetaDataInputsFor("Yes", "YES"), (MetaDataInputsEnabled{true, true, false}));
}

TEST(BitRateLimitText, NamesTheLimitThatWasCrossed) {
  EXPECT_EQ(BitRateLimitText(BitRateLimitStatus::BelowMinimum), "Minimum bitrate limit");
  EXPECT_EQ(BitRateLimitText(BitRateLimitStatus::AboveMaximum), "Maximum bitrate limit");
  EXPECT_EQ(BitRateLimitText(BitRateLimitStatus::Within), "");
}

}  // namespace
