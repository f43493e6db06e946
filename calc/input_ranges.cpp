/*
 * Describes numeric inputs as NumberRange values and derives both the tip text and the verdict on
 * typed text from the same range, so the two agree. The range builders take their limits from the
 * editor's table, the storage constant or the RAID level. CheckTypedNumber asks Holds whether the
 * number is already valid; if not, HoldsSomeIn and LongerWholeNumberFits decide whether further
 * digits could still make it so. An input can therefore refuse a character as soon as no
 * continuation would be valid.
 */
#include "calc/input_ranges.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "calc/storage_capacity.h"
#include "calc/text_format.h"

namespace {

// The table below is indexed by NumericInput, and its type fixes only the number of rows, not
// their order. A new input needs its name at the same position as its row in kNumericInputLimits.
struct EditorInputName {
  std::string_view name;
  std::string_view unit;
};

// In the order of NumericInput.
constexpr std::array<EditorInputName, kNumericInputLimits.size()> kEditorInputNames = {{
    {"Number of Cameras", {}},
    {"Frame-rate", {}},
    {"Bit-rate", "kbps"},
    {"Hours per Day", {}},
    {"Pre-Alarm Recording Duration", "seconds"},
    {"Post-Alarm Recording Duration", "seconds"},
    {"Expected Number of Alarms", "per hour"},
    {"For % Alarms", "%"},
    {"Meta-data Recording Frame-rate", {}},
    {"Expected Object Existence in the Scene", "%"},
    {"Expected Average Number of Objects in the Scene", {}},
    {"Motion History Recording Frame-rate", {}},
}};

bool AllDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Summed in a double so that a long run of digits grows large instead of wrapping round to a
// small, acceptable number. No digits give 0.
double DigitsValue(std::string_view digits) {
  double value = 0;
  for (char c : digits) value = value * 10 + (c - '0');
  return value;
}

std::string Number(double value) { return FormatGeneral(value, 15); }

// Some value of the range lies in [low, high) (the whole numbers low to high - 1 for a
// whole-number range).
bool HoldsSomeIn(const NumberRange& range, double low, double high) {
  const double from = std::max(low, range.minimum);
  if (range.decimals != 0) return from < high && from <= range.maximum;
  // Steps are counted from the minimum, rounding up to the first valid number at or above from.
  // For 4 to 32 in steps of 2, the interval [5, 6) yields 6, which is outside it, so nothing fits.
  const double steps = std::ceil((from - range.minimum) / range.step);
  const double first = range.minimum + steps * range.step;
  return first < high && first <= range.maximum;
}

// More whole digits after a value of 1 or more: v0 .. v9, v00 .. v99, and so on, and for a
// decimal range the fractions of each.
bool LongerWholeNumberFits(const NumberRange& range, double value) {
  if (range.decimals != 0 && HoldsSomeIn(range, value, value + 1)) return true;
  // Each pass stands for one more digit. For 4 to 32 in steps of 2, a typed 1 can become 10 to 19
  // and fits, while 5 would become at least 50 and ends the loop.
  for (double scale = 10; value * scale <= range.maximum; scale *= 10) {
    if (HoldsSomeIn(range, value * scale, (value + 1) * scale)) return true;
  }
  return false;
}

}  // namespace

// The negated comparison also turns NaN away. Whole-number steps are counted from the minimum, not
// from 0.
bool NumberRange::Holds(double value) const {
  if (!(value >= minimum && value <= maximum)) return false;
  if (decimals == 0) {
    return value == std::floor(value) && std::fmod(value - minimum, step) == 0;
  }
  if (decimals == kAnyDecimals) return true;
  const double scaled = value * std::pow(10.0, decimals);
  // Most decimal fractions have no exact binary form, so the scaled value only has to come very
  // close to a whole number. With one decimal, 7.25 scales to 72.5 and is rejected.
  return std::fabs(scaled - std::round(scaled)) < 1e-6;
}

