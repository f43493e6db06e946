#include "calc/input_tips.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "calc/storage_capacity.h"
#include "calc/text_number.h"

namespace {

constexpr std::string_view kWholeNumbersOnly = "Whole numbers only: ";
// Larger amounts of GB do not fit the input; the tip then names no number.
constexpr double kLargestWholeGB = 2147483647.0;

std::string Tip(std::string_view detail) {
  std::string tip(kWholeNumbersOnly);
  tip += detail;
  return tip;
}

}  // namespace

bool IsDecimalSeparator(char32_t character) { return character == U'.' || character == U','; }

std::string StorageFractionTip(std::string_view whole, std::string_view fraction,
                               std::string_view unit) {
  if (unit != kUnitTB) return Tip("the smallest amount is 1 GB.");
  if (fraction.empty()) return Tip("enter a fraction of a TB in GB.");
  const std::string typed =
      (whole.empty() ? std::string("0") : std::string(whole)) + "." + std::string(fraction);
  // A decimal fraction times 1024 is whole only when it is a binary fraction, which a double
  // holds exactly; any other value is rounded.
  const double gb = ReadLeadingDouble(typed) * 1024.0;
  if (!(gb <= kLargestWholeGB)) return Tip("enter a fraction of a TB in GB.");
  const double rounded = std::round(gb);
  const std::string count = std::to_string(static_cast<int64_t>(rounded));
  return Tip(typed + " TB is " + (rounded == gb ? "" : "about ") + count + " GB");
}
