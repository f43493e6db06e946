#pragma once
// What a safe replacement of a file costs without our code: the bytes are in a temporary file
// beside the target already; flush it, rename it over the target, flush the folder.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

inline bool BareSyncAndRename(const std::string& temporary, const std::string& target) {
  const int fd = ::open(temporary.c_str(), O_WRONLY);
  const bool synced = fd >= 0 && ::fsync(fd) == 0;
  if (fd >= 0) ::close(fd);
  if (!synced || std::rename(temporary.c_str(), target.c_str()) != 0) return false;
  const int folder =
      ::open(std::filesystem::path(target).parent_path().c_str(), O_RDONLY | O_DIRECTORY);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  return true;
}
