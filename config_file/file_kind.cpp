#include "config_file/file_kind.h"

#include <array>

namespace {

struct Signature {
  std::string_view start;
  std::string_view kind;
};

// Kinds a user may pick in the open dialog by mistake, by their first bytes.
constexpr std::array<Signature, 9> kSignatures = {{
    {"%PDF-", "a PDF document"},
    {"PK\x03\x04", "a ZIP archive (such as an office document)"},
    {"\x89PNG", "a PNG picture"},
    {"\xFF\xD8\xFF", "a JPEG picture"},
    {"GIF8", "a GIF picture"},
    {"\x1F\x8B", "a gzip archive"},
    {"\xD0\xCF\x11\xE0", "an older office document"},
    {"{\\rtf", "a rich text document"},
    {"\x7F"
     "ELF",
     "a program"},
}};

bool IsUtf16(std::string_view bytes) {
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) return true;
  // Without a byte-order mark: "<" with a zero byte beside it.
  return bytes.size() >= 2 &&
         ((bytes[0] == '<' && bytes[1] == '\0') || (bytes[0] == '\0' && bytes[1] == '<'));
}

}  // namespace

std::optional<std::string> ForeignFileReason(std::string_view bytes) {
  // UTF-32's mark begins with UTF-16's little-endian one.
  if (bytes.starts_with(std::string_view("\xFF\xFE\0\0", 4)) ||
      bytes.starts_with(std::string_view("\0\0\xFE\xFF", 4)))
    return "UTF-32 text; save it as UTF-8";
  if (IsUtf16(bytes)) return "UTF-16 text; save it as UTF-8";
  for (const Signature& signature : kSignatures) {
    if (bytes.starts_with(signature.start))
      return "not a configuration file: it is " + std::string(signature.kind);
  }
  return std::nullopt;
}
