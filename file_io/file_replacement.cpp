#include "file_io/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <new>
#include <string>
#include <system_error>

#include "file_io/file_system_calls.h"
#include "file_io/output_target.h"

namespace fs = std::filesystem;

namespace file_io {

namespace {

// A name beside the target that no other file is likely to bear; the open with O_EXCL makes
// sure. No random source: one that is short of entropy under load would fail the save.
fs::path TemporaryPathBeside(const fs::path& target) {
  static std::atomic<unsigned> counter{0};
  fs::path temporary = target;
  temporary += ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  return temporary;
}

int OpenNewFile(const char* path) {
  int fd = -1;
  do {
    fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

fs::path FolderOf(const fs::path& file) {
  return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

std::string ProcessFdPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// A file without a name in the folder, which vanishes with the process however it ends; -1
// where the system or the file system has none, or the name cannot be given later.
int OpenUnnamedFile(const fs::path& folder) {
#ifdef O_TMPFILE
  int fd = -1;
  do {
    fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  // The name is given through /proc (linkat with AT_EMPTY_PATH needs a privilege).
  if (::access(ProcessFdPath(fd).c_str(), F_OK) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
#else
  (void)folder;
  return -1;
#endif
}

// The rename lives in the folder's entries; without this a power cut may undo it.
void SyncFolderOf(const fs::path& file) {
  const int fd = ::open(FolderOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  // The file is in place already; a folder that cannot be flushed does not undo that.
  CurrentFileSystemCalls().Sync(fd);
  ::close(fd);
}

}  // namespace

FileReplacement::FileReplacement(const fs::path& target, const fs::path& madeFrom)
    : requested_(target), target_(FileNamedBy(target)), madeFrom_(madeFrom) {
  if ((error_ = CheckOutputTarget(requested_, madeFrom_)) != 0) return;
  if ((error_ = CheckOutputTarget(target_, madeFrom_)) != 0) return;
  try {
    folder_ = FolderOf(target_);
    fd_ = OpenUnnamedFile(folder_);
    unnamed_ = fd_ >= 0;
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
      temporary_ = TemporaryPathBeside(target_);
      const char* path = temporary_.c_str();
      fd_ = registered_.Create(path, [path] { return OpenNewFile(path); });
      if (fd_ < 0 && errno != EEXIST) break;
    }
  } catch (const std::bad_alloc&) {
    errno = ENOMEM;
  }
  if (fd_ < 0) {
    error_ = errno;
    temporary_.clear();
  }
}

FileReplacement::~FileReplacement() {
  CloseTemporary();
  if (!committed_ && !temporary_.empty()) ::unlink(temporary_.c_str());
  registered_.Release();
}

bool FileReplacement::Fail(int error) {
  if (error_ == 0) error_ = error != 0 ? error : EIO;
  return false;
}

void FileReplacement::CloseTemporary() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool FileReplacement::Write(std::string_view bytes) {
  if (error_ != 0 || fd_ < 0) return Fail(EBADF);
  FileSystemCalls& calls = CurrentFileSystemCalls();
  while (!bytes.empty()) {
    const ssize_t written = calls.Write(fd_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return Fail(written < 0 ? errno : ENOSPC);
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

// The replaced file's owner and group first (a change of owner clears the set-user-ID and
// set-group-ID bits), then its mode.
bool FileReplacement::KeepOwnerAndMode() {
  struct stat previous {};
  if (::stat(target_.c_str(), &previous) != 0) return true;  // a new file
  struct stat current {};
  if (::fstat(fd_, &current) != 0) return Fail(errno);
  if ((current.st_uid != previous.st_uid || current.st_gid != previous.st_gid) &&
      ::fchown(fd_, previous.st_uid, previous.st_gid) != 0)
    return Fail(kTargetOwnerNotKept);
  // Asked only when it differs: a file system without modes (FAT) gives every file the same.
  if ((current.st_mode & 07777) != (previous.st_mode & 07777) &&
      ::fchmod(fd_, previous.st_mode & 07777) != 0)
    return Fail(errno);
  return true;
}

// The unnamed file gets its temporary name beside the target, for the rename.
bool FileReplacement::NameUnnamedTemporary() {
  if (!unnamed_) return true;
  const std::string unnamed = ProcessFdPath(fd_);
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary_ = TemporaryPathBeside(target_);
    const char* path = temporary_.c_str();
    const auto link = [from = unnamed.c_str(), path] {
      return ::linkat(AT_FDCWD, from, AT_FDCWD, path, AT_SYMLINK_FOLLOW);
    };
    if (registered_.Create(path, link) == 0) return true;
    if (errno != EEXIST) break;
  }
  const int error = errno;
  temporary_.clear();
  return Fail(error);
}

bool FileReplacement::Commit() {
  if (error_ != 0 || fd_ < 0 || committed_) return Fail(EBADF);
  FileSystemCalls& calls = CurrentFileSystemCalls();
  if (calls.Sync(fd_) != 0) return Fail(errno);
  if (!KeepOwnerAndMode()) return false;
  try {
    if (!NameUnnamedTemporary()) return false;
  } catch (const std::bad_alloc&) {
    return Fail(ENOMEM);
  }
  const int closed = ::close(fd_);
  fd_ = -1;
  if (closed != 0) return Fail(errno);
  // Looked at again just before: something else may have taken the target's place meanwhile.
  if (const int refused = CheckOutputTarget(requested_, madeFrom_)) return Fail(refused);
  if (const int refused = CheckOutputTarget(target_, madeFrom_)) return Fail(refused);
  if (calls.Rename(temporary_.c_str(), target_.c_str()) != 0) return Fail(errno);
  committed_ = true;
  registered_.Release();
  SyncFolderOf(target_);
  return true;
}

int ReplaceFileWith(const fs::path& target, std::string_view bytes, const fs::path& madeFrom) {
  FileReplacement file(target, madeFrom);
  if (file.Write(bytes) && file.Commit()) return 0;
  return file.Error();
}

}  // namespace file_io
