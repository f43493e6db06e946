// Recordings standing for parts of a day, combined.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "calc/day_average.h"

namespace {

using namespace media;

RecordingFigures Recording(double averageKbps, double peakKbps, std::optional<double> audioKbps) {
  RecordingFigures figures;
  figures.video.averageKbps = averageKbps;
  figures.video.peakKbps = peakKbps;
  if (audioKbps) {
    figures.audio.emplace();
    figures.audio->averageKbps = *audioKbps;
  }
  return figures;
}

TEST(DayAverage, WeighsEachRecordingByItsHours) {
  const RecordingFigures day = Recording(2000, 2600, 64);
  const RecordingFigures night = Recording(5000, 7000, std::nullopt);
  const RecordingShare shares[] = {{&day, 18}, {&night, 6}};
  const DayAverage average = AverageOverDay(shares);
  EXPECT_DOUBLE_EQ(average.hours, 24);
  EXPECT_EQ(average.counted, 2u);
  EXPECT_TRUE(average.notCounted.empty());
  EXPECT_DOUBLE_EQ(average.averageKbps, (2000.0 * 18 + 5000.0 * 6) / 24);
  EXPECT_DOUBLE_EQ(average.peakKbps, 7000);
}

// The audio of the day: the hours without audio are silence, as the video's hours weigh it.
TEST(DayAverage, WeighsTheAudioByTheHoursLikeTheVideo) {
  const RecordingFigures withAudio = Recording(2000, 2600, 64);
  const RecordingFigures silent = Recording(5000, 7000, std::nullopt);
  const RecordingShare shares[] = {{&withAudio, 2}, {&silent, 22}};
  const DayAverage average = AverageOverDay(shares);
  ASSERT_TRUE(average.audioKbps);
  EXPECT_DOUBLE_EQ(*average.audioKbps, 64.0 * 2 / 24);
  EXPECT_DOUBLE_EQ(average.audioHours, 2);
  EXPECT_DOUBLE_EQ(average.VideoAndAudioKbps(), average.averageKbps + 64.0 * 2 / 24);

  const RecordingShare silence[] = {{&silent, 24}};
  EXPECT_FALSE(AverageOverDay(silence).audioKbps);
  EXPECT_DOUBLE_EQ(AverageOverDay(silence).VideoAndAudioKbps(), 5000);
}

TEST(DayAverage, ARecordingOfNoHoursCountsInNothingAndIsNamed) {
  const RecordingFigures day = Recording(2000, 2600, std::nullopt);
  const RecordingFigures spare = Recording(9000, 9900, 128);
  const RecordingShare shares[] = {{&spare, 0}, {&day, 12}, {&spare, 0}};
  const DayAverage average = AverageOverDay(shares);
  EXPECT_DOUBLE_EQ(average.averageKbps, 2000);
  EXPECT_DOUBLE_EQ(average.peakKbps, 2600);
  EXPECT_DOUBLE_EQ(average.hours, 12);
  EXPECT_FALSE(average.audioKbps);  // its audio neither
  EXPECT_EQ(average.counted, 1u);
  EXPECT_EQ(average.notCounted, (std::vector<size_t>{0, 2}));
}

struct ShareCase {
  const char* name;
  std::vector<std::optional<double>> typed;
  std::vector<double> hours;
};
// Named in the test list by its case, not by its bytes.
void PrintTo(const ShareCase& c, std::ostream* out) { *out << c.name; }

class SharedOutHours : public testing::TestWithParam<ShareCase> {};

TEST_P(SharedOutHours, KeepThoseTypedAndShareTheRest) {
  EXPECT_EQ(ShareOutHours(GetParam().typed), GetParam().hours);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SharedOutHours,
    testing::Values(ShareCase{"NoneTyped", {std::nullopt, std::nullopt}, {12, 12}},
                    ShareCase{"OneTypedThenOneAdded", {18.0, std::nullopt}, {18, 6}},
                    ShareCase{
                        "TwoAddedBesideATypedOne", {6.0, std::nullopt, std::nullopt}, {6, 9, 9}},
                    ShareCase{"TypedFillTheDay", {24.0, std::nullopt}, {24, 0}},
                    ShareCase{"TypedBeyondTheDay", {20.0, 10.0, std::nullopt}, {20, 10, 0}},
                    ShareCase{"AllTyped", {3.0, 5.0}, {3, 5}}, ShareCase{"Empty", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DayAverage, TheDayIsDividedEquallyByDefault) {
  EXPECT_EQ(EqualHours(2), (std::vector<double>{12, 12}));
  EXPECT_EQ(EqualHours(3), (std::vector<double>{8, 8, 8}));
  EXPECT_TRUE(EqualHours(0).empty());
}

struct HoursCase {
  const char* name;
  std::vector<double> hours;
  size_t recordings;
  const char* problem;  // nullptr: fine
};
// Named in the test list by its case, not by its bytes.
void PrintTo(const HoursCase& c, std::ostream* out) { *out << c.name; }

class Hours : public testing::TestWithParam<HoursCase> {};

TEST_P(Hours, AreCheckedAsPartsOfOneDay) {
  const auto problem = HoursProblem(GetParam().hours, GetParam().recordings);
  if (GetParam().problem == nullptr) {
    EXPECT_FALSE(problem) << *problem;
  } else {
    ASSERT_TRUE(problem);
    EXPECT_EQ(*problem, GetParam().problem);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Hours,
    testing::Values(
        HoursCase{"DayAndNight", {12, 12}, 2, nullptr},
        HoursCase{"PartOfTheDay", {8}, 1, nullptr},
        HoursCase{"SeventhsTypedWithDecimals", {3.429, 3.429, 3.429, 3.429, 3.429, 3.429, 3.429}, 7, nullptr},
        HoursCase{"TooFew", {12}, 2, "give one number of hours per recording (1 for 2), or none for the day divided equally"},
        HoursCase{"Negative", {-1, 12}, 2, "hours of a recording must lie between 0 and 24"},
        HoursCase{"NotANumber", {std::nan("")}, 1, "hours of a recording must lie between 0 and 24"},
        HoursCase{"Infinite", {std::numeric_limits<double>::infinity()}, 1, "hours of a recording must lie between 0 and 24"},
        HoursCase{"MoreThanADay", {16, 16}, 2, "the hours add up to more than the 24 of a day"},
        HoursCase{"NoHours", {0, 0}, 2, "the recordings must stand for some hours of the day"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
