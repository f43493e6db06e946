#include "config_file/strict_xml.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "config_file/usable_cores.h"
#include "config_file/xml_bytes.h"

namespace {

using namespace xml_bytes;

// One pass over the bytes, markup by markup. Every function that takes a piece of markup
// returns false when it is not well-formed or the document ends inside it, after noting the
// first fault.
class StrictXmlScanner {
 public:
  explicit StrictXmlScanner(std::string_view text) : text_(text) {}

  std::optional<StrictXmlFault> Scan() {
    if (ScanDocument()) return std::nullopt;
    return std::move(fault_);
  }

  // The same, with the text cut into parts at the first "<" at or after each k / parts of its
  // length, read at once by scanners on threads of their own (see ScanInParts); one scan on
  // one thread when there is no such "<" or no thread.
  std::optional<StrictXmlFault> ScanInParts(size_t parts) {
    std::vector<size_t> splits;
    for (size_t k = 1; k < parts; ++k) {
      const size_t split = text_.find('<', std::max(text_.size() / parts * k, size_t{1}));
      if (split == std::string_view::npos) break;
      if (splits.empty() || split > splits.back()) splits.push_back(split);
    }
    if (splits.empty()) return Scan();
    if (ScanInParts(splits)) return std::nullopt;
    return std::move(fault_);
  }

 private:
  // A scanner of a part of the text from split on, a "<" taken to stand between two pieces of
  // markup inside the root element at a depth not yet known: it counts from kUnknownDepth and
  // notes where its depth first falls by 1, 2, ... (at most kMostFalls of them).
  static constexpr size_t kUnknownDepth = std::numeric_limits<size_t>::max() / 2;
  static constexpr size_t kMostFalls = 4096;
  StrictXmlScanner(std::string_view text, size_t split)
      : text_(text), at_(split), depth_(kUnknownDepth), lowest_(kUnknownDepth), rootSeen_(true) {}

  bool ScanDocument() { return Prolog() && ScanUntil(text_.size()) && Epilog(); }

  bool Prolog() {
    if (StartsWith("\xEF\xBB\xBF")) at_ += 3;
    if (StartsWith("<?xml") && at_ + 5 < text_.size() && IsSpace(text_[at_ + 5])) {
      if (!Declaration()) return false;
    }
    return true;
  }

  // Piece by piece up to stop: true when the scan stands before the markup at stop or further
  // on, or at the end of the text.
  bool ScanUntil(size_t stop) {
    while (at_ < text_.size()) {
      if (!(depth_ == 0 ? Blanks() : Text())) return false;
      if (at_ == text_.size() || at_ >= stop) break;
      if (!Markup()) return false;
    }
    return true;
  }

  bool Epilog() {
    if (!rootSeen_) return Fail(text_.size(), "no root element");
    if (depth_ > 0) return Fail(text_.size(), "document ends inside an element");
    return true;
  }

  // A scanner for each part from splits[k] to splits[k + 1] (the last to the end), while this
  // one reads up to the first. Then part by part: when this one stands before the markup at
  // the part's split inside the root element at depth d, the part's scanner read what this one
  // would have read, up to where its depth fell by d at the root's end tag, if it did: its
  // verdict stands up to there, and this one takes its place and depth. Otherwise (the split
  // lay inside markup or outside the root element, or the part's scanner had no thread) this
  // one reads on from where it stands, as if there were no more parts.
  bool ScanInParts(const std::vector<size_t>& splits) {
    std::vector<StrictXmlScanner> parts;
    for (size_t split : splits) parts.push_back(StrictXmlScanner(text_, split));
    std::vector<std::thread> workers;
    struct Joined {
      std::vector<std::thread>& workers;
      ~Joined() {
        for (std::thread& worker : workers) {
          if (worker.joinable()) worker.join();
        }
      }
    } joined{workers};
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
    try {
      for (size_t k = 0; k < parts.size(); ++k) {
        const size_t stop = k + 1 < splits.size() ? splits[k + 1] : text_.size();
        workers.emplace_back([&part = parts[k], stop] { part.ScanPart(stop); });
      }
    } catch (const std::system_error&) {  // no more threads: this one reads the rest
    }
#endif
    if (!Prolog() || !ScanUntil(splits.front())) return false;
    for (std::thread& worker : workers) worker.join();
    for (size_t k = 0; k < workers.size(); ++k) {
      StrictXmlScanner& part = parts[k];
      if (!part.partRead_ || at_ != splits[k] || depth_ == 0 || part.falls_.size() >= kMostFalls)
        break;
      if (depth_ <= part.falls_.size()) {  // the root's end tag lies in this part
        at_ = part.falls_[depth_ - 1];
        depth_ = 0;
        break;
      }
      if (!part.partPassed_) {
        fault_ = std::move(part.fault_);
        return false;
      }
      depth_ = depth_ + part.depth_ - kUnknownDepth;  // no wrap: both below half of size_t
      at_ = part.at_;
    }
    return ScanUntil(text_.size()) && Epilog();
  }

