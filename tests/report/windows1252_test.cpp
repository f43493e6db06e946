/*
 * Checks the conversion between UTF-8 and Windows-1252 in both directions, with one question mark
 * for whatever the code page cannot hold.
 */
#include "report/windows1252.h"

#include <gtest/gtest.h>

namespace {

TEST(Windows1252, FromUtf8) {
  struct Case {
    const char* name;
    std::string utf8;
    std::string narrow;
  };
  // In "broken sequences" C3 lacks its second byte and gives one '?', the b after it survives, FF
  // gives another, and the cut-off pair E2 82 a single one.
  const Case cases[] = {
      {"ascii", "Config001", "Config001"},
      {"latin-1 letters", "Caf\xC3\xA9 B\xC3\xBCro", "Caf\xE9 B\xFCro"},
      {"euro and dashes", "\xE2\x82\xAC \xE2\x80\x93 \xE2\x80\x94", "\x80 \x96 \x97"},
      {"outside the code page", "\xE6\x9D\xB1\xF0\x9F\x98\x80", "??"},
      {"C1 controls have no glyph", "\xC2\x81", "?"},
      {"broken sequences",
       "a\xC3"
       "b\xFF\xE2\x82",
       "a?b??"},
      {"overlong encoding", "\xC0\xAF", "?"},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8ToWindows1252(c.utf8), c.narrow) << c.name;
}

TEST(Windows1252, ToUtf8RoundTrip) {
  // Byte b sits at index b - 1, so 0x81 is at 128; the replacement below relies on this.
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  const std::string utf8 = Windows1252ToUtf8(all);
  std::string back = Utf8ToWindows1252(utf8);
  // The five bytes the code page leaves undefined cannot come back.
  for (unsigned char undefined : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) all[undefined - 1] = '?';
  EXPECT_EQ(back, all);
}

}  // namespace
