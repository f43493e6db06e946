#pragma once
// The list of recently used plan files, most recent first.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

inline constexpr size_t kRecentFileLimit = 8;

// The list with path first and only once, cut to kRecentFileLimit entries.
std::vector<std::string> WithRecentFile(std::vector<std::string> files, std::string_view path);

// The list without path.
std::vector<std::string> WithoutFile(std::vector<std::string> files, std::string_view path);
