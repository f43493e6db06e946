#include "calc/copy_name.h"

#include <cstdint>

namespace {

// "Lobby" of "Lobby (2)"; the name itself when it ends in no " (number)".
std::string_view BaseName(std::string_view name) {
  if (name.size() < 4 || name.back() != ')') return name;
  const size_t open = name.rfind(" (");
  if (open == std::string_view::npos || open == 0) return name;
  const std::string_view digits = name.substr(open + 2, name.size() - open - 3);
  if (digits.empty() || digits.size() > 9 || digits.front() == '0') return name;
  for (char c : digits) {
    if (c < '0' || c > '9') return name;
  }
  return name.substr(0, open);
}

}  // namespace

std::string ProposeCopyName(const CameraConfigs& configs, std::string_view source) {
  const std::string base(BaseName(source));
  // Among UsedCount() + 1 numbers one is free.
  for (uint64_t number = 2;; ++number) {
    std::string name = base + " (" + std::to_string(number) + ")";
    if (configs.IsConfigNameAvailable(name)) return name;
  }
}
