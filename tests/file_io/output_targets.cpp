/*
 * Builds the table of output targets and takes the snapshots that show whether a target was
 * changed. Each row holds a maker that does nothing until it is called with a scratch folder; it
 * then creates its target there and returns the path to give to the writer. Which rows exist
 * depends on the effective user when the table is first asked for. A snapshot taken after the
 * maker has run and another taken after the writer can be compared as plain strings.
 */
#include "tests/file_io/output_targets.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "file_io/output_target.h"

namespace fs = std::filesystem;

namespace {

std::string Plan(const ScratchFolder& folder) { return folder.File(kPlanName); }

std::string Socket(const ScratchFolder& folder) {
  const std::string path = folder.File("socket");
  // Zeroing the address and copying at most one byte less than the array holds keeps the path
  // null-terminated.
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  // It is bind that creates the file. Nothing listens on it, as the row needs only a path of the
  // socket kind.
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  ::close(fd);  // the socket file stays
  return path;
}

// A device node of our own where we may make one (as root), so that a writer that gets it
// wrong replaces nothing of the system's; otherwise the system's null device, which a user
// other than root cannot replace anyway.
std::string Device(const ScratchFolder& folder) {
  const std::string path = folder.File("null");
  // Device 1, 3 is Linux's null device. For a user who may not make nodes mknod fails, and the
  // system's own path is returned instead.
  if (::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) return path;
  return "/dev/null";
}

}  // namespace

