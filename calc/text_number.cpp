/*
 * Reads numbers from text in two manners. The ReadLeading functions take what they can from the
 * start of the text and always give a value, clamping or saturating what is too large; the
 * ParseWhole functions and ReadFileCount demand that the whole text is the number and give nothing
 * otherwise. White space and digits are tested by hand, so the locale has no say.
 */
#include "calc/text_number.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "calc/float_chars.h"

namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view SkipSpace(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  return text.substr(i);
}

// Length of the decimal floating-point number at the start of text (after its sign), 0 if none.
size_t DecimalLength(std::string_view text, bool& exponentNegative) {
  // An exponent counts only with a digit in it: "2.5e-3x" has length 6 and a negative exponent,
  // while "2.5e-x" has length 3 and the flag is put back to false. Digits may stand on either side
  // of the point, but "." alone gives 0.
  size_t i = 0;
  size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return 0;
  exponentNegative = false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
      exponentNegative = text[j] == '-';
      ++j;
    }
    if (j < text.size() && IsDigit(text[j])) {
      while (j < text.size() && IsDigit(text[j])) ++j;
      i = j;
    } else {
      exponentNegative = false;
    }
  }
  return i;
}

}  // namespace

int32_t ReadLeadingInt32(std::string_view text) {
  text = SkipSpace(text);
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  int64_t value = 0;
  for (char c : text) {
    if (!IsDigit(c)) break;
    value = value * 10 + (c - '0');
    // Held at 2147483648, the next step stays far inside 64 bits however many digits follow.
    if (value > kLimit) value = kLimit;  // saturate; the clamp below decides
  }
  if (negative) value = -value;
  // Only the upper end needs a clamp: the limit negated is -2147483648, which is exactly the
  // smallest int32_t.
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(value);
}

double ReadLeadingDouble(std::string_view text) {
  text = SkipSpace(text);
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  bool exponentNegative = false;
  const size_t length = DecimalLength(text, exponentNegative);
  // DecimalLength needs a digit, so words such as "inf" or "nan" end here as zero. A lone "-"
  // gives -0.0, which compares equal to 0.0.
  if (length == 0) return negative ? -0.0 : 0.0;
  double value = 0.0;
  const auto result = DoubleFromChars(text.data(), text.data() + length, value);
  // The sign of the exponent tells the two ends apart: "1e-999" becomes 0 and "1e999" becomes
  // infinity.
  if (result.ec == std::errc::result_out_of_range) {
    value = exponentNegative ? 0.0 : HUGE_VAL;
  }
  return negative ? -value : value;
}

namespace {
std::string_view Trimmed(std::string_view text) {
  text = SkipSpace(text);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}
}  // namespace

std::optional<uint32_t> ParseWholeUnsigned(std::string_view text) {
  text = Trimmed(text);
  uint32_t value = 0;
  // std::from_chars takes no sign for an unsigned type, so "-5" and "+5" fail; "12abc" is read as
  // 12 but stops short of the end and is refused for that.
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

std::optional<double> ParseWholeDouble(std::string_view text) {
  text = Trimmed(text);
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  double value = 0;
  const auto result = DoubleFromChars(text.data(), text.data() + text.size(), value);
  // A number out of range is refused here, where ReadLeadingDouble would give zero or infinity.
  if (text.empty() || result.ec != std::errc() || result.end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

std::optional<uint32_t> ReadFileCount(std::string_view text) {
  // Most counts are a few plain digits.
  if (!text.empty() && text.size() <= 9 &&
      std::all_of(text.begin(), text.end(), [](char c) { return IsDigit(c); })) {
    // Nine digits reach 999999999 at most, so the sum cannot overflow 32 bits; longer texts take
    // the slower way below.
    uint32_t value = 0;
    for (char c : text) value = value * 10 + static_cast<uint32_t>(c - '0');
    return value;
  }
  const auto number = ParseWholeDouble(text);
  // The range has to be settled before the cast, which is undefined for a double that does not fit
  // uint32_t. "1e9" passes, while "2.5" differs from its floor and is refused.
  if (!number || !std::isfinite(*number) || *number < 0 || *number > 4294967295.0 ||
      std::floor(*number) != *number) {
    return std::nullopt;
  }
  return static_cast<uint32_t>(*number);
}
