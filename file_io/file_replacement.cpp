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

// A symbolic link is followed, so that the file it names is replaced rather than the link.
fs::path ResolvedTarget(const fs::path& target) {
  std::error_code error;
  if (!fs::is_symlink(target, error)) return target;
  const fs::path resolved = fs::weakly_canonical(target, error);
  return error ? target : resolved;
}

// A name beside the target that no other file is likely to bear; the open with O_EXCL makes
// sure. No random source: one that is short of entropy under load would fail the save.
fs::path TemporaryPathBeside(const fs::path& target) {
  static std::atomic<unsigned> counter{0};
  fs::path temporary = target;
  temporary += ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  return temporary;
}

int OpenNewFile(const fs::path& path) {
  int fd = -1;
  do {
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// The rename lives in the folder's entries; without this a power cut may undo it.
void SyncFolderOf(const fs::path& file) {
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  // The file is in place already; a folder that cannot be flushed does not undo that.
  CurrentFileSystemCalls().Sync(fd);
  ::close(fd);
}

}  // namespace

FileReplacement::FileReplacement(const fs::path& target, const fs::path& madeFrom)
    : target_(ResolvedTarget(target)), madeFrom_(madeFrom) {
  if ((error_ = CheckOutputTarget(target_, madeFrom_)) != 0) return;
  try {
    // No signal between creating the file and registering it for removal.
    const BlockedEndSignals blocked;
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
      temporary_ = TemporaryPathBeside(target_);
      fd_ = OpenNewFile(temporary_);
      if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ >= 0) registered_.Register(temporary_.c_str());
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

bool FileReplacement::Commit() {
  if (error_ != 0 || fd_ < 0 || committed_) return Fail(EBADF);
  FileSystemCalls& calls = CurrentFileSystemCalls();
  if (calls.Sync(fd_) != 0) return Fail(errno);
  // The replaced file keeps its permissions; failing to copy them is no reason to fail.
  struct stat previous {};
  if (::stat(target_.c_str(), &previous) == 0) ::fchmod(fd_, previous.st_mode & 07777);
  const int closed = ::close(fd_);
  fd_ = -1;
  if (closed != 0) return Fail(errno);
  // Looked at again just before: something else may have taken the target's place meanwhile.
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
