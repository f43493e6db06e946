/*
 * Pins the number reading and formatting helpers, which take the number at the start of a text,
 * ignore what follows it and give 0 when there is none.
 */
#include "calc/text_number.h"

#include <gtest/gtest.h>

#include <cmath>

#include "calc/text_format.h"

namespace {

TEST(ReadLeadingInt32, LikeAtoiButClamped) {
  struct Case {
    const char* text;
    int32_t value;
  };
  // The smallest value is written as -2147483647 - 1 because 2147483648 does not fit an int before
  // the minus sign is applied.
  const Case cases[] = {
      {"12abc", 12},
      {"abc", 0},
      {"", 0},
      {"  \t42", 42},
      {"+7", 7},
      {"-7", -7},
      {"- 7", 0},
      {"2147483647", 2147483647},
      {"2147483648", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"-99999999999999999999", -2147483647 - 1},
      {"3000000000", 2147483647},
      {"007", 7},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadLeadingInt32(c.text), c.value) << c.text;
}

TEST(ReadLeadingDouble, LikeStrtodInTheCLocale) {
  struct Case {
    const char* text;
    double value;
  };
  // An exponent without digits is left unread, so "1e+" is 1, and a comma ends the number, so
  // "1,5" is 1 too.
  const Case cases[] = {
      {"30", 30.0}, {"0.5", 0.5}, {" +1.25e2xyz", 125.0}, {"-3.", -3.0},
      {".5", 0.5},  {"1e", 1.0},  {"1e+", 1.0},           {"abc", 0.0},
      {"", 0.0},    {"1,5", 1.0}, {"12.5.6", 12.5},       {"1e-400", 0.0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(ReadLeadingDouble(c.text), c.value) << c.text;
  // Too large a number becomes infinity and is not clamped as the integers are, so callers have to
  // expect it.
  EXPECT_TRUE(std::isinf(ReadLeadingDouble("1e400")));
}

TEST(FormatFixed, PrintfRoundingWithADecimalPoint) {
  EXPECT_EQ(FormatFixed(88.16582, 3), "88.166");
  EXPECT_EQ(FormatFixed(30, 6), "30.000000");
  EXPECT_EQ(FormatFixed(0.0005, 3), "0.001");  // 0.0005 is slightly above the half
  EXPECT_EQ(FormatFixed(2.5, 0), "2");         // exact halves round to even
}

}  // namespace