  // A part's scan on its own thread, up to stop; out of memory, its part is read by the first.
  void ScanPart(size_t stop) {
    try {
      partPassed_ = ScanUntil(stop);
      partRead_ = true;
    } catch (const std::bad_alloc&) {
    }
  }

  // Notes the fault (the first one counts) and returns false, for "return Fail(...)".
  [[gnu::cold]] bool Fail(size_t offset, const char* description) {
    if (!fault_) fault_ = StrictXmlFault{offset, description};
    return false;
  }
  bool Fail(const char* description) { return Fail(at_, description); }

  unsigned char Byte() const { return static_cast<unsigned char>(text_[at_]); }
  bool AtEnd() const { return at_ >= text_.size(); }
  bool StartsWith(std::string_view s) const {
    return text_.size() - at_ >= s.size() &&
           std::memcmp(text_.data() + at_, s.data(), s.size()) == 0;
  }
  // The hot loop of the scan: most of a document is plain ASCII, taken eight bytes at a time.
  void SkipPlain(const PlainBytes& plain) {
    const auto* const begin = reinterpret_cast<const unsigned char*>(text_.data());
    const auto* const end = begin + text_.size();
    const auto* p = begin + at_;
    for (;;) {
      uint64_t word = 0;
      while (end - p >= 8 && (std::memcpy(&word, p, 8), NeedsAttention(word, plain) == 0)) p += 8;
      const auto* const stop = end - p >= 8 ? p + 8 : end;
      while (p != stop && plain.table[*p]) ++p;
      if (p != stop || p == end) break;
    }
    at_ = static_cast<size_t>(p - begin);
  }
  size_t SkipSpaces() {
    const size_t start = at_;
    while (!AtEnd() && IsSpace(text_[at_])) ++at_;
    return at_ - start;
  }
  bool Expect(std::string_view s) {
    if (!StartsWith(s)) return false;
    at_ += s.size();
    return true;
  }

  bool Char() {
    uint32_t c = 0;
    return Char(c);
  }

  // One character in UTF-8, its shortest form, and an XML character.
  bool Char(uint32_t& c) {
    constexpr const char* kInvalid = "invalid UTF-8";
    const unsigned char lead = Byte();
    size_t length = 1;
    c = lead;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2, c = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3, c = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4, c = lead & 0x07u;
    } else if (lead >= 0x80) {
      return Fail(kInvalid);
    }
    if (text_.size() - at_ < length) return Fail(kInvalid);
    for (size_t i = 1; i < length; ++i) {
      const auto next = static_cast<unsigned char>(text_[at_ + i]);
      if ((next & 0xC0u) != 0x80u) return Fail(kInvalid);
      c = (c << 6) | (next & 0x3Fu);
    }
    constexpr uint32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (length > 1 && c < kShortest[length]) return Fail(kInvalid);
    if (c >= 0xD800 && c <= 0xDFFF) return Fail(kInvalid);
    if (!IsXmlChar(c)) return Fail("character not allowed in XML");
    at_ += length;
    return true;
  }

