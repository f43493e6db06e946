#include "config_file/xml_wrappers.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <new>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "calc/byte_buffer.h"
#include "config_file/file_kind.h"
#include "config_file/strict_xml.h"
#include "config_file/utf8_path.h"

namespace {

// Inline rather than strcmp: names are short and most differ in their first bytes, so the
// call costs more than the comparison on a large file.
bool SameName(const char* a, const char* b) {
  while (*a != '\0' && *a == *b) ++a, ++b;
  return *a == *b;
}

// A blank-only text is kept when it is all an element holds: it is a value like any other. The
// parse keeps elements, texts and CDATA sections only (no declaration, instruction or comment),
// and of those only elements have names, so a node with a name is an element of that name.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata_single;
static_assert((kParseOptions & (pugi::parse_declaration | pugi::parse_pi | pugi::parse_doctype)) ==
              0);

bool IsElementNamed(pugi::xml_node node, const char* name) { return SameName(node.name(), name); }

pugi::xml_node FirstElementNamed(pugi::xml_node first, const char* name) {
  for (pugi::xml_node node = first; node; node = node.next_sibling()) {
    if (IsElementNamed(node, name)) return node;
  }
  return {};
}

bool HoldsText(pugi::xml_node node) {
  const pugi::xml_node_type type = node.type();
  return type == pugi::node_pcdata || type == pugi::node_cdata;
}

// Depth-first without recursion, so that no nesting depth can exhaust the stack.
pugi::xml_node NextInDocumentOrder(pugi::xml_node node, pugi::xml_node top) {
  if (node.first_child()) return node.first_child();
  while (node != top) {
    if (node.next_sibling()) return node.next_sibling();
    node = node.parent();
  }
  return {};
}

std::string SystemReason(int error) { return std::strerror(error != 0 ? error : EIO); }

std::string TooLarge() { return PlanFileTooLargeReason(); }

}  // namespace

std::string PlanFileTooLargeReason() {
  return "too large: a plan file holds at most " + std::to_string(kMaxPlanFileBytes >> 20) + " MiB";
}

namespace {

// The bytes of a regular file or a pipe, up to the limit, so that a huge file or an endless
// pipe is refused without being held; the reason when there are none. A regular file is read
// into one buffer of its size and a byte more (to see whether it grew meanwhile), with no copy;
// a pipe, or a file that grew, into a buffer that doubles.
std::string ReadWholeFile(const std::filesystem::path& path, std::unique_ptr<char[]>& text,
                          size_t& size) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (error) return SystemReason(error.value());
  if (std::filesystem::is_directory(status)) return SystemReason(EISDIR);
  const bool regular = std::filesystem::is_regular_file(status);
  if (!regular && !std::filesystem::is_fifo(status)) return "not a regular file or pipe";
  const uintmax_t fileSize = regular ? std::filesystem::file_size(path, error) : 0;
  if (regular && fileSize > kMaxPlanFileBytes && !error) return TooLarge();
  errno = 0;
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                             &std::fclose);
  if (!file) return SystemReason(errno);
  constexpr size_t kFirstPiece = size_t{1} << 20;
  size_t capacity = regular && !error ? static_cast<size_t>(fileSize) + 1 : kFirstPiece;
  std::unique_ptr<char[]> bytes = UninitializedBytes(capacity);
  size_t used = 0;
  while (true) {
    if (used == capacity) {
      capacity = std::min(std::max(capacity * 2, kFirstPiece), kMaxPlanFileBytes + 1);
      std::unique_ptr<char[]> grown = UninitializedBytes(capacity);
      std::copy(bytes.get(), bytes.get() + used, grown.get());
      bytes = std::move(grown);
    }
    const size_t wanted = capacity - used;
    const size_t read = std::fread(bytes.get() + used, 1, wanted, file.get());
    used += read;
    if (used > kMaxPlanFileBytes) return TooLarge();
    if (read < wanted) break;
  }
  if (std::ferror(file.get())) return SystemReason(errno);
  size = used;
  text = std::move(bytes);
  return {};
}

