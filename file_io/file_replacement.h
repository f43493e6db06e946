#pragma once
// Replaces a file so that it holds either its previous content or the complete new one, also
// after a power cut: the new content goes to a temporary file beside the target, which is
// flushed to the disk before it is renamed over the target; the folder is flushed after.
#include <filesystem>
#include <string_view>

namespace file_io {

class FileReplacement {
 public:
  // Creates the temporary file beside target; a symbolic link at target is followed, so the
  // file it names is replaced. A failure shows in Write, Commit and Error.
  explicit FileReplacement(const std::filesystem::path& target);
  // Removes the temporary file unless Commit succeeded.
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // Appends bytes; false once anything has failed.
  bool Write(std::string_view bytes);
  // Flushes the temporary file, gives it the replaced file's permissions and renames it over
  // the target. True when the target now holds everything written.
  bool Commit();
  // The system's error number of the first failure; 0 while nothing failed.
  int Error() const { return error_; }

 private:
  bool Fail(int error);
  void CloseTemporary();

  std::filesystem::path target_;
  std::filesystem::path temporary_;
  int fd_ = -1;
  int error_ = 0;
  bool committed_ = false;
};

}  // namespace file_io
