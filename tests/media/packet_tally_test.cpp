// The sums over packets, fed directly.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "media/packet_figures.h"

namespace {

using media::PacketTally;

TEST(PacketTally, DurationRunsToTheEndOfTheLastFrame) {
  PacketTally tally(1, 25);
  // Frames 0 to 49 start at 0 to 1.96 s; the last one's own 0.04 s makes the duration 2.0. Frames
  // 0 and 25 are the keyframes.
  for (int64_t frame = 0; frame < 50; ++frame) tally.Add(frame, 1000, frame % 25 == 0);
  ASSERT_TRUE(tally.DurationSeconds());
  EXPECT_DOUBLE_EQ(*tally.DurationSeconds(), 2.0);
  EXPECT_EQ(tally.Packets(), 50u);
  EXPECT_EQ(tally.Keyframes(), 2u);
  EXPECT_EQ(tally.Bytes(), 50000u);
}

TEST(PacketTally, APacketExactlyOneSecondLaterIsInTheNextWindow) {
  // 90 kHz ticks, as in a transport stream: 25 frames of 100 bytes, then one of 1000 at 1 s.
  PacketTally tally(1, 90000);
  for (int64_t frame = 0; frame < 25; ++frame) tally.Add(frame * 3600, 100, false);
  // Exactly 1 s after the frame at 0, so no window holds both. A window with both ends included
  // would give 3500 bytes instead of 3400.
  tally.Add(90000, 1000, true);
  // [0.04 s, 1.04 s) holds 24 small frames and the large one.
  EXPECT_EQ(tally.PeakSecondBytes(), 24 * 100 + 1000u);
}

TEST(PacketTally, FramesOutOfOrderCountWhereTheirTimesAre) {
  PacketTally inOrder(1, 10);
  PacketTally reordered(1, 10);
  // Each time from 0 to 12 occurs once, and its size follows from it. The busiest ten ticks are 3
  // to 12, which hold 750 bytes in either order.
  const int64_t times[] = {0, 3, 1, 2, 6, 4, 5, 9, 7, 8, 12, 10, 11};
  for (const int64_t time : times) reordered.Add(time, static_cast<uint64_t>(time) * 10, false);
  for (int64_t time = 0; time <= 12; ++time) inOrder.Add(time, static_cast<uint64_t>(time) * 10, false);
  EXPECT_EQ(reordered.PeakSecondBytes(), inOrder.PeakSecondBytes());
  EXPECT_EQ(*reordered.DurationSeconds(), *inOrder.DurationSeconds());
}

TEST(PacketTally, TheRestOfAFrameAddsToIt) {
  PacketTally tally(1, 25);
  tally.Add(0, 100, true);
  // The 50 bytes join the frame at time 0: no new packet is counted, and the false here does not
  // take back its keyframe mark.
  tally.AddToLast(50, false);
  tally.Add(1, 10, false);
  EXPECT_EQ(tally.Packets(), 2u);
  EXPECT_EQ(tally.Keyframes(), 1u);
  EXPECT_EQ(tally.Bytes(), 160u);
  EXPECT_EQ(tally.PeakSecondBytes(), 160u);
}

TEST(PacketTally, WithoutTwoTimesThereIsNoDuration) {
  PacketTally single(1, 25);
  single.Add(7, 100, true);
  // A packet without a time leaves 7 as the only known time.
  single.Add(std::nullopt, 100, false);
  EXPECT_FALSE(single.DurationSeconds());
  PacketTally sameTime(1, 25);
  sameTime.Add(7, 100, true);
  sameTime.Add(7, 100, true);
  EXPECT_FALSE(sameTime.DurationSeconds());
}

TEST(PacketTally, TimesAtTheEndsOfTheRangeDoNotOverflow) {
  PacketTally tally(1, 1);
  // The distance between these two times does not fit in an int64_t. Each packet is alone in its
  // window, so the peak is the largest one, 30.
  tally.Add(std::numeric_limits<int64_t>::min(), 10, true);
  tally.Add(std::numeric_limits<int64_t>::max(), 20, false);
  tally.Add(0, 30, false);
  EXPECT_EQ(tally.PeakSecondBytes(), 30u);
  ASSERT_TRUE(tally.DurationSeconds());
  EXPECT_GT(*tally.DurationSeconds(), 1e18);
}

}  // namespace

