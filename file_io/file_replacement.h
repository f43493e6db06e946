#pragma once
// Replaces a file so that it holds either its previous content or the complete new one, also
// after a power cut: the new content goes to a temporary file beside the target, which is
// flushed to the disk before it is renamed over the target; the folder is flushed after.
// Only a regular file is replaced (output_target.h), and the new file keeps the replaced one's
// owner, group and mode (or the replacement fails with kTargetOwnerNotKept). On Linux the
// temporary file has no name until the commit (O_TMPFILE, then linkat), so that a write ended
// by any signal, SIGKILL too, leaves nothing behind; elsewhere, or where the file system has
// no such files, it is a named file that is removed when SIGINT, SIGTERM or SIGHUP ends the
// program during the write (temporary_files.h).
#include <filesystem>
#include <string_view>

#include "file_io/temporary_files.h"

namespace file_io {

class FileReplacement {
 public:
  // Creates the temporary file beside target; a symbolic link at target is followed, so the
  // file it names is replaced, when the link and that file are the user's (output_target.h). madeFrom, when given, is the file the content is made from,
  // which is never replaced. A failure (also a target refused by CheckOutputTarget) shows in
  // Write, Commit and Error.
  explicit FileReplacement(const std::filesystem::path& target,
                           const std::filesystem::path& madeFrom = {});
  // Removes the temporary file unless Commit succeeded.
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // Appends bytes; false once anything has failed.
  bool Write(std::string_view bytes);
  // Flushes the temporary file, gives it the replaced file's owner, group and permissions and
  // renames it over the target. True when the target now holds everything written.
  bool Commit();
  // The error number of the first failure (the system's, or one of output_target.h); 0 while
  // nothing failed. ErrorText turns it into words.
  int Error() const { return error_; }

 private:
  bool Fail(int error);
  void CloseTemporary();
  bool KeepOwnerAndMode();
  bool NameUnnamedTemporary();

  std::filesystem::path requested_;  // the target as given, a link perhaps
  std::filesystem::path target_;     // the file it names
  std::filesystem::path madeFrom_;
  std::filesystem::path temporary_;
  RegisteredTemporaryFile registered_;
  std::filesystem::path folder_;
  int fd_ = -1;
  bool unnamed_ = false;  // fd_ is an O_TMPFILE file, named only by the commit
  int error_ = 0;
  bool committed_ = false;
};

// Replaces target with bytes as FileReplacement does; 0, or the error number of the failure.
int ReplaceFileWith(const std::filesystem::path& target, std::string_view bytes,
                    const std::filesystem::path& madeFrom = {});

}  // namespace file_io
