// The texts of a measurement that the window and the command line share.
#include "calc/measure_texts.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Rounding comes before the choice of form: 59.96 would round to 60.0, so it moves on to minutes,
// and 3599.6 rounds to 3600 whole seconds and reads as one hour. Hours are not folded into days.
TEST(DurationText, SecondsUnderAMinuteThenMinutesAndHours) {
  const std::pair<double, const char*> cases[] = {
      {0, "0.0 s"},
      {7.96, "8.0 s"},
      {59.94, "59.9 s"},
      {59.96, "1 min 00 s"},  // never "60.0 s"
      {60, "1 min 00 s"},
      {125.4, "2 min 05 s"},
      {3599.6, "1 h 00 min 00 s"},
      {3725, "1 h 02 min 05 s"},
      {86400, "24 h 00 min 00 s"},
      {std::nan(""), "unknown"},
      {-1, "unknown"},
  };
  for (const auto& [seconds, text] : cases) EXPECT_EQ(DurationText(seconds), text) << seconds;
}

TEST(CoverageText, NamesThePartsCoveredOnlyWhereSomethingIsLeftOut) {
  constexpr uint64_t kMB = 1024 * 1024;
  EXPECT_EQ(CoverageText(10 * kMB, 10 * kMB, 20, 20), "");
  // 4 of 2048 MB is 0.195 %, shown as 0.2. Each total comes before its covered part in the
  // arguments, and one part falling short is enough to name both.
  EXPECT_EQ(CoverageText(2048 * kMB, 4 * kMB, 20, 20),
            "4.0 of the file's 2048.0 MB (0.2 %) and 20.0 s of its 20.0 s (100.0 %); the rest "
            "holds no packets");
  EXPECT_EQ(CoverageText(10 * kMB, 10 * kMB, 3725, 125.4),
            "10.0 of the file's 10.0 MB (100.0 %) and 2 min 05 s of its 1 h 02 min 05 s (3.4 %); "
            "the rest holds no packets");
  // A camera's stream: no file to name.
  EXPECT_EQ(CoverageText(0, 0, 30, 27),
            "27.0 s of its 30.0 s (90.0 %); the camera sent no frames in the rest");
}

}  // namespace