NumberRange EditorInputRange(NumericInput input) {
  const EditorInputName& name = kEditorInputNames[static_cast<size_t>(input)];
  NumberRange range{name.name, 0, static_cast<double>(LimitOf(input).largest)};
  range.unit = name.unit;
  return range;
}

NumberRange AvailableStorageSpaceRange(std::string_view unit) {
  NumberRange range{"Available Storage Space", 0, kMaxAvailableStorageSpace};
  // The constant is stored rather than the argument, so the range does not point into the caller's
  // text.
  range.unit = unit == kUnitGB ? kUnitGB : kUnitTB;
  return range;
}

double ArrowStep(const NumberRange& range) {
  return range.arrowStep > 0 ? range.arrowStep : static_cast<double>(range.step);
}

NumberRange DisksPerArrayInputRange(RaidLevel level) {
  const DisksPerArrayRange disks = DisksPerArrayRangeOf(level);
  NumberRange range{"Disks per Array", static_cast<double>(disks.Minimum),
                    static_cast<double>(disks.Maximum)};
  range.step = disks.Step;
  range.context = RaidLevelText(level);
  return range;
}

std::string RangeTip(const NumberRange& range) {
  std::string tip(range.name);
  if (!range.context.empty()) tip.append(" for ").append(range.context);
  return tip + ": " + RangeText(range);
}

// Equal limits print as a single number. kAnyDecimals is negative, so it passes both decimals
// tests and adds no words.
std::string RangeText(const NumberRange& range) {
  std::string tip;
  if (range.minimum != range.maximum) tip += Number(range.minimum) + " to ";
  tip += Number(range.maximum);
  if (!range.unit.empty()) tip.append(" ").append(range.unit);
  if (range.decimals == 1) tip += ", one decimal";
  if (range.decimals > 1) tip += ", " + std::to_string(range.decimals) + " decimals";
  if (range.step > 1) tip += ", in steps of " + std::to_string(range.step);
  return tip;
}

std::string DisksPerArrayChangedTip(RaidLevel level, uint32_t before, uint32_t after) {
  return RangeTip(DisksPerArrayInputRange(level)) + " (changed from " + std::to_string(before) +
         " to " + std::to_string(after) + ")";
}

// Checks run from the form of the text to its value. An empty part counts as digits, which admits
// "5." and ".5"; a second point ends up in the fraction and is refused there.
TypedNumber CheckTypedNumber(const NumberRange& range, std::string_view text) {
  if (text.empty()) return TypedNumber::Incomplete;
  const size_t point = text.find('.');
  const bool hasPoint = point != std::string_view::npos;
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction = hasPoint ? text.substr(point + 1) : std::string_view();
  if (!AllDigits(whole) || !AllDigits(fraction)) return TypedNumber::Refused;
  if (hasPoint && range.decimals == 0) return TypedNumber::Refused;
  const auto fractionDigits = static_cast<int>(fraction.size());
  if (range.decimals != kAnyDecimals && fractionDigits > range.decimals) {
    return TypedNumber::Refused;
  }

  const double fractionScale = std::pow(10.0, fractionDigits);
  const double value = DigitsValue(whole) + DigitsValue(fraction) / fractionScale;
  // Further digits never make a number smaller, so one above the maximum cannot be rescued.
  if (value > range.maximum) return TypedNumber::Refused;
  if (range.Holds(value)) return TypedNumber::Fits;
  if (hasPoint) {
    const bool moreDigits = range.decimals == kAnyDecimals || fractionDigits < range.decimals;
    // After the point, more digits can only reach values below the next unit of the last place.
    // For 0.5 to 100 with one decimal, "0." may still become 0.5 and is Incomplete, but "0.4" has
    // used its one digit and is Refused.
    return moreDigits && HoldsSomeIn(range, value, value + 1 / fractionScale)
               ? TypedNumber::Incomplete
               : TypedNumber::Refused;
  }
  // After zeros the next digits start the number afresh ("05" is 5).
  if (value == 0) return TypedNumber::Incomplete;
  return LongerWholeNumberFits(range, value) ? TypedNumber::Incomplete : TypedNumber::Refused;
}
