#pragma once
// The rule for every file the programs write (a plan, a report, an export): the target is a
// regular file, new or replaced. A directory, device, FIFO or socket at the target is refused
// and left as it is, also for root; and an output never replaces the file it is made from,
// whatever path or link names that file (compared by device and inode). A symbolic link is
// followed only when it, every link after it and the file it names belong to the user running
// the program (as the kernel's protected-symlinks rule has it for sticky folders), so that
// nobody can lead a writer, root's included, to another user's file. A file that the user may
// not write, or that nobody may (set read-only, mode 444: root too leaves it), and a folder in
// which the user may not make files are refused before anything is written.
#include <filesystem>
#include <string>
#include <string_view>

namespace file_io {

// Reasons of our own, numbered above the system's error numbers so that they travel where
// those do; ErrorText gives the words for both.
inline constexpr int kTargetIsDirectory = 0x10001;
inline constexpr int kTargetIsDevice = 0x10002;
inline constexpr int kTargetIsFifo = 0x10003;
inline constexpr int kTargetIsSocket = 0x10004;
inline constexpr int kTargetIsOtherFile = 0x10005;  // not a regular file of any kind above
inline constexpr int kTargetIsSource = 0x10006;
inline constexpr int kTargetIsLinkOfOtherUser = 0x10007;     // a link that is not the user's
inline constexpr int kTargetIsLinkToOtherUsers = 0x10008;    // the user's link to another's file
inline constexpr int kTargetOwnerNotKept = 0x10009;  // the replaced file's owner or group
                                                     // cannot be given to the new one
inline constexpr int kTargetIsReadOnly = 0x1000A;    // the user may not write the file
inline constexpr int kFolderIsReadOnly = 0x1000B;    // nor make a file in its folder

// 0 when target may be written; otherwise why not. madeFrom is the file the output is made
// from (empty: none); the target is never that file.
int CheckOutputTarget(const std::filesystem::path& target,
                      const std::filesystem::path& madeFrom = {});

// The file that target names: target itself, or the end of the symbolic links at it (a file
// yet to be made, for a link that dangles).
std::filesystem::path FileNamedBy(const std::filesystem::path& target);

// The same for an open descriptor (standard output): only the file it is made from is refused,
// since a pipe or terminal is where such output goes.
int CheckOutputDescriptor(int fd, const std::filesystem::path& madeFrom);

// The system's text for its error numbers ("No space left on device"), ours for the above.
std::string ErrorText(int error);

// The message of a failed write, as every writer gives it: what failed, the reason (left out
// for 0) and the path, each on a line of its own.
std::string WriteFailureText(std::string_view whatFailed, int error, const std::string& path);

}  // namespace file_io