namespace {

// Frames of 25 a second (3,600 ticks of 90 kHz), 1,000 bytes each, in parts whose times start
// where each part says.
struct Part {
  int64_t firstTime;
  int frames;
};

struct RunsCase {
  const char* name;
  std::vector<Part> parts;
  double seconds;
  std::vector<double> jumps;
};

const RunsCase kRunsCases[] = {
    {"OnePart", {{0, 50}}, 2, {}},
    {"SameTimesTwice", {{126000, 50}, {126000, 50}}, 4, {2}},
    {"AnHourLater", {{0, 50}, {3600 * 90000, 50}}, 4, {2}},
    {"AnHourEarlier", {{3600 * 90000, 50}, {0, 50}}, 4, {2}},
    {"ThreeParts", {{0, 50}, {0, 25}, {3600 * 90000, 50}}, 5, {2, 3}},
    // A camera whose clock jumps an hour every 2 s.
    {"ClockJumpingEveryTwoSeconds",
     {{0, 50}, {3600 * 90000, 50}, {7200 * 90000, 50}, {10800 * 90000, 50}},
     8,
     {2, 4, 6}},
    // A pause of 10 s is time the frames do not cover, within one run (coverage.h).
    {"APause", {{0, 50}, {50 * 3600 + 900000, 50}}, 14, {}},
    // A part of one frame lasts one frame.
    {"OneFrameApart", {{0, 50}, {3600 * 90000, 1}}, 2.04, {2}},
};

class Runs : public testing::TestWithParam<RunsCase> {};

TEST_P(Runs, AddUpTheirDurationsAndNameTheJumps) {
  PacketTally tally(1, 90000);
  for (const Part& part : GetParam().parts) {
    for (int frame = 0; frame < part.frames; ++frame) {
      const int64_t time = part.firstTime + frame * 3600;
      tally.Add(time, 1000, frame % 25 == 0);
      tally.Present(time, 0);
    }
  }
  const std::vector<double> runs = tally.RunSeconds();
  ASSERT_EQ(runs.size(), GetParam().jumps.size() + 1);
  double at = 0;
  for (size_t run = 0; run + 1 < runs.size(); ++run) {
    at += runs[run];
    EXPECT_NEAR(at, GetParam().jumps[run], 1e-9);
  }
  EXPECT_NEAR(*tally.DurationSeconds(), GetParam().seconds, 1e-9);
  // The busiest second holds the 25 frames of one part, never those of two.
  EXPECT_EQ(tally.PeakSecondBytes(), 25 * 1000u);
  // Only a pause is time left uncovered; a jump is none.
  EXPECT_NEAR(tally.GapSeconds(), std::string(GetParam().name) == "APause" ? 10 : 0, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cases, Runs, testing::ValuesIn(kRunsCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Reordered frames go back a few frame intervals: no jump.
TEST(Runs, FramesOutOfOrderAreNoJump) {
  PacketTally tally(1, 25);
  for (int64_t group = 0; group < 20; ++group) {
    for (const int64_t offset : {0, 3, 1, 2}) tally.Add(group * 4 + offset, 100, offset == 0);
  }
  EXPECT_EQ(tally.RunSeconds().size(), 1u);
  EXPECT_DOUBLE_EQ(*tally.DurationSeconds(), 80.0 / 25);
}

// Frames without times of their own before a jump belong to the part they come in.
TEST(Runs, FramesWithoutTimesStayInTheirPart) {
  PacketTally tally(1, 90000);
  for (int frame = 0; frame < 50; ++frame) {
    tally.Add(frame * 3600, 1000, false);
    tally.Add(std::nullopt, 1000, false);
  }
  for (int frame = 0; frame < 50; ++frame) tally.Add(3600 * 90000 + frame * 3600, 1000, false);
  EXPECT_EQ(tally.RunSeconds().size(), 2u);
  EXPECT_EQ(tally.Bytes(), 150 * 1000u);
  // 25 timed frames and 26 without times, the last at the time of the frame before it.
  EXPECT_EQ(tally.PeakSecondBytes(), 51 * 1000u);
}

}  // namespace
