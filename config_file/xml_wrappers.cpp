#include "config_file/xml_wrappers.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <new>
#include <string_view>
#include <system_error>
#include <utility>

#include "config_file/strict_xml.h"
#include "config_file/utf8_path.h"

namespace {

// Inline rather than strcmp: names are short and most differ in their first bytes, so the
// call costs more than the comparison on a large file.
bool SameName(const char* a, const char* b) {
  while (*a != '\0' && *a == *b) ++a, ++b;
  return *a == *b;
}

bool IsElementNamed(pugi::xml_node node, const char* name) {
  return node.type() == pugi::node_element && SameName(node.name(), name);
}

pugi::xml_node FirstElementNamed(pugi::xml_node first, const char* name) {
  for (pugi::xml_node node = first; node; node = node.next_sibling()) {
    if (IsElementNamed(node, name)) return node;
  }
  return {};
}

bool HoldsText(pugi::xml_node node) {
  return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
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

// The file's bytes; false when it cannot be opened or read whole.
bool ReadWholeFile(const std::filesystem::path& path, std::unique_ptr<char[]>& text, size_t& size) {
  std::ifstream in(path, std::ios::binary);
  std::error_code error;
  const auto fileSize = std::filesystem::file_size(path, error);
  if (!in || error || fileSize >= std::numeric_limits<size_t>::max()) return false;
  size = static_cast<size_t>(fileSize);
  text = std::make_unique_for_overwrite<char[]>(size + 1);
  in.read(text.get(), static_cast<std::streamsize>(size));
  return in.gcount() == static_cast<std::streamsize>(size) && in.peek() == EOF;
}

}  // namespace

pugi::xml_node NextElementNamed(pugi::xml_node node, const std::string& name) {
  return node ? FirstElementNamed(node.next_sibling(), name.c_str()) : pugi::xml_node();
}

CXmlDocumentWrapper::CXmlDocumentWrapper() : document_(new (std::nothrow) pugi::xml_document) {}

CXmlDocumentWrapper::~CXmlDocumentWrapper() = default;

bool CXmlDocumentWrapper::LoadFromFile(const std::string& utf8Path) {
  if (!document_) return false;
  document_->reset();
  text_.reset();
  std::unique_ptr<char[]> text;
  size_t size = 0;
  if (!ReadWholeFile(PathFromUtf8(utf8Path), text, size)) return false;
  if (!PassesStrictXmlChecks(std::string_view(text.get(), size))) return false;
  // A blank-only text is kept when it is all an element holds: it is a value like any other.
  constexpr unsigned kOptions = pugi::parse_default | pugi::parse_ws_pcdata_single;
  // Parsed in place: the nodes point into the text, which lives as long as the document.
  const pugi::xml_parse_result result =
      document_->load_buffer_inplace(text.get(), size, kOptions, pugi::encoding_utf8);
  if (!result) {
    document_->reset();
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
  std::fill(found.begin(), found.end(), pugi::xml_node());
  size_t missing = names.size();
  for (pugi::xml_node node = node_.first_child(); node && missing > 0; node = node.next_sibling()) {
    if (node.type() != pugi::node_element) continue;
    for (size_t i = 0; i < names.size(); ++i) {
      if (!found[i] && SameName(node.name(), names[i])) {
        found[i] = node;
        --missing;
        break;
      }
    }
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
