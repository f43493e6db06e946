/*
 * Converts doubles to and from text in a caller's character range and reports each outcome as an
 * end pointer with an error code. The functions beginning with C are built on snprintf and strtod
 * and are compiled in every build. The others forward to std::to_chars and std::from_chars where
 * the library defines __cpp_lib_to_chars, and to the C functions elsewhere, so callers see one
 * interface either way.
 */
#include "calc/float_chars.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// snprintf counts its terminating null within room, so the range must be one character longer than
// the text: 1.25 at two decimals is "1.25" and needs five. The returned end leaves the null out.
FloatCharsResult Printed(char* first, char* last, const char* format, double value, int precision) {
  const auto room = static_cast<size_t>(last - first);
  const int length = std::snprintf(first, room, format, precision, value);
  if (length < 0 || static_cast<size_t>(length) >= room) return {last, std::errc::value_too_large};
  return {first + length, std::errc()};
}

}  // namespace

FloatCharsResult CDoubleToCharsFixed(char* first, char* last, double value, int precision) {
  return Printed(first, last, "%.*f", value, precision);
}

FloatCharsResult CDoubleToCharsGeneral(char* first, char* last, double value, int precision) {
  return Printed(first, last, "%.*g", value, precision);
}

FloatParseResult CDoubleFromChars(const char* first, const char* last, double& value) {
  // strtod reads up to a null character and knows no end pointer, so the range is copied into a
  // terminated string.
  std::string text(first, last);
  // strtod reads more than from_chars: leading space, a plus sign, hexadecimal after "0x".
  const size_t sign = !text.empty() && text[0] == '-' ? 1 : 0;
  if (text.size() <= sign || text[sign] == ' ' || text[sign] == '+' ||
      (text[sign] >= '\t' && text[sign] <= '\r')) {
    return {first, std::errc::invalid_argument};
  }
  // Cutting "0x1F" to "0" makes strtod stop after the zero and leave the "x" unread; "-0x1F"
  // likewise becomes "-0".
  if (text.size() > sign + 1 && text[sign] == '0' && (text[sign + 1] == 'x' || text[sign + 1] == 'X'))
    text.resize(sign + 1);
  // strtod sets errno on a range error but does not clear it, so an older ERANGE would otherwise
  // be taken for this call's.
  errno = 0;
  char* end = nullptr;
  const double read = std::strtod(text.c_str(), &end);
  if (end == text.c_str()) return {first, std::errc::invalid_argument};
  // end points into the copy; its offset is carried over to the caller's own range.
  const char* past = first + (end - text.c_str());
  if (errno == ERANGE) return {past, std::errc::result_out_of_range};
  value = read;
  return {past, std::errc()};
}

#if defined(__cpp_lib_to_chars)

FloatCharsResult DoubleToCharsFixed(char* first, char* last, double value, int precision) {
  const auto result = std::to_chars(first, last, value, std::chars_format::fixed, precision);
  return {result.ptr, result.ec};
}

FloatCharsResult DoubleToCharsGeneral(char* first, char* last, double value, int precision) {
  const auto result = std::to_chars(first, last, value, std::chars_format::general, precision);
  return {result.ptr, result.ec};
}

FloatParseResult DoubleFromChars(const char* first, const char* last, double& value) {
  const auto result = std::from_chars(first, last, value);
  return {result.ptr, result.ec};
}

#else

FloatCharsResult DoubleToCharsFixed(char* first, char* last, double value, int precision) {
  return CDoubleToCharsFixed(first, last, value, precision);
}

FloatCharsResult DoubleToCharsGeneral(char* first, char* last, double value, int precision) {
  return CDoubleToCharsGeneral(first, last, value, precision);
}

FloatParseResult DoubleFromChars(const char* first, const char* last, double& value) {
  return CDoubleFromChars(first, last, value);
}

#endif
