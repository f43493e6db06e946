#pragma once
// Temporary files that are being written, removed when SIGINT, SIGTERM or SIGHUP ends the
// program: the handler unlinks them and lets the signal take its default course. Signals that
// the program ignores (SIGHUP under nohup) or handles itself are left alone.
#include <signal.h>

#include <cstddef>
#include <string>

namespace file_io {

// Holds one path for the handler while it lives. Paths beyond the registry's room or length
// are written all the same, without that protection.
class RegisteredTemporaryFile {
 public:
  RegisteredTemporaryFile() = default;
  ~RegisteredTemporaryFile();
  RegisteredTemporaryFile(const RegisteredTemporaryFile&) = delete;
  RegisteredTemporaryFile& operator=(const RegisteredTemporaryFile&) = delete;

  // Installs the handler on first use. Call with the three signals blocked between creating
  // the file and registering it (BlockedEndSignals), so that no signal falls in between.
  void Register(const char* path);
  // Forgets the path: the file has been renamed or removed.
  void Release();

 private:
  static constexpr size_t kNone = static_cast<size_t>(-1);
  size_t slot_ = kNone;
};

// A new empty file of our own in the temporary folder ($TMPDIR, else /tmp), removed when it
// goes and by the handler: for output that passes through a file on its way elsewhere.
class ScratchFile {
 public:
  ScratchFile();
  ~ScratchFile();
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  const std::string& Path() const { return path_; }  // empty when none could be made
  int Error() const { return error_; }               // the system's error number then

 private:
  std::string path_;
  int error_ = 0;
  RegisteredTemporaryFile registered_;
};

// Holds SIGINT, SIGTERM and SIGHUP back in this thread while it lives.
class BlockedEndSignals {
 public:
  BlockedEndSignals();
  ~BlockedEndSignals();
  BlockedEndSignals(const BlockedEndSignals&) = delete;
  BlockedEndSignals& operator=(const BlockedEndSignals&) = delete;

 private:
  sigset_t previous_;
};

}  // namespace file_io
