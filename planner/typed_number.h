#pragma once
// What a numeric input makes of the text typed into it, before the key enters: it fits, it is
// on its way to a number in range (a tip says the range), or it is refused with the reason. The
// window's inputs and the page's take the same verdicts.
#include <string>
#include <string_view>

#include "calc/input_ranges.h"

namespace planner {

struct TypedVerdict {
  enum class Kind { Fits, Incomplete, Refused };
  Kind kind = Kind::Fits;
  std::string tip;  // "" when it fits
};

// storageUnit: the unit of the available storage space ("GB" or "TB"), whose whole number
// takes a fraction as a tip of what to type instead; "" for every other input.
TypedVerdict JudgeTypedNumber(const NumberRange& range, std::string_view text,
                              std::string_view storageUnit = {});

}  // namespace planner
