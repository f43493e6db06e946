#pragma once
// The system calls that write and replace a file, behind one seam: a test installs its own to
// make a write fail part-way or to see the order of the calls.
#include <sys/types.h>

#include <cstddef>

namespace file_io {

class FileSystemCalls {
 public:
  virtual ~FileSystemCalls() = default;
  // As write(2), fsync(2) and rename(2): -1 with errno set on failure.
  virtual ssize_t Write(int fd, const void* data, size_t size);
  virtual int Sync(int fd);
  virtual int Rename(const char* from, const char* to);
};

// The calls in force: the system's unless a test has installed others.
FileSystemCalls& CurrentFileSystemCalls();

// Installs calls for as long as it lives; the previous ones come back afterwards.
class ScopedFileSystemCalls {
 public:
  explicit ScopedFileSystemCalls(FileSystemCalls& calls);
  ~ScopedFileSystemCalls();
  ScopedFileSystemCalls(const ScopedFileSystemCalls&) = delete;
  ScopedFileSystemCalls& operator=(const ScopedFileSystemCalls&) = delete;

 private:
  FileSystemCalls* previous_;
};

}  // namespace file_io