const std::vector<OutputTarget>& OutputTargets() {
  using file_io::kTargetIsSource;
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // and the user is checked only once.
  static const std::vector<OutputTarget> targets = [] {
    std::vector<OutputTarget> all = {
        {"NewFile", [](const ScratchFolder& f) { return f.File("new.out"); }, 0, false},
        {"RegularFile", [](const ScratchFolder& f) { return f.Write("old.out", "old"); }, 0, false},
        {"LinkToRegularFile",
         [](const ScratchFolder& f) {
           fs::create_symlink(f.Write("old.out", "old"), f.File("link.out"));
           return f.File("link.out");
         },
         0, false},
        {"Directory",
         [](const ScratchFolder& f) {
           fs::create_directory(f.File("folder"));
           return f.File("folder");
         },
         file_io::kTargetIsDirectory, false},
        {"Fifo",
         [](const ScratchFolder& f) {
           ::mkfifo(f.File("fifo").c_str(), 0666);
           return f.File("fifo");
         },
         file_io::kTargetIsFifo, false},
        {"Socket", Socket, file_io::kTargetIsSocket, false},
        {"Device", Device, file_io::kTargetIsDevice, false},
        {"LinkToDevice",
         [](const ScratchFolder& f) {
           fs::create_symlink(Device(f), f.File("device-link"));
           return f.File("device-link");
         },
         file_io::kTargetIsDevice, false},
        {"ThePlan", Plan, kTargetIsSource, true},
        {"ThePlanByASecondPath",
         [](const ScratchFolder& f) {
           // The folder must exist, because the system looks up "sub" before it applies "..". The
           // path then differs from the plan's as text but reaches the same file.
           fs::create_directory(f.File("sub"));
           return f.File("sub/../plan.xml");
         },
         kTargetIsSource, true},
        {"ThePlanThroughASymbolicLink",
         [](const ScratchFolder& f) {
           fs::create_symlink(f.File(kPlanName), f.File("plan-link.xml"));
           return f.File("plan-link.xml");
         },
         kTargetIsSource, true},
        {"ThePlanThroughAHardLink",
         [](const ScratchFolder& f) {
           // The plan must exist already, or this throws. Both names share one inode and there is
           // no link to resolve, so comparing resolved paths would not show that they are the same
           // file.
           fs::create_hard_link(f.File(kPlanName), f.File("plan-hard.xml"));
           return f.File("plan-hard.xml");
         },
         kTargetIsSource, true},
        // Set read-only: refused even where the folder would let the file be replaced, and
        // for root too.
        {"ReadOnlyFile",
         [](const ScratchFolder& f) {
           const std::string path = f.Write("old.out", "old");
           // This replaces the whole mode, leaving 0444, so it has to come after the bytes are
           // written.
           fs::permissions(path,
                           fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
           return path;
         },
         file_io::kTargetIsReadOnly, false},
    };
    if (::geteuid() != 0) {
      // Root may make files in any folder.
      all.push_back({"NewFileInAFolderThatRefuses",
                     [](const ScratchFolder& f) {
                       fs::create_directory(f.File("locked"));
                       // Mode 0500 still lets names in the folder be looked up, so new.out is
                       // found to be absent, while creating it is denied.
                       fs::permissions(f.File("locked"),
                                       fs::perms::owner_read | fs::perms::owner_exec);
                       return f.File("locked/new.out");
                     },
                     file_io::kFolderIsReadOnly, false});
      return all;
    }
    // A symbolic link is followed only when it and what it names are the user's.
    const auto otherUsers = [](const std::string& path) {
      // A target left the user's own would let the case pass without its refusal.
      if (::lchown(path.c_str(), kOtherUser, kOtherGroup) != 0)
        throw std::runtime_error("cannot give " + path + " to another user");
      return path;
    };
    // The makers run after this initializer has returned, so they capture otherUsers by copy.
    all.push_back(
        {"RegularFileOfAnotherUser",
         [otherUsers](const ScratchFolder& f) { return otherUsers(f.Write("old.out", "old")); }, 0,
         false});
    all.push_back({"LinkOfAnotherUser",
                   [otherUsers](const ScratchFolder& f) {
                     fs::create_symlink(f.Write("old.out", "old"), f.File("link.out"));
                     // lchown changes the link itself and does not follow it: old.out still
                     // belongs to the user running the tests.
                     return otherUsers(f.File("link.out"));
                   },
                   file_io::kTargetIsLinkOfOtherUser, false});
    all.push_back({"LinkToAFileOfAnotherUser",
                   [otherUsers](const ScratchFolder& f) {
                     // The reverse of the row above: the file is given away, and the link to it
                     // stays the user's own.
                     fs::create_symlink(otherUsers(f.Write("old.out", "old")), f.File("link.out"));
                     return f.File("link.out");
                   },
                   file_io::kTargetIsLinkToOtherUsers, false});
    all.push_back({"LinkThroughALinkOfAnotherUser",
                   [otherUsers](const ScratchFolder& f) {
                     // The chain is link.out to middle.out to old.out, and only the middle one is
                     // another user's. Checking just the first link and the final file would miss
                     // it.
                     fs::create_symlink(f.Write("old.out", "old"), f.File("middle.out"));
                     otherUsers(f.File("middle.out"));
                     fs::create_symlink(f.File("middle.out"), f.File("link.out"));
                     return f.File("link.out");
                   },
                   file_io::kTargetIsLinkOfOtherUser, false});
    all.push_back({"DanglingLinkOfAnotherUser",
                   [otherUsers](const ScratchFolder& f) {
                     // A symbolic link may name a path that does not exist. The refusal expected
                     // is for the link's owner, although nothing lies behind it.
                     fs::create_symlink(f.File("nowhere.out"), f.File("link.out"));
                     return otherUsers(f.File("link.out"));
                   },
                   file_io::kTargetIsLinkOfOtherUser, false});
    return all;
  }();
  return targets;
}

std::string Snapshot(const std::string& path) {
  struct stat status {};
  // lstat looks at a link itself, so a link replaced by a regular file gives a different snapshot.
  if (::lstat(path.c_str(), &status) != 0) return "missing";
  // Follows the chain one link at a time: a link to a file holding "old" gives "link to file old",
  // and a dangling one gives "link to missing".
  if (S_ISLNK(status.st_mode)) return "link to " + Snapshot(fs::read_symlink(path).string());
  if (S_ISREG(status.st_mode)) return "file " + ReadBytes(path);
  // Other kinds have no bytes to compare, so the inode number stands in: a fifo gives "kind 4096
  // inode" and its number, which tells it from another fifo existing beside it.
  return "kind " + std::to_string(status.st_mode & S_IFMT) + " inode " +
         std::to_string(status.st_ino);
}
