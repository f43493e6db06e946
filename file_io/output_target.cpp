#include "file_io/output_target.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace file_io {

namespace {

int KindError(mode_t mode) {
  if (S_ISREG(mode)) return 0;
  if (S_ISDIR(mode)) return kTargetIsDirectory;
  if (S_ISCHR(mode) || S_ISBLK(mode)) return kTargetIsDevice;
  if (S_ISFIFO(mode)) return kTargetIsFifo;
  if (S_ISSOCK(mode)) return kTargetIsSocket;
  return kTargetIsOtherFile;
}

bool SameFile(const struct stat& a, const std::filesystem::path& other) {
  struct stat b {};
  return !other.empty() && ::stat(other.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

// The links at target, one after another, and the file they end at: each must be the
// user's. 0 when target is no link at all.
int CheckLinkOwners(const std::filesystem::path& target) {
  const uid_t user = ::geteuid();
  std::filesystem::path path = target;
  for (int hop = 0; hop < 40; ++hop) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) return 0;  // the end of a dangling link: a new file
    if (!S_ISLNK(status.st_mode)) {
      return hop == 0 || status.st_uid == user ? 0 : kTargetIsLinkToOtherUsers;
    }
    if (status.st_uid != user) return kTargetIsLinkOfOtherUser;
    std::error_code error;
    const std::filesystem::path next = std::filesystem::read_symlink(path, error);
    if (error) return 0;  // left to the write to report
    path = next.is_absolute() ? next : path.parent_path() / next;
  }
  return 0;  // a loop: the write reports it (ELOOP)
}

// The kernel's answer for the user running the program (its effective ids); 0 when it may.
int AccessError(const std::filesystem::path& path, int mode, int refusal) {
  if (::faccessat(AT_FDCWD, path.c_str(), mode, AT_EACCESS) == 0) return 0;
  if (errno == EROFS) return EROFS;                        // the system's words say it best
  return errno == EACCES || errno == EPERM ? refusal : 0;  // else left to the write
}

// The replacement is a new file in the folder renamed over the old one, which the folder's
// permissions alone would allow: the old file's own are asked as well, so that a file set
// read-only stays as it is.
int CheckMayReplace(const std::filesystem::path& file, const struct stat* existing) {
  if (existing != nullptr) {
    if ((existing->st_mode & 0222) == 0) return kTargetIsReadOnly;
    if (const int error = AccessError(file, W_OK, kTargetIsReadOnly)) return error;
  }
  const std::filesystem::path folder =
      file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  return AccessError(folder, W_OK | X_OK, kFolderIsReadOnly);
}

}  // namespace

std::filesystem::path FileNamedBy(const std::filesystem::path& target) {
  std::filesystem::path path = target;
  std::error_code error;
  for (int hop = 0; hop < 40 && std::filesystem::is_symlink(path, error); ++hop) {
    const std::filesystem::path next = std::filesystem::read_symlink(path, error);
    if (error) return target;
    path = next.is_absolute() ? next : path.parent_path() / next;
  }
  return path.lexically_normal();
}

int CheckOutputTarget(const std::filesystem::path& target, const std::filesystem::path& madeFrom) {
  if (const int error = CheckLinkOwners(target)) return error;
  struct stat status {};
  // stat follows symbolic links: what matters is the file that would be replaced. A target
  // that does not exist is a new file; one that cannot be looked at is left to the write.
  const bool exists = ::stat(target.c_str(), &status) == 0;
  if (!exists && errno != ENOENT) return 0;
  if (exists) {
    if (const int error = KindError(status.st_mode)) return error;
    if (SameFile(status, madeFrom)) return kTargetIsSource;
  }
  return CheckMayReplace(FileNamedBy(target), exists ? &status : nullptr);
}

int CheckOutputDescriptor(int fd, const std::filesystem::path& madeFrom) {
  struct stat status {};
  if (::fstat(fd, &status) != 0) return 0;
  return S_ISREG(status.st_mode) && SameFile(status, madeFrom) ? kTargetIsSource : 0;
}

std::string ErrorText(int error) {
  switch (error) {
    case kTargetIsDirectory:
      return "Is a directory, not a regular file";
    case kTargetIsDevice:
      return "Is a device, not a regular file";
    case kTargetIsFifo:
      return "Is a FIFO, not a regular file";
    case kTargetIsSocket:
      return "Is a socket, not a regular file";
    case kTargetIsOtherFile:
      return "Not a regular file";
    case kTargetIsSource:
      return "Is the plan it is made from";
    case kTargetIsLinkOfOtherUser:
      return "Is a symbolic link of another user, which is not followed";
    case kTargetIsLinkToOtherUsers:
      return "Is a symbolic link to a file of another user, which is not followed";
    case kTargetOwnerNotKept:
      return "Belongs to another user or group, which the new file could not be given";
    case kTargetIsReadOnly:
      return "Is read-only";
    case kFolderIsReadOnly:
      return "Is in a folder where this user may not make files";
    default:
      return std::system_category().message(error);
  }
}

std::string WriteFailureText(std::string_view whatFailed, int error, const std::string& path) {
  std::string text(whatFailed);
  text += '\n';
  if (error != 0) text += ErrorText(error) + '\n';
  return text + path;
}

}  // namespace file_io
