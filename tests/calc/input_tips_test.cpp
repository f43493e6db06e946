/*
 * Calls the two helpers with literal texts and characters, comparing each tip in full, so wording,
 * conversion and fallback are pinned together.
 */
#include "calc/input_tips.h"

#include <gtest/gtest.h>

namespace {

TEST(StorageFractionTip, GivesTheWholeNumberOfGB) {
  struct Case {
    const char* name;
    const char* whole;
    const char* fraction;
    const char* unit;
    const char* tip;
  };
  // A TB counts as 1024 GB: 7.5 x 1024 is exactly 7680, while 7.3 x 1024 is 7475.2, hence "about".
  // With no digits after the point, or some ten billion GB, the tip gives no figure.
  const Case cases[] = {
      {"HalfTB", "7", "5", "TB", "Whole numbers only: 7.5 TB is 7680 GB"},
      {"QuarterTB", "1", "25", "TB", "Whole numbers only: 1.25 TB is 1280 GB"},
      {"NoWholePart", "", "5", "TB", "Whole numbers only: 0.5 TB is 512 GB"},
      {"NotAWholeGB", "7", "3", "TB", "Whole numbers only: 7.3 TB is about 7475 GB"},
      {"FractionNotTypedYet", "7", "", "TB", "Whole numbers only: enter a fraction of a TB in GB."},
      {"TooManyGB", "9999999", "5", "TB", "Whole numbers only: enter a fraction of a TB in GB."},
      {"FractionOfAGB", "7", "5", "GB", "Whole numbers only: the smallest amount is 1 GB."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StorageFractionTip(c.whole, c.fraction, c.unit), c.tip) << c.name;
  }
}

TEST(IsDecimalSeparator, PointAndComma) {
  EXPECT_TRUE(IsDecimalSeparator(U'.'));
  EXPECT_TRUE(IsDecimalSeparator(U','));
  EXPECT_FALSE(IsDecimalSeparator(U'x'));
  EXPECT_FALSE(IsDecimalSeparator(U'5'));
}

}  // namespace
