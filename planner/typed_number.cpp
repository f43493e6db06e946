/*
 * Checks the characters first and the value second, so the first character that cannot belong
 * decides the tip before the range is looked at.
 */
#include "planner/typed_number.h"

#include "calc/input_tips.h"

namespace planner {

TypedVerdict JudgeTypedNumber(const NumberRange& range, std::string_view text,
                              std::string_view storageUnit) {
  using Kind = TypedVerdict::Kind;
  const bool decimal = range.decimals != 0;
  for (size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if ((c >= '0' && c <= '9') || (decimal && c == '.')) continue;
    // What stands before and after the separator goes to the tip separately, since its wording
    // depends on both parts of the fraction.
    if (!storageUnit.empty() && IsDecimalSeparator(static_cast<unsigned char>(c)))
      return {Kind::Refused, StorageFractionTip(text.substr(0, at), text.substr(at + 1), storageUnit)};
    return {Kind::Refused, std::string(decimal ? kDecimalNumberTip : kDigitsOnlyTip)};
  }
  switch (CheckTypedNumber(range, text)) {
    case TypedNumber::Fits:
      return {Kind::Fits, {}};
    case TypedNumber::Incomplete:
      return {Kind::Incomplete, RangeTip(range)};
    case TypedNumber::Refused:
      break;
  }
  return {Kind::Refused, RangeTip(range)};
}

}  // namespace planner
