#pragma once
// Reading numbers from user and file texts the way the C library's atoi/strtol/strtod do, but
// without undefined behaviour on overflow and independent of the user's locale.
#include <cstdint>
#include <optional>
#include <string_view>

// Leading decimal integer: white space skipped, optional sign, digits up to the first other
// character; 0 without digits; values outside the signed 32-bit range clamp to its limits.
int32_t ReadLeadingInt32(std::string_view text);

// Longest leading decimal floating-point number (white space, sign, digits, one ".",
// exponent), always with "." as the decimal point; 0.0 when there is none.
double ReadLeadingDouble(std::string_view text);

// The whole text (white space around it allowed) as an unsigned 32-bit decimal number;
// nothing when it holds anything else or a larger number.
std::optional<uint32_t> ParseWholeUnsigned(std::string_view text);

// The whole text (white space around it allowed) as a decimal floating-point number.
std::optional<double> ParseWholeDouble(std::string_view text);

// A count as a file holds it: the whole text (white space around it allowed) a finite decimal
// number without a fraction, 0 to 4294967295, in any form ("12", "1e9"); nothing for anything
// else ("-5", "NaN", "12abc", "2.5", "", 20 digits).
std::optional<uint32_t> ReadFileCount(std::string_view text);
