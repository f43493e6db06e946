// The C library's conversions stand in for the standard library's where it lacks the floating
// point ones (the WebAssembly build): they must give the same text and the same values.
#include "calc/float_chars.h"

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

// Chosen where two conversions could part: signed zero, decimals such as 2.675 that binary cannot
// hold exactly, very small and very large magnitudes.
constexpr std::array kValues = {0.0,     -0.0,   0.0005,  0.0015,     2.675,   1.0 / 3,
                                11.614,  1e-7,   123456789.125, 1e21, 9.999999e15,
                                0.125,   2.5e-308, std::numeric_limits<double>::max(),
                                1048576.0 * 24337.77};

TEST(FloatChars, CLibraryTextEqualsTheStandardLibrarys) {
  for (const double value : kValues) {
    for (const int precision : {0, 1, 3, 15, 17}) {
      // 400 characters hold the longest text: the largest double in fixed form has 309 digits, a
      // point and up to 17 decimals. Only the part up to the returned end is compared.
      std::array<char, 400> standard{};
      std::array<char, 400> c{};
      const auto fixed = std::to_chars(standard.begin(), standard.end(), value,
                                       std::chars_format::fixed, precision);
      const auto cFixed = CDoubleToCharsFixed(c.begin(), c.end(), value, precision);
      EXPECT_EQ(std::string(standard.begin(), fixed.ptr), std::string(c.begin(), cFixed.end))
          << value << " fixed " << precision;
      const auto general = std::to_chars(standard.begin(), standard.end(), value,
                                         std::chars_format::general, precision);
      const auto cGeneral = CDoubleToCharsGeneral(c.begin(), c.end(), value, precision);
      EXPECT_EQ(std::string(standard.begin(), general.ptr), std::string(c.begin(), cGeneral.end))
          << value << " general " << precision;
    }
  }
}

// C reading functions such as strtod accept a leading blank, a plus sign and hexadecimal, which
// std::from_chars in its default format does not. The " 5", "+5" and "0x1p3" texts hold the
// replacement to the stricter rules, including where reading stops.
TEST(FloatChars, CLibraryReadingEqualsTheStandardLibrarys) {
  for (const std::string text :
       {"30", "30.5", "-2.5", "1e3", "1e400", "1e-400", ".5", "5.", "0x1p3", "+5", " 5", "",
        "abc", "12abc", "inf", "nan", "-", "7.25e", "0.1000000000000000055511151231257827"}) {
    double standard = -1;
    double c = -1;
    const auto expected = std::from_chars(text.data(), text.data() + text.size(), standard);
    const auto read = CDoubleFromChars(text.data(), text.data() + text.size(), c);
    EXPECT_EQ(expected.ec, read.ec) << '"' << text << '"';
    EXPECT_EQ(expected.ptr - text.data(), read.end - text.data()) << '"' << text << '"';
    // Values are compared only after success, as a failed read yields no number, and NaN is left
    // out because it never equals itself.
    if (expected.ec == std::errc() && !std::isnan(standard)) {
      EXPECT_EQ(standard, c) << text;
    }
  }
}

}  // namespace