  // "&" then a predefined entity or a character reference, up to ";".
  bool Reference() {
    const size_t start = at_++;
    if (!Expect("#")) {
      for (std::string_view name : {"amp;", "lt;", "gt;", "quot;", "apos;"}) {
        if (Expect(name)) return true;
      }
      // No document type declares other entities.
      return Fail(start, "undefined entity reference");
    }
    const bool hex = Expect("x");
    uint32_t value = 0;
    size_t digits = 0;
    for (; !AtEnd(); ++at_, ++digits) {
      const char c = text_[at_];
      uint32_t digit = 0;
      if (c >= '0' && c <= '9') {
        digit = static_cast<uint32_t>(c - '0');
      } else if (hex && AsciiLower(c) >= 'a' && AsciiLower(c) <= 'f') {
        digit = static_cast<uint32_t>(AsciiLower(c) - 'a' + 10);
      } else {
        break;
      }
      value = value > 0x10FFFF ? value : value * (hex ? 16 : 10) + digit;
    }
    if (digits == 0 || !Expect(";")) return Fail(start, "malformed character reference");
    if (!IsXmlChar(value)) return Fail(start, "reference to a character not allowed in XML");
    return true;
  }

  // White space only: outside the root element.
  bool Blanks() {
    SkipSpaces();
    return AtEnd() || text_[at_] == '<' || Fail("text outside the root element");
  }

  // Character data inside the root element, up to the next markup.
  bool Text() {
    for (SkipPlain(kTextPlain); !AtEnd(); SkipPlain(kTextPlain)) {
      const char c = text_[at_];
      if (c == '<') return true;
      if (c == '&') {
        if (!Reference()) return false;
      } else if (c == ']') {
        if (StartsWith("]]>")) return Fail("\"]]>\" in text");
        ++at_;
      } else if (!Char()) {
        return false;
      }
    }
    return true;
  }

  bool Markup() {
    const char next = at_ + 1 < text_.size() ? text_[at_ + 1] : '\0';
    if (next == '?') return ProcessingInstruction();
    if (next != '!') return Tag();
    if (StartsWith("<!--")) return Comment();
    if (StartsWith("<![CDATA[")) {
      return depth_ > 0 ? CData() : Fail("CDATA section outside the root element");
    }
    if (StartsWith("<!DOCTYPE")) return Fail("document type declaration");
    return Fail("malformed markup");
  }

  // Characters up to and past terminator, whose first byte is the one that plain lacks; when
  // the document ends first, the markup that began at start is unterminated.
  bool SkipPast(std::string_view terminator, const PlainBytes& plain, size_t start,
                const char* unterminated) {
    for (SkipPlain(plain); !AtEnd(); SkipPlain(plain)) {
      if (Expect(terminator)) return true;
      if (text_[at_] == terminator[0]) {
        ++at_;
      } else if (!Char()) {
        return false;
      }
    }
    return Fail(start, unterminated);
  }

  // "--" may only end a comment.
  bool Comment() {
    const size_t start = at_;
    at_ += 4;
    if (!SkipPast("--", kCommentPlain, start, "unterminated comment")) return false;
    return Expect(">") || Fail(at_ - 2, "\"--\" in a comment");
  }

  bool CData() {
    const size_t start = at_;
    at_ += 9;
    return SkipPast("]]>", kCDataPlain, start, "unterminated CDATA section");
  }

  // A name; false when none starts here. Names of elements and attributes are checked in
  // Tag, this one serves the rarer instruction targets.
  bool Name() {
    const size_t start = at_;
    for (uint32_t c = 0; !AtEnd(); c = 0) {
      const size_t at = at_;
      if (!Char(c) || !(at == start ? IsNameStartChar(c) : IsNameChar(c))) {
        at_ = at;
        break;
      }
    }
    return at_ > start;
  }

