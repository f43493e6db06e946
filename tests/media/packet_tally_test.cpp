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
