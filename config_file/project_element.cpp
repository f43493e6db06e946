/*
 * Fills the details from up to four leaves, leaving a field as constructed when its leaf is
 * absent, and escapes a detail byte by byte for writing.
 */
#include "config_file/project_element.h"

ProjectDetails ReadProjectDetails(const CXmlNodeWrapper& root) {
  ProjectDetails project;
  const CXmlNodeWrapper element(root.FindChild("Project"));
  if (element.IsNull()) return project;
  const auto read = [&element](const char* name, std::string& into) {
    const CXmlNodeWrapper leaf(element.FindChild(name));
    if (!leaf.IsNull()) into = leaf.ReadText();
  };
  read("Name", project.Name);
  read("Customer", project.Customer);
  read("PreparedBy", project.PreparedBy);
  read("Notes", project.Notes);
  return project;
}

std::string ProjectLeafContent(std::string_view text) {
  std::string content;
  content.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&':
        content += "&amp;";
        break;
      case '<':
        content += "&lt;";
        break;
      case '>':
        content += "&gt;";
        break;
      case '\n':
        content += "&#10;";
        break;
      // A reference, because an XML parser turns a bare carriage return into a line feed.
      case '\r':
        content += "&#13;";
        break;
      case '\t':
        content += c;
        break;
      default:
        // The cast keeps bytes from 0x80 up, the parts of multi-byte UTF-8 characters, which would
        // be negative and dropped where char is signed.
        if (static_cast<unsigned char>(c) >= 0x20) content += c;
    }
  }
  return content;
}