  bool ProcessingInstruction() {
    const size_t markup = at_;
    at_ += 2;
    const size_t start = at_;
    if (!Name()) return Fail(start, "processing instruction without a target");
    const std::string_view target = text_.substr(start, at_ - start);
    // "xml" in any case is reserved: the declaration stands first or nowhere.
    if (EqualsIgnoringCase(target, "xml")) {
      return Fail(markup, "XML declaration not at the start");
    }
    if (Expect("?>")) return true;
    if (SkipSpaces() == 0) return Fail("malformed processing instruction");
    return SkipPast("?>", kPiPlain, markup, "unterminated processing instruction");
  }

  bool AttributeValue() {
    const size_t start = at_;
    const char quote = text_[at_++];
    for (SkipPlain(kValuePlain); !AtEnd(); SkipPlain(kValuePlain)) {
      const char c = text_[at_];
      if (c == quote) {
        ++at_;
        return true;
      }
      if (c == '<') return Fail("\"<\" in an attribute value");
      if (c == '&') {
        if (!Reference()) return false;
      } else if (c == '"' || c == '\'') {
        ++at_;
      } else if (!Char()) {
        return false;
      }
    }
    return Fail(start, "unterminated attribute value");
  }

  // A character of a name in a tag beyond ASCII: pugixml checks the ASCII ones, and takes
  // every other byte for part of a name.
  bool NameCharInTag() {
    const size_t at = at_;
    const char before = text_[at_ - 1];
    uint32_t c = 0;
    if (!Char(c)) return false;
    const bool first = before == '<' || before == '/' || IsSpace(before);
    return (first ? IsNameStartChar(c) : IsNameChar(c)) ||
           Fail(at, "character not allowed in a name");
  }

  // A start, end or empty-element tag; keeps count of the open elements and the root. The
  // form of a tag is pugixml's to check (a name, attributes with quoted values and spaces
  // between them, the end); not that no attribute comes twice.
  bool Tag() {
    const size_t start = at_++;
    const bool endTag = Expect("/");
    size_t values = 0;
    for (SkipPlain(kTagPlain); !AtEnd(); SkipPlain(kTagPlain)) {
      const char c = text_[at_];
      if (c == '>') break;
      if (c == '<') return Fail("\"<\" in a tag");
      if (c == '"' || c == '\'') {
        if (!AttributeValue()) return false;
        ++values;
      } else if (static_cast<unsigned char>(c) >= 0x80) {
        if (!NameCharInTag()) return false;
      } else if (!Char()) {
        return false;
      }
    }
    if (AtEnd()) return Fail(start, "unterminated tag");
    if (values > 1 && !DistinctAttributes(start, at_)) return false;
    const bool emptyElement = text_[at_ - 1] == '/';
    ++at_;
    if (endTag) {
      if (depth_ == 0) return Fail(start, "end tag without a start tag");
      if (--depth_ < lowest_) NoteFall();
      return true;
    }
    if (depth_ == 0) {
      if (rootSeen_) return Fail(start, "second root element");
      rootSeen_ = true;
    }
    if (!emptyElement) ++depth_;
    return true;
  }

  // The attribute names of the tag text_[begin, end) differ. The tag has well-formed values;
  // what else is wrong in its form does not matter here, since the parse refuses it.
  bool DistinctAttributes(size_t begin, size_t end) {
    const std::string_view tag = text_.substr(begin, end - begin);
    const auto skipSpaces = [&](size_t at) {
      while (at < tag.size() && IsSpace(tag[at])) ++at;
      return at;
    };
    names_.clear();
    size_t at = tag.find_first_of(" \t\r\n");
    while (at < tag.size()) {
      const size_t nameStart = skipSpaces(at);
      at = nameStart;
      while (at < tag.size() && !IsSpace(tag[at]) && tag[at] != '=') ++at;
      const std::string_view name = tag.substr(nameStart, at - nameStart);
      at = skipSpaces(at);
      if (at == tag.size() || tag[at] != '=') break;
      at = skipSpaces(at + 1);
      if (at == tag.size() || (tag[at] != '"' && tag[at] != '\'')) break;
      at = tag.find(tag[at], at + 1);
      if (at == std::string_view::npos) break;
      ++at;
      names_.push_back(name);
    }
    std::sort(names_.begin(), names_.end());
    size_t duplicate = std::string_view::npos;
    for (size_t i = 1; i < names_.size(); ++i) {
      if (names_[i] == names_[i - 1]) {
        const auto later = std::max(names_[i].data(), names_[i - 1].data());
        duplicate = std::min(duplicate, static_cast<size_t>(later - text_.data()));
      }
    }
    return duplicate == std::string_view::npos || Fail(duplicate, "duplicate attribute");
  }

