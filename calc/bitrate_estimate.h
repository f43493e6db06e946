#pragma once
// The reference bit-rate for a resolution, frame rate and encoding, snapped to a standard value.
#include <array>
#include <cstdint>
#include <string>

enum class BitRateLimitStatus { Within, BelowMinimum, AboveMaximum };

struct BitRateEstimate {
  int32_t BitRate = 0;  // the StandardBitRates entry nearest to Target
  int32_t Target = 0;   // the estimate before snapping
  BitRateLimitStatus Status = BitRateLimitStatus::Within;
};

namespace detail {
constexpr std::array<int32_t, 599> BuildStandardBitRates() {
  std::array<int32_t, 599> rates{64,  96,  128, 192, 256, 384, 512, 550,  600, 650,
                                 700, 750, 768, 800, 850, 900, 950, 1000, 1024};
  for (size_t i = 19; i < rates.size(); ++i) rates[i] = static_cast<int32_t>(1050 + 50 * (i - 19));
  return rates;
}
}  // namespace detail

// Ascending; the first entry is the minimum limit and the last (30000) the maximum.
inline constexpr std::array<int32_t, 599> StandardBitRates = detail::BuildStandardBitRates();

// Unknown resolution or encoding texts fall back to 720 x 576 and H.264, with a trace line.
BitRateEstimate EstimateReferenceBitRate(const std::string& resolution, uint32_t frameRate,
                                         const std::string& encoding);
