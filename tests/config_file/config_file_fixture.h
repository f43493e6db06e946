#pragma once
// Configuration file texts for the reader tests, built from what the writer produces.
#include <string>
#include <vector>

#include "calc/config_data.h"
#include "config_file/config_file_writer.h"

inline std::string FileOf(std::vector<ConfigData> records, uint32_t space = 1,
                          const std::string& unit = "TB", double days = 30.0) {
  for (ConfigData& record : records) record.InUse = true;
  return ComposeConfigFile(records.data(), static_cast<uint32_t>(records.size()), space, unit,
                           days);
}

// Start of the n-th (0-based) leaf line <name>value</name>; group tags do not count.
inline size_t LeafAt(const std::string& text, const std::string& name, int n = 0) {
  const std::string start = "<" + name + ">";
  for (size_t at = text.find(start); at != std::string::npos; at = text.find(start, at + 1)) {
    if (text.compare(at + start.size(), 2, "\r\n") != 0 && n-- == 0) return at;
  }
  return std::string::npos;
}

// The n-th leaf of this name with another value.
inline std::string WithLeaf(std::string text, const std::string& name, const std::string& value,
                            int n = 0) {
  const size_t at = LeafAt(text, name, n) + name.size() + 2;
  const size_t end = text.find("</" + name + ">", at);
  return text.replace(at, end - at, value);
}

// The n-th leaf line of this name left out.
inline std::string WithoutLeaf(std::string text, const std::string& name, int n = 0) {
  const size_t at = LeafAt(text, name, n);
  return text.erase(at, text.find("\r\n", at) + 2 - at);
}

// The first group of this name left out, with everything in it.
inline std::string WithoutGroup(std::string text, const std::string& name) {
  const size_t at = text.find("<" + name + ">\r\n");
  const std::string end = "\n</" + name + ">\r\n";
  return text.erase(at, text.find(end, at) + end.size() - at);
}