  bool Declaration() {
    constexpr const char* kMalformed = "malformed XML declaration";
    at_ += 5;
    SkipSpaces();
    if (!Expect("version") || !Eq()) return Fail(kMalformed);
    const size_t versionAt = at_;
    const std::string_view version = QuotedValue();
    if (version.empty()) return Fail(versionAt, kMalformed);
    if (version.size() < 3 || !version.starts_with("1.") ||
        version.substr(2).find_first_not_of("0123456789") != std::string_view::npos)
      return Fail(versionAt, "unsupported XML version");
    size_t spaces = SkipSpaces();
    if (spaces > 0 && Expect("encoding")) {
      if (!Eq()) return Fail(kMalformed);
      // Our files are UTF-8; a document in another encoding is not one of them.
      const size_t encodingAt = at_;
      if (!EqualsIgnoringCase(QuotedValue(), "UTF-8")) {
        return Fail(encodingAt, "encoding other than UTF-8");
      }
      spaces = SkipSpaces();
    }
    if (spaces > 0 && Expect("standalone")) {
      if (!Eq()) return Fail(kMalformed);
      const size_t standaloneAt = at_;
      const std::string_view standalone = QuotedValue();
      if (standalone != "yes" && standalone != "no") return Fail(standaloneAt, kMalformed);
      SkipSpaces();
    }
    return Expect("?>") || Fail(kMalformed);
  }

  bool Eq() {
    SkipSpaces();
    if (!Expect("=")) return false;
    SkipSpaces();
    return true;
  }

  // The text between matching quotes; empty, with the position at the end, when there are none.
  std::string_view QuotedValue() {
    if (AtEnd() || (text_[at_] != '"' && text_[at_] != '\'')) return {};
    const size_t end = text_.find(text_[at_], at_ + 1);
    if (end == std::string_view::npos) {
      at_ = text_.size();
      return {};
    }
    const std::string_view value = text_.substr(at_ + 1, end - at_ - 1);
    at_ = end + 1;
    return value;
  }

  // A part's scanner at a depth below any before (never the scanner of the whole).
  [[gnu::cold]] void NoteFall() {
    lowest_ = depth_;
    if (falls_.size() < kMostFalls) falls_.push_back(at_);
  }

  std::string_view text_;
  size_t at_ = 0;
  size_t depth_ = 0;
  size_t lowest_ = 0;  // of depth_ so far
  bool rootSeen_ = false;
  std::optional<StrictXmlFault> fault_;
  std::vector<std::string_view> names_;  // of one tag's attributes, kept for its capacity
  std::vector<size_t> falls_;  // where depth_ first fell to lowest_ - 1, - 2, ... (a part)
  bool partRead_ = false;     // a part's scan ended (not for want of memory)
  bool partPassed_ = false;   // and found no fault
};

}  // namespace

std::optional<StrictXmlFault> FindStrictXmlFault(std::string_view document) {
  if (document.size() < kStrictXmlPartsBytes) return StrictXmlScanner(document).Scan();
  return StrictXmlScanner(document).ScanInParts(
      std::clamp<size_t>(UsableCores(), 1, kMostStrictXmlParts));
}

std::optional<StrictXmlFault> FindStrictXmlFaultInParts(std::string_view document, size_t parts) {
  return StrictXmlScanner(document).ScanInParts(parts);
}

bool PassesStrictXmlChecks(std::string_view document) { return !FindStrictXmlFault(document); }
