#include "file_io/output_target.h"

#include <sys/stat.h>
#include <unistd.h>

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

}  // namespace

int CheckOutputTarget(const std::filesystem::path& target, const std::filesystem::path& madeFrom) {
  if (const int error = CheckLinkOwners(target)) return error;
  struct stat status {};
  // stat follows symbolic links: what matters is the file that would be replaced. A target
  // that does not exist (or cannot be looked at) is left to the write to report.
  if (::stat(target.c_str(), &status) != 0) return 0;
  if (const int error = KindError(status.st_mode)) return error;
  return SameFile(status, madeFrom) ? kTargetIsSource : 0;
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
