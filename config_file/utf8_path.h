#pragma once
// File names are UTF-8 text; the file system wants its own encoding on some platforms.
#include <filesystem>
#include <string>

inline std::filesystem::path PathFromUtf8(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}
