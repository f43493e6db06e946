/*
 * Converts text between UTF-8, Windows-1252 and code points, one character at a time. Nothing here
 * reports an error: input that cannot be converted turns into "?" or U+FFFD. NextCodePoint reads
 * UTF-8 and AppendUtf8 writes it, while kHighControlRange serves both directions of the
 * single-byte mapping. No state is kept between calls.
 */
#include "report/windows1252.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

// Code points of the bytes 0x80 to 0x9F; 0 where the code page leaves the byte undefined.
constexpr std::array<char32_t, 32> kHighControlRange = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// U+20AC is found at index 0 and becomes the byte 0x80. The result "?" is ambiguous, since the
// question mark itself gives it too.
char ToWindows1252(char32_t codePoint) {
  if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) {
    return static_cast<char>(codePoint);
  }
  for (size_t i = 0; i < kHighControlRange.size(); ++i) {
    if (kHighControlRange[i] != 0 && kHighControlRange[i] == codePoint) {
      return static_cast<char>(0x80 + i);
    }
  }
  return '?';
}

// Decodes one UTF-8 sequence at text[i], advancing i; U+FFFD for a malformed sequence.
char32_t NextCodePoint(std::string_view text, size_t& i) {
  // The caller keeps i below text.size(). The lead byte is consumed even when it is malformed, so
  // a loop over a text moves on with each call.
  const auto lead = static_cast<uint8_t>(text[i++]);
  if (lead < 0x80) return lead;
  int continuation = 0;
  char32_t value = 0;
  // The smallest value that needs a sequence of this length; C0 80 decodes to 0, below 0x80, and
  // so counts as malformed.
  char32_t minimum = 0;
  if ((lead & 0xE0) == 0xC0) {
    continuation = 1, value = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    continuation = 2, value = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    continuation = 3, value = lead & 0x07, minimum = 0x10000;
  } else {
    return 0xFFFD;
  }
  for (int k = 0; k < continuation; ++k) {
    // The byte that breaks a sequence is not consumed but read as the next lead: E2 41 gives
    // U+FFFD and then "A".
    if (i >= text.size() || (static_cast<uint8_t>(text[i]) & 0xC0) != 0x80) return 0xFFFD;
    // E2 82 AC grows from 0x2 over 0x82 to 0x20AC.
    value = (value << 6) | (static_cast<uint8_t>(text[i++]) & 0x3F);
  }
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0xFFFD;
  return value;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::string Utf8ToWindows1252(std::string_view utf8) {
  // Most texts are plain ASCII, which both encodings write alike.
  if (std::all_of(utf8.begin(), utf8.end(),
                  [](char c) { return static_cast<uint8_t>(c) < 0x80; })) {
    return std::string(utf8);
  }
  std::string out;
  // Each decoded sequence takes at least one byte and gives exactly one, so this is enough.
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) out += ToWindows1252(NextCodePoint(utf8, i));
  return out;
}

std::string Windows1252ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char byte : text) {
    const auto b = static_cast<uint8_t>(byte);
    char32_t c = b;
    if (b >= 0x80 && b < 0xA0)
      c = kHighControlRange[b - 0x80] ? kHighControlRange[b - 0x80] : 0xFFFD;
    AppendUtf8(out, c);
  }
  return out;
}

bool FitsWindows1252(std::string_view utf8) {
  for (size_t i = 0; i < utf8.size();) {
    const char32_t c = NextCodePoint(utf8, i);
    // A question mark in the text is told apart here from the "?" that ToWindows1252 returns for
    // want of an equivalent.
    if (c == 0xFFFD || (c != '?' && ToWindows1252(c) == '?')) return false;
  }
  return true;
}

std::u32string Utf8CodePoints(std::string_view utf8) {
  std::u32string codes;
  codes.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) codes.push_back(NextCodePoint(utf8, i));
  return codes;
}

std::string Utf8FromCodePoints(std::u32string_view codes) {
  std::string out;
  // Three bytes hold any code point up to U+FFFF; for texts with many higher ones the string may
  // grow.
  out.reserve(codes.size() * 3);
  for (const char32_t c : codes) AppendUtf8(out, c <= 0x10FFFF ? c : 0xFFFD);
  return out;
}
