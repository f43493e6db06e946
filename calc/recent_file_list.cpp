/*
 * Keeps the recent list free of duplicates: the path is removed before it goes in front, and the
 * cut comes last, dropping the oldest.
 */
#include "calc/recent_file_list.h"

#include <algorithm>

std::vector<std::string> WithRecentFile(std::vector<std::string> files, std::string_view path) {
  files = WithoutFile(std::move(files), path);
  files.insert(files.begin(), std::string(path));
  if (files.size() > kRecentFileLimit) files.resize(kRecentFileLimit);
  return files;
}

std::vector<std::string> WithoutFile(std::vector<std::string> files, std::string_view path) {
  std::erase(files, path);
  return files;
}
