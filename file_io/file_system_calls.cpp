/*
 * Forwards write, fsync and rename to the system unless a scope has installed a replacement, which
 * callers then get from CurrentFileSystemCalls.
 */
#include "file_io/file_system_calls.h"

#include <stdio.h>
#include <unistd.h>

namespace file_io {

namespace {

FileSystemCalls& SystemCalls() {
  static FileSystemCalls calls;
  return calls;
}

FileSystemCalls* installed = nullptr;

}  // namespace

ssize_t FileSystemCalls::Write(int fd, const void* data, size_t size) {
  return ::write(fd, data, size);
}

int FileSystemCalls::Sync(int fd) { return ::fsync(fd); }

int FileSystemCalls::Rename(const char* from, const char* to) { return ::rename(from, to); }

FileSystemCalls& CurrentFileSystemCalls() {
  return installed != nullptr ? *installed : SystemCalls();
}

// Nested scopes must end in reverse order, since each restores the pointer it found; calls must
// outlive the scope.
ScopedFileSystemCalls::ScopedFileSystemCalls(FileSystemCalls& calls) : previous_(installed) {
  installed = &calls;
}

ScopedFileSystemCalls::~ScopedFileSystemCalls() { installed = previous_; }

}  // namespace file_io
