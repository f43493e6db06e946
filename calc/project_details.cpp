#include "calc/project_details.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace {

struct CodePoint {
  char32_t value = 0;
  size_t bytes = 1;  // a byte of no UTF-8 sequence stands alone, as itself
};

CodePoint DecodeAt(std::string_view text, size_t at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  size_t length = 1;
  char32_t value = lead;
  if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0F;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1F;
  }
  if (length == 1 || at + length > text.size()) return {lead, 1};
  for (size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return {lead, 1};
    value = (value << 6) | (byte(at + i) & 0x3F);
  }
  return {value, length};
}

// The white space that a line edit's trimmed() removes: ASCII's, the next line, and the
// Unicode space, line and paragraph separators.
bool IsSpace(char32_t c) {
  if (c == 0x20 || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0) return true;
  return c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 ||
         c == 0x202F || c == 0x205F || c == 0x3000;
}

// The first units of UTF-16 that the text takes, as the dialog's fields count a length; a pair
// cut in half leaves its first half, which UTF-8 writes as "?".
std::string Cut(const std::string& text, size_t units) {
  size_t at = 0;
  size_t counted = 0;
  while (at < text.size()) {
    const CodePoint point = DecodeAt(text, at);
    const size_t takes = point.value >= 0x10000 ? 2 : 1;
    if (counted + takes > units) {
      if (counted < units) return text.substr(0, at) + "?";
      break;
    }
    counted += takes;
    at += point.bytes;
  }
  return text.substr(0, at);
}

std::string Trimmed(const std::string& text) {
  size_t begin = 0;
  while (begin < text.size()) {
    const CodePoint point = DecodeAt(text, begin);
    if (!IsSpace(point.value)) break;
    begin += point.bytes;
  }
  size_t end = begin;
  for (size_t at = begin; at < text.size();) {
    const CodePoint point = DecodeAt(text, at);
    at += point.bytes;
    if (!IsSpace(point.value)) end = at;
  }
  return text.substr(begin, end - begin);
}

std::string EditedLine(const std::string& typed) {
  return Trimmed(Cut(typed, kMaxProjectLineLength));
}

}  // namespace

ProjectDetails EditedProjectDetails(const ProjectDetails& typed) {
  std::string notes = Cut(typed.Notes, kMaxProjectNotesLength);
  while (!notes.empty() && notes.back() == '\n') notes.pop_back();
  return {EditedLine(typed.Name), EditedLine(typed.Customer), EditedLine(typed.PreparedBy),
          std::move(notes)};
}
