#pragma once
// The checks that make a document well-formed XML beyond what pugixml's parse looks at. A
// document passes when it is UTF-8 (with or without a byte-order mark; a declaration may name
// no other encoding) and
// - every character is valid UTF-8 in its shortest form and an XML character (no control
//   characters other than tab, line feed and carriage return, no surrogates, no U+FFFE or
//   U+FFFF);
// - an XML declaration, if any, comes first and is well-formed;
// - it has no document type declaration (our files never have one, and it is where entities
//   that expand without end or read other files are declared);
// - every reference names one of the five predefined entities or an XML character;
// - exactly one root element holds all elements and text, with only comments, processing
//   instructions and white space around it;
// - comments hold no "--", text holds no "]]>" and attribute values no "<";
// - names (of elements, attributes and instruction targets) are made of the characters XML
//   allows in them, and no attribute comes twice in one tag.
// The form of tags beyond that (ASCII name characters, quotes, spaces) and their nesting are
// left to pugixml's parse, which checks them.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Where a document first fails the checks (a byte offset from its start, the byte-order mark
// included) and why, in a few plain words.
struct StrictXmlFault {
  size_t offset = 0;
  std::string description;
};

std::optional<StrictXmlFault> FindStrictXmlFault(std::string_view document);

// From this size on, FindStrictXmlFault reads a document in parts at once, one thread a part
// (as many as the machine has cores, at most kMostStrictXmlParts): each from the first "<" at or
// after its share of the length, its verdict taken where the part before it ends at that "<",
// between two pieces of markup inside the root element (else the part before reads on alone).
// The verdict is the same as in one pass.
inline constexpr size_t kStrictXmlPartsBytes = size_t{4} << 20;
inline constexpr size_t kMostStrictXmlParts = 4;
// FindStrictXmlFault in so many parts, whatever the size of the document.
std::optional<StrictXmlFault> FindStrictXmlFaultInParts(std::string_view document, size_t parts);
bool PassesStrictXmlChecks(std::string_view document);
