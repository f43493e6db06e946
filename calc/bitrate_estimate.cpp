/*
 * Estimates a camera's bit-rate from its pixel count and frame rate, then picks a standard value
 * for it. The resolution text becomes a pixel count, the H.264 curve turns that into kbit/s, and
 * H.265 takes three quarters of the result. The truncated estimate is kept beside the snapped
 * value, because the limit status is judged on the former. Nothing is stored between calls.
 */
#include "calc/bitrate_estimate.h"

#include <cstdlib>
#include <limits>

#include "calc/trace.h"
#include "calc/vocabularies.h"

namespace {

// Anchor points at 25 frames per second: pixels and kbit/s.
constexpr double kPixelsDV = 414720;    // 720 x 576, 1024 kbit/s
constexpr double kPixelsFHD = 2073600;  // 1920 x 1080, 3000 kbit/s
constexpr double kPixelsUHD = 8294400;  // 3840 x 2160, 10000 kbit/s

double PixelCount(const std::string& resolution) {
  for (const ResolutionChoice& choice : kResolutions) {
    // The text has to match a table entry exactly. Converting the width first makes the product a
    // double, so it cannot overflow an integer.
    if (choice.text == resolution) return static_cast<double>(choice.width) * choice.height;
  }
  WriteTrace("Unknown video resolution. Using default video resolution for calculations\n");
  return kPixelsDV;
}

// Straight lines join the anchor points, and the result scales with the frame rate; below the
// first and above the last anchor it is proportional to the pixels. For 1280 x 720 at 25 frames,
// (921600 - 414720) * 1976 / 1658880 + 1024 is about 1627.8, which is truncated to 1627 and
// snapped to 1650.
double EstimateH264(double p, double r) {
  if (p <= kPixelsDV) return (r / 25) * (p / kPixelsDV) * 1024;
  if (p <= kPixelsFHD) return ((p - kPixelsDV) * 1976 / 1658880 + 1024) * r / 25;
  if (p <= kPixelsUHD) return ((p - kPixelsFHD) * 7000 / 6220800 + 3000) * r / 25;
  return (r / 25) * (p / kPixelsUHD) * 10000;
}

// Truncation toward zero; estimates beyond the 32-bit range (absurd frame rates) saturate.
int32_t TruncateToInt32(double e) {
  // Checked before the cast, since converting a double outside the integer's range is undefined
  // behaviour.
  if (e >= static_cast<double>(std::numeric_limits<int32_t>::max())) {
    return std::numeric_limits<int32_t>::max();
  }
  return static_cast<int32_t>(e);
}

// Nearest entry; on a tie the later, larger entry wins.
int32_t Snap(int32_t target) {
  int32_t best = StandardBitRates.front();
  int64_t bestDifference = std::numeric_limits<int64_t>::max();
  for (int32_t entry : StandardBitRates) {
    const int64_t difference = std::llabs(int64_t{target} - entry);
    // The table ascends, so "<=" is what lets the larger entry win a tie: 1075 lies 25 from both
    // 1050 and 1100 and gives 1100.
    if (difference <= bestDifference) {
      best = entry;
      bestDifference = difference;
    }
  }
  return best;
}

}  // namespace

BitRateEstimate EstimateReferenceBitRate(const std::string& resolution, uint32_t frameRate,
                                         const std::string& encoding) {
  double e = EstimateH264(PixelCount(resolution), static_cast<double>(frameRate));
  if (encoding == kEncodingH265) {
    e = e * 0.75;
  } else if (encoding != kEncodingH264) {
    WriteTrace("Unknown video encoding. Using default video encoding for calculations\n");
  }
  BitRateEstimate result;
  result.Target = TruncateToInt32(e);
  result.BitRate = Snap(result.Target);
  // Compares the estimate, not the snapped value, which never leaves the table. A frame rate of 0
  // gives Target 0, BitRate 64 and BelowMinimum.
  if (result.Target < StandardBitRates.front()) {
    result.Status = BitRateLimitStatus::BelowMinimum;
  } else if (result.Target > StandardBitRates.back()) {
    result.Status = BitRateLimitStatus::AboveMaximum;
  }
  return result;
}
