/*
 * Strips white space around names so that comparing and showing them follow one rule.
 */
#include "calc/config_name.h"

#include "calc/text_format.h"

namespace {

// Unlike std::isspace, this ignores the locale and accepts negative char values, which UTF-8 bytes
// may have.
bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

}  // namespace

std::string_view TrimmedConfigName(std::string_view name) {
  while (!name.empty() && IsSpace(name.front())) name.remove_prefix(1);
  while (!name.empty() && IsSpace(name.back())) name.remove_suffix(1);
  return name;
}

bool SameConfigName(std::string_view a, std::string_view b) {
  return TrimmedConfigName(a) == TrimmedConfigName(b);
}

std::string ShownConfigName(std::string_view name) {
  return OnOneLine(std::string(TrimmedConfigName(name)));
}
