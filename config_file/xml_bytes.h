#pragma once
// The classes of characters XML allows where, and the bytes of a document that the strict checks
// may pass over eight at a time.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace xml_bytes {

inline bool IsXmlChar(uint32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

inline bool IsNameStartChar(uint32_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' ||
         (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
         (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) ||
         (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
         (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
         (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0xEFFFF);
}

inline bool IsNameChar(uint32_t c) {
  return IsNameStartChar(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == 0xB7 ||
         (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

inline bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

inline char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

// Bytes that need no attention in one place of a document: white space and printable ASCII
// other than the bytes that end or change that place (at most four).
struct PlainBytes {
  std::array<bool, 256> table{};
  std::array<uint64_t, 4> specials{};  // each special byte in all eight lanes
};

constexpr uint64_t kLanes = 0x0101010101010101u;
constexpr uint64_t kHighBits = 0x8080808080808080u;

constexpr PlainBytes PlainExcept(std::string_view special) {
  PlainBytes plain;
  for (int b = 0x20; b < 0x80; ++b) plain.table[static_cast<size_t>(b)] = true;
  plain.table['\t'] = plain.table['\n'] = plain.table['\r'] = true;
  for (size_t i = 0; i < plain.specials.size(); ++i) {
    const char c = special[i < special.size() ? i : 0];
    plain.table[static_cast<unsigned char>(c)] = false;
    plain.specials[i] = kLanes * static_cast<unsigned char>(c);
  }
  return plain;
}

constexpr uint64_t ZeroLanes(uint64_t v) { return (v - kLanes) & ~v & kHighBits; }

// Nonzero unless all eight bytes are printable ASCII other than the special bytes (white space
// is left to the byte loop).
constexpr uint64_t NeedsAttention(uint64_t word, const PlainBytes& plain) {
  uint64_t flags = (word | ((word - kLanes * 0x20) & ~word)) & kHighBits;
  for (uint64_t special : plain.specials) flags |= ZeroLanes(word ^ special);
  return flags;
}

constexpr PlainBytes kTextPlain = PlainExcept("<&]");
constexpr PlainBytes kTagPlain = PlainExcept("<>\"'");
constexpr PlainBytes kValuePlain = PlainExcept("<&\"'");
constexpr PlainBytes kCommentPlain = PlainExcept("-");
constexpr PlainBytes kCDataPlain = PlainExcept("]");
constexpr PlainBytes kPiPlain = PlainExcept("?");

}  // namespace xml_bytes
