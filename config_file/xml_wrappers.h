#pragma once
// The few XML operations the configuration reader needs, over pugixml. Nodes and lists are
// handles into a document and stay valid while that document lives.
#include <cstdint>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <span>
#include <string>
#include <string_view>

class CXmlDocumentWrapper {
 public:
  // Without memory for a document the wrapper is null and every load fails.
  CXmlDocumentWrapper();
  ~CXmlDocumentWrapper();
  CXmlDocumentWrapper(const CXmlDocumentWrapper&) = delete;
  CXmlDocumentWrapper& operator=(const CXmlDocumentWrapper&) = delete;

  // Parses the file (a regular file or a pipe of at most kMaxPlanFileBytes); false when it is
  // missing, unreadable, too large or not well-formed XML in UTF-8
  // (see strict_xml.h), and then there is no root element. A document type declaration is
  // refused, so no entity is ever expanded and no other file is read.
  bool LoadFromFile(const std::string& utf8Path);
  // Why the last load failed, in a few plain words: the system's reason, "too large", "not
  // UTF-8 at byte N", "not well-formed XML at line L, column C: ...", a DOCTYPE.
  const std::string& FailureReason() const { return failure_; }
  pugi::xml_node GetRootElement() const;

 private:
  std::unique_ptr<char[]> text_;  // the parsed bytes, which the nodes point into
  std::unique_ptr<pugi::xml_document> document_;
  std::string failure_;
};

// Larger files are refused before they are read: well over 100,000 configurations.
inline constexpr size_t kMaxPlanFileBytes = size_t{256} << 20;
// Why a larger file is refused: "too large: a plan file holds at most 256 MiB".
std::string PlanFileTooLargeReason();

// "not well-formed XML at line L, column C: description" for a byte offset of text.
std::string NotWellFormed(std::string_view text, size_t offset, std::string_view description);

// Child elements of one parent with one name, in document order, with an iteration position.
class CXmlNodeListWrapper {
 public:
  CXmlNodeListWrapper() = default;  // the null list
  CXmlNodeListWrapper(pugi::xml_node parent, std::string name);

  int32_t GetLength() const;
  // The first element on the first call, then each following one; null after the last.
  pugi::xml_node NextItem();

 private:
  pugi::xml_node parent_;
  std::string name_;
  pugi::xml_node next_;
  bool started_ = false;
};

class CXmlNodeWrapper {
 public:
  explicit CXmlNodeWrapper(pugi::xml_node node = {}) : node_(node) {}
  CXmlNodeWrapper& operator=(pugi::xml_node node) {
    node_ = node;
    return *this;
  }

  bool IsNull() const { return !node_; }
  // The first child element with this name; null when there is none or this node is null.
  pugi::xml_node FindChild(const std::string& name) const;
  pugi::xml_node FindChild(const char* name) const;
  CXmlNodeListWrapper FindChildren(const std::string& name) const;
  // found[i] becomes FindChild(names[i]), for every name in one pass over the children: for a
  // parent whose children are looked up one after the other. The names (at most 64) must differ.
  void FindFirstChildren(std::span<const char* const> names, std::span<pugi::xml_node> found) const;
  // The text of the element and all its descendants, in document order; empty when null.
  std::string ReadText() const;
  // ReadText without a copy when the element holds exactly one text and nothing else.
  std::optional<std::string_view> SingleText() const;

 private:
  pugi::xml_node node_;
};

// The next element sibling of node with this name, or null.
pugi::xml_node NextElementNamed(pugi::xml_node node, const std::string& name);
