/*
 * Decodes UTF-8 one character at a time and builds on that a cleaning pass for incoming text and
 * helpers that cut and walk text already cleaned. Decode reports malformed input as U+FFFD but
 * leaves larger code points intact, so ValidUtf8 can treat the two cases differently.
 */
#include "reportwriter/utf8_text.h"

#include <algorithm>
#include <cstdint>

namespace report_writer {

namespace {

bool IsContinuation(char byte) { return (static_cast<std::uint8_t>(byte) & 0xC0) == 0x80; }

// Writes at most three bytes, so c must not exceed 0xFFFF; U+FFFD becomes EF BF BD.
void Append(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Decodes one sequence at text[i] and advances i past it; U+FFFD for anything malformed.
// Characters beyond the Basic Multilingual Plane come back as they are.
char32_t Decode(std::string_view text, std::size_t& i) {
  const auto lead = static_cast<std::uint8_t>(text[i++]);
  if (lead < 0x80) return lead;
  int continuation = 0;
  char32_t value = 0;
  char32_t minimum = 0;
  if ((lead & 0xE0) == 0xC0) {
    continuation = 1, value = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    continuation = 2, value = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    continuation = 3, value = lead & 0x07, minimum = 0x10000;
  } else {
    return kReplacementCharacter;
  }
  for (int k = 0; k < continuation; ++k) {
    // The byte that breaks a sequence is not consumed and is decoded next: E4 41 yields U+FFFD and
    // then "A".
    if (i >= text.size() || !IsContinuation(text[i])) return kReplacementCharacter;
    value = (value << 6) | (static_cast<std::uint8_t>(text[i++]) & 0x3F);
  }
  // Refuses overlong forms, surrogates and values past the Unicode range. C0 80 decodes to 0,
  // below the minimum 0x80, and both bytes become one U+FFFD.
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    return kReplacementCharacter;
  }
  return value;
}

}  // namespace

std::string ValidUtf8(std::string_view text, BeyondBasicPlane beyond) {
  // Most texts of a report are plain ASCII, valid as they are.
  const auto ascii = [](char c) { return static_cast<std::uint8_t>(c) < 0x80; };
  if (std::all_of(text.begin(), text.end(), ascii)) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t start = i;
    const char32_t c = Decode(text, i);
    if (c > 0xFFFF) {
      if (beyond == BeyondBasicPlane::Replaced) Append(out, kReplacementCharacter);
    } else if (c == kReplacementCharacter) {
      Append(out, c);
    } else {
      // A well-formed character is copied as its original bytes, with no need to encode it again.
      out.append(text.substr(start, i - start));
    }
  }
  return out;
}

std::size_t Utf8Boundary(std::string_view text, std::size_t length) {
  // text[length] is the first byte left out; while it continues a character, the cut moves back.
  // For "a" followed by E4 B8 AD, a length of 3 becomes 1. The result is 0 when the first
  // character is longer than length.
  if (length >= text.size()) return text.size();
  while (length > 0 && IsContinuation(text[length])) --length;
  return length;
}

Utf8Character Utf8CharacterAt(std::string_view text, std::size_t at) {
  std::size_t next = at;
  const char32_t code = Decode(text, next);
  // The length stays that of the bytes read, 4 for a character beyond the plane, so a caller still
  // steps over it whole.
  return {code <= 0xFFFF ? code : kReplacementCharacter, next - at};
}

}  // namespace report_writer