// Line and column (from 1; columns count characters) of a byte offset.
std::string Position(std::string_view text, size_t offset) {
  offset = std::min(offset, text.size());
  size_t line = 1;
  size_t column = 1;
  for (size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

std::string StrictFaultReason(std::string_view text, const StrictXmlFault& fault) {
  if (fault.description == "invalid UTF-8")
    return "not UTF-8 at byte " + std::to_string(fault.offset);
  if (fault.description == "document type declaration")
    return "has a document type declaration (DOCTYPE), which a plan never has";
  return NotWellFormed(text, fault.offset, fault.description);
}

// The parse changed the bytes it went through, so a regular file is read again for the line
// and column; a pipe's bytes are gone, and its reason names the byte.
std::string ParseFailureReason(const std::filesystem::path& path,
                               const pugi::xml_parse_result& result) {
  std::unique_ptr<char[]> text;
  size_t size = 0;
  std::error_code error;
  if (std::filesystem::is_regular_file(path, error) && ReadWholeFile(path, text, size).empty())
    return NotWellFormed(std::string_view(text.get(), size), result.offset, result.description());
  return "not well-formed XML at byte " + std::to_string(result.offset) + ": " +
         result.description();
}

}  // namespace

std::string NotWellFormed(std::string_view text, size_t offset, std::string_view description) {
  return "not well-formed XML at " + Position(text, offset) + ": " + std::string(description);
}

pugi::xml_node NextElementNamed(pugi::xml_node node, const std::string& name) {
  return node ? FirstElementNamed(node.next_sibling(), name.c_str()) : pugi::xml_node();
}

CXmlDocumentWrapper::CXmlDocumentWrapper() : document_(new (std::nothrow) pugi::xml_document) {}

CXmlDocumentWrapper::~CXmlDocumentWrapper() = default;

bool CXmlDocumentWrapper::LoadFromFile(const std::string& utf8Path) {
  failure_ = "no memory for the document";
  if (!document_) return false;
  document_->reset();
  text_.reset();
  std::unique_ptr<char[]> text;
  size_t size = 0;
  failure_ = ReadWholeFile(PathFromUtf8(utf8Path), text, size);
  if (!failure_.empty()) return false;
  const std::string_view bytes(text.get(), size);
  if (const auto fault = FindStrictXmlFault(bytes)) {
    const auto foreign = ForeignFileReason(bytes);
    failure_ = foreign ? *foreign : StrictFaultReason(bytes, *fault);
    return false;
  }
  // Parsed in place: the nodes point into the text, which lives as long as the document. The
  // reason is worded from a copy of the bytes that the parse leaves as they were.
  const pugi::xml_parse_result result =
      document_->load_buffer_inplace(text.get(), size, kParseOptions, pugi::encoding_utf8);
  if (!result) {
    document_->reset();
    failure_ = ParseFailureReason(PathFromUtf8(utf8Path), result);
    return false;
  }
  text_ = std::move(text);
  return true;
}

pugi::xml_node CXmlDocumentWrapper::GetRootElement() const {
  return document_ ? document_->document_element() : pugi::xml_node();
}

CXmlNodeListWrapper::CXmlNodeListWrapper(pugi::xml_node parent, std::string name)
    : parent_(parent), name_(std::move(name)) {}

int32_t CXmlNodeListWrapper::GetLength() const {
  int32_t length = 0;
  for (pugi::xml_node node = FirstElementNamed(parent_.first_child(), name_.c_str());
       node && length < INT32_MAX; node = NextElementNamed(node, name_)) {
    ++length;
  }
  return length;
}

pugi::xml_node CXmlNodeListWrapper::NextItem() {
  if (!started_) {
    started_ = true;
    next_ = FirstElementNamed(parent_.first_child(), name_.c_str());
  } else {
    next_ = NextElementNamed(next_, name_);
  }
  return next_;
}

pugi::xml_node CXmlNodeWrapper::FindChild(const std::string& name) const {
  return FindChild(name.c_str());
}

pugi::xml_node CXmlNodeWrapper::FindChild(const char* name) const {
  return FirstElementNamed(node_.first_child(), name);
}

void CXmlNodeWrapper::FindFirstChildren(std::span<const char* const> names,
                                        std::span<pugi::xml_node> found) const {
  const size_t count = std::min({names.size(), found.size(), size_t{64}});
  uint64_t missing = count == 64 ? ~uint64_t{0} : (uint64_t{1} << count) - 1;  // bit i: names[i]
  // Children mostly come in the order of the names: each search starts after the last match.
  size_t next = 0;
  for (pugi::xml_node node = node_.first_child(); node && missing != 0;
       node = node.next_sibling()) {
    const char* const name = node.name();
    for (size_t tried = 0, i = next; tried < count; ++tried, i = i + 1 < count ? i + 1 : 0) {
      if ((missing >> i & 1) != 0 && SameName(name, names[i])) {
        found[i] = node;
        missing &= ~(uint64_t{1} << i);
        next = i + 1 < count ? i + 1 : 0;
        break;
      }
    }
  }
  for (size_t i = 0; missing != 0; ++i, missing >>= 1) {
    if ((missing & 1) != 0) found[i] = pugi::xml_node();
  }
}

CXmlNodeListWrapper CXmlNodeWrapper::FindChildren(const std::string& name) const {
  return node_ ? CXmlNodeListWrapper(node_, name) : CXmlNodeListWrapper();
}

std::optional<std::string_view> CXmlNodeWrapper::SingleText() const {
  const pugi::xml_node first = node_.first_child();
  if (!HoldsText(first) || first.next_sibling()) return std::nullopt;
  return std::string_view(first.value());
}

std::string CXmlNodeWrapper::ReadText() const {
  if (const auto single = SingleText()) return std::string(*single);
  std::string text;
  for (pugi::xml_node node = node_.first_child(); node; node = NextInDocumentOrder(node, node_)) {
    if (HoldsText(node)) text += node.value();
  }
  return text;
}
