#ifndef REPORTWRITER_UTF8_TEXT_H
#define REPORTWRITER_UTF8_TEXT_H

#include <cstddef>
#include <string>
#include <string_view>

namespace report_writer {

// The documents drawn in a Unicode font take UTF-8 text. libharu draws only characters of the
// Basic Multilingual Plane and trusts its input, so every text is made safe before it is kept.

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// What becomes of a character beyond the Basic Multilingual Plane, which no font of the
// writer can show: U+FFFD in its place, or nothing.
enum class BeyondBasicPlane { Replaced, LeftOut };

// text with every malformed sequence replaced by U+FFFD, and every character beyond the Basic
// Multilingual Plane replaced or left out.
std::string ValidUtf8(std::string_view text, BeyondBasicPlane beyond = BeyondBasicPlane::Replaced);

// The longest start of valid UTF-8 text that is at most length bytes and ends on a
// character boundary.
std::size_t Utf8Boundary(std::string_view text, std::size_t length);

// The character that starts at text[at] (text being valid UTF-8) and its byte length.
struct Utf8Character {
  char32_t code = 0;
  std::size_t length = 1;
};
Utf8Character Utf8CharacterAt(std::string_view text, std::size_t at);

}  // namespace report_writer

#endif
