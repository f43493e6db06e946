#pragma once
// Doubles to and from text exactly as std::to_chars and std::from_chars do. Standard libraries
// without the floating-point overloads (the WebAssembly build's) get the C library's exact
// printf and strtod in the "C" locale, which the standard defines them by.
#include <system_error>

struct FloatCharsResult {
  char* end = nullptr;  // past the last character written
  std::errc ec{};
};
// As printf's "%.*f" (general: "%.*g").
FloatCharsResult DoubleToCharsFixed(char* first, char* last, double value, int precision);
FloatCharsResult DoubleToCharsGeneral(char* first, char* last, double value, int precision);

struct FloatParseResult {
  const char* end = nullptr;  // past the last character read
  std::errc ec{};
};
// As std::from_chars with chars_format::general: no leading space or "+", no hexadecimal; value
// is untouched when nothing is read or the number is out of range.
FloatParseResult DoubleFromChars(const char* first, const char* last, double& value);

// The C library's versions, which the functions above are where the standard library lacks
// them; kept apart so that a test can hold them to the standard library's.
FloatCharsResult CDoubleToCharsFixed(char* first, char* last, double value, int precision);
FloatCharsResult CDoubleToCharsGeneral(char* first, char* last, double value, int precision);
FloatParseResult CDoubleFromChars(const char* first, const char* last, double& value);
