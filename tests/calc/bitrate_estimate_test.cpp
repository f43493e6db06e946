/*
 * Checks EstimateReferenceBitRate, which turns a resolution text, a frame rate and an encoding
 * text into an exact Target, a BitRate snapped to a standard rate, and a Status against the
 * limits. The expected numbers pin down the pixel-count formula, the rounding, the limits and the
 * fallbacks for unknown texts. Where a test needs a Target of one exact value, it searches the
 * listed resolutions and frame rates for it and fails if none is found. TraceCapture replaces the
 * trace sink while a test reads the diagnostic lines.
 */
#include "calc/bitrate_estimate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calc/trace.h"
#include "calc/vocabularies.h"

namespace {

// Captures the diagnostic trace for the life of the object.
class TraceCapture {
 public:
  // The sink keeps a pointer to this object, so the destructor has to put the previous sink back
  // before lines_ is gone. lines_ is declared ahead of previous_ and is therefore already
  // constructed when the sink is installed. Each line is copied into a string, as the string_view
  // need not outlive the call.
  TraceCapture()
      : previous_(SetTraceSink([this](std::string_view t) { lines_.emplace_back(t); })) {}
  ~TraceCapture() { SetTraceSink(previous_); }
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
  TraceSink previous_;
};

constexpr const char* kUnknownResolution =
    "Unknown video resolution. Using default video resolution for calculations\n";
constexpr const char* kUnknownEncoding =
    "Unknown video encoding. Using default video encoding for calculations\n";

TEST(StandardBitRates, FollowTheirRule) {
  // The size and the sample entries fit a step of 50 from index 19 to the end: 1050 + 579 x 50 =
  // 30000.
  EXPECT_EQ(StandardBitRates.size(), 599u);
  EXPECT_EQ(StandardBitRates[18], 1024);
  EXPECT_EQ(StandardBitRates[19], 1050);
  EXPECT_EQ(StandardBitRates[20], 1100);
  EXPECT_EQ(StandardBitRates.back(), 30000);
  for (size_t i = 1; i < StandardBitRates.size(); ++i) {
    // Strictly rising also rules out duplicate rates.
    EXPECT_LT(StandardBitRates[i - 1], StandardBitRates[i]);
  }
}

TEST(EstimateReferenceBitRate, ResultsAt25FramesPerSecond) {
  struct Case {
    const char* resolution;
    int32_t target264, snapped264, target265, snapped265;
  };
  // The H.265 target is three quarters of the H.264 value before truncation. For 2560 x 1440 the
  // estimate is 4814.81, giving 4814, and 0.75 of it is 3611.1, giving 3611; starting from the
  // truncated 4814 would give 3610.
  const Case cases[] = {
      {"128 x 80 (SQCIF NTSC)", 25, 64, 18, 64},
      {"176 x 144 (QCIF PAL)", 62, 64, 46, 64},
      {"256 x 160 (SCIF NTSC)", 101, 96, 75, 64},
      {"352 x 288 (CIF PAL)", 250, 256, 187, 192},
      {"640 x 480 (VGA)", 758, 750, 568, 550},
      {"720 x 576 (DV PAL)", 1024, 1024, 768, 768},
      {"800 x 600 (SVGA)", 1101, 1100, 826, 850},
      {"1280 x 720 (720P HD)", 1627, 1650, 1220, 1200},
      {"1920 x 1080 (1080P HD)", 3000, 3000, 2250, 2250},
      {"2560 x 1440 (4 MP)", 4814, 4800, 3611, 3600},
      {"3840 x 2160 (8.3 MP)", 10000, 10000, 7500, 7500},
      {"4872 x 3248 (15.8 MP)", 19078, 19100, 14308, 14300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.resolution);
    const BitRateEstimate h264 = EstimateReferenceBitRate(c.resolution, 25, "H.264");
    EXPECT_EQ(h264.Target, c.target264);
    EXPECT_EQ(h264.BitRate, c.snapped264);
    // Status judges the Target and not the snapped rate: 128 x 80 has a Target of 25 and is
    // BelowMinimum although its BitRate is raised to 64.
    EXPECT_EQ(h264.Status,
              c.target264 < 64 ? BitRateLimitStatus::BelowMinimum : BitRateLimitStatus::Within);
    const BitRateEstimate h265 = EstimateReferenceBitRate(c.resolution, 25, "H.265");
    EXPECT_EQ(h265.Target, c.target265);
    EXPECT_EQ(h265.BitRate, c.snapped265);
  }
}

TEST(EstimateReferenceBitRate, TiesSnapToTheLargerRate) {
  // Search the listed resolutions and frame rates for estimates that land exactly on a
  // midpoint between two standard rates.
  struct Case {
    int32_t target, snapped;
  };
  // The midpoints are 1012 between 1000 and 1024, 1037 between 1024 and 1050, and 80 between 64
  // and 96.
  const Case cases[] = {{1012, 1024}, {1037, 1050}, {80, 96}};
  for (const Case& c : cases) {
    bool reached = false;
    for (const ResolutionChoice& choice : kResolutions) {
      for (uint32_t r = 1; r <= 2000 && !reached; ++r) {
        const BitRateEstimate e = EstimateReferenceBitRate(std::string(choice.text), r, "H.264");
        if (e.Target == c.target) {
          EXPECT_EQ(e.BitRate, c.snapped) << choice.text << " at " << r;
          reached = true;
        }
      }
      if (reached) break;
    }
    // Without this check a case whose midpoint no input reaches would pass without having tested
    // anything.
    EXPECT_TRUE(reached) << c.target;
  }
}

TEST(EstimateReferenceBitRate, BandOfEveryListedResolution) {
  // List positions: 22 proportional below 720 x 576, then two interpolated bands, then two
  // proportional above 3840 x 2160.
  for (size_t i = 0; i < kResolutions.size(); ++i) {
    const ResolutionChoice& choice = kResolutions[i];
    SCOPED_TRACE(std::string(choice.text));
    const double p = static_cast<double>(choice.width) * choice.height;
    double expected = 0;
    // The bounds 22, 40 and 55 are positions in kResolutions, so adding or moving an entry there
    // means adjusting them. The pixel counts are 414720 for 720 x 576, 2073600 for 1920 x 1080 and
    // 8294400 for 3840 x 2160. In the second band 1280 x 720 gives 1024 + 1976 x 506880 / 1658880,
    // about 1627.8.
    if (i < 22) {
      expected = p / 414720 * 1024;
    } else if (i < 40) {
      expected = 1024 + (3000 - 1024) * (p - 414720) / (2073600 - 414720);
    } else if (i < 55) {
      expected = 3000 + (10000 - 3000) * (p - 2073600) / (8294400 - 2073600);
    } else {
      expected = p / 8294400 * 10000;
    }
    const BitRateEstimate e = EstimateReferenceBitRate(std::string(choice.text), 25, "H.264");
    // No frame rate term appears in the expected value because 25 is the rate at which the formula
    // applies unscaled. The tolerance of 1 absorbs a truncation that falls on the other side of a
    // whole number.
    EXPECT_NEAR(e.Target, std::trunc(expected), 1.0);
  }
}

TEST(EstimateReferenceBitRate, LimitStatus) {
  struct Case {
    const char* name;
    const char* resolution;
    uint32_t frameRate;
    const char* encoding;
    int32_t target, snapped;
    BitRateLimitStatus status;
  };
  // The estimate scales with frameRate / 25: 1000 frames give 40 times 19078.24, so 763129, and 30
  // frames in H.265 give 1024 x 1.2 x 0.75 = 921.6, so 921. Target keeps the value beyond the
  // limits, up to the largest int32_t, while BitRate stays within 64 to 30000.
  const Case cases[] = {
      {"frame rate 0", "720 x 576 (DV PAL)", 0, "H.264", 0, 64, BitRateLimitStatus::BelowMinimum},
      {"frame rate 1000", "4872 x 3248 (15.8 MP)", 1000, "H.264", 763129, 30000,
       BitRateLimitStatus::AboveMaximum},
      {"H.265 at 30 fps", "720 x 576 (DV PAL)", 30, "H.265", 921, 900, BitRateLimitStatus::Within},
      {"huge frame rate saturates", "4872 x 3248 (15.8 MP)", 4294967295u, "H.264", 2147483647,
       30000, BitRateLimitStatus::AboveMaximum},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BitRateEstimate e = EstimateReferenceBitRate(c.resolution, c.frameRate, c.encoding);
    EXPECT_EQ(e.Target, c.target);
    EXPECT_EQ(e.BitRate, c.snapped);
    EXPECT_EQ(e.Status, c.status);
  }
}

TEST(EstimateReferenceBitRate, ExactLimitsAreWithin) {
  // Search for estimates that land exactly on the two limits.
  bool sawMinimum = false;
  bool sawMaximum = false;
  for (const ResolutionChoice& choice : kResolutions) {
    for (uint32_t r = 1; r <= 400; ++r) {
      const BitRateEstimate e = EstimateReferenceBitRate(std::string(choice.text), r, "H.264");
      if (e.Target == 64) {
        sawMinimum = true;
        EXPECT_EQ(e.Status, BitRateLimitStatus::Within);
      }
      if (e.Target == 30000) {
        sawMaximum = true;
        EXPECT_EQ(e.Status, BitRateLimitStatus::Within);
      }
    }
  }
  // The flags prove that both limits were actually met during the search.
  EXPECT_TRUE(sawMinimum);
  EXPECT_TRUE(sawMaximum);
}

TEST(EstimateReferenceBitRate, FallbacksWriteTheirTraceLines) {
  TraceCapture trace;
  const BitRateEstimate upper = EstimateReferenceBitRate("720 X 576 (DV PAL)", 25, "H.264");
  EXPECT_EQ(upper.Target, 1024);  // the default size, not the parsed one
  // Parsing the size regardless of the capital X would give 3000 here, so 1024 shows that the
  // whole text has to match a listed one.
  const BitRateEstimate bigger = EstimateReferenceBitRate("1920 X 1080 (1080P HD)", 25, "H.264");
  EXPECT_EQ(bigger.Target, 1024);
  const BitRateEstimate encoding = EstimateReferenceBitRate("720 x 576 (DV PAL)", 25, "h.265");
  EXPECT_EQ(encoding.Target, 1024);  // H.264 behaviour
  // Two unknown resolutions in a row leave two lines, so repeated messages are not merged.
  EXPECT_EQ(trace.lines(),
            (std::vector<std::string>{kUnknownResolution, kUnknownResolution, kUnknownEncoding}));
}

// Both texts describe 1600 x 1200, and the label in brackets must not influence the result.
TEST(EstimateReferenceBitRate, DuplicatedSizesAgree) {
  const BitRateEstimate a = EstimateReferenceBitRate("1600 x 1200 (UXGA)", 17, "H.265");
  const BitRateEstimate b = EstimateReferenceBitRate("1600 x 1200 (1.9 MP)", 17, "H.265");
  EXPECT_EQ(a.Target, b.Target);
  EXPECT_EQ(a.BitRate, b.BitRate);
}

}  // namespace
