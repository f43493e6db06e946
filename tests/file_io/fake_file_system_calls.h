#pragma once
// System calls of a file replacement that a test can make fail and watch: a disk that fills
// up after a number of bytes, a flush or a rename that fails, and the order of the calls.
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include "file_io/file_system_calls.h"

class FakeFileSystemCalls : public file_io::FileSystemCalls {
 public:
  size_t bytesUntilFull = SIZE_MAX;  // writes beyond this many bytes fail with ENOSPC
  int syncError = 0;                 // errno for every flush of a file, 0 to let it pass
  int renameError = 0;               // errno for every rename, 0 to let it pass
  std::vector<std::string> calls;    // "write", "sync file", "sync folder", "rename"

  ssize_t Write(int fd, const void* data, size_t size) override {
    calls.push_back("write");
    const size_t room = bytesUntilFull - written_;
    if (room == 0) return Failed(ENOSPC);
    const ssize_t done = FileSystemCalls::Write(fd, data, size < room ? size : room);
    if (done > 0) written_ += static_cast<size_t>(done);
    return done;
  }
  int Sync(int fd) override {
    struct stat status {};
    const bool folder = ::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode);
    calls.push_back(folder ? "sync folder" : "sync file");
    if (!folder && syncError != 0) return static_cast<int>(Failed(syncError));
    return FileSystemCalls::Sync(fd);
  }
  int Rename(const char* from, const char* to) override {
    calls.push_back("rename");
    if (renameError != 0) return static_cast<int>(Failed(renameError));
    return FileSystemCalls::Rename(from, to);
  }

 private:
  static ssize_t Failed(int error) {
    errno = error;
    return -1;
  }
  size_t written_ = 0;
};
