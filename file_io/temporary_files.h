#pragma once
// Temporary files that are being written, removed when SIGINT, SIGTERM or SIGHUP ends the
// program: the handler unlinks them and lets the signal take its default course. Signals that
// the program ignores (SIGHUP under nohup) or handles itself are left alone. The rule holds for
// a program of several threads too (the window measures on a worker thread): whichever thread
// the signal interrupts, a file that another thread is making at that moment is removed as
// well, and no new one is made once the program is ending.
#include <signal.h>

#include <cstddef>

namespace file_io {

// Holds one path for the handler while it lives. Paths beyond the registry's room or length
// are written all the same, without that protection.
class RegisteredTemporaryFile {
 public:
  RegisteredTemporaryFile() = default;
  ~RegisteredTemporaryFile();
  RegisteredTemporaryFile(const RegisteredTemporaryFile&) = delete;
  RegisteredTemporaryFile& operator=(const RegisteredTemporaryFile&) = delete;

  // Makes the file at path with make and registers it in one step, as far as the handler of
  // any thread can tell: a signal finds the file either registered or not yet made. make
  // returns a descriptor or 0 for a file made, -1 with errno set for none (an open with
  // O_EXCL, mkstemp filling in path, a link); it must neither allocate nor take a lock, since
  // the handler may be waiting for it. -1 with EINTR, and nothing made, once a signal is ending
  // the program.
  template <typename Make>
  int Create(const char* path, Make make) {
    const CreationWindow window;
    if (!window.IsOpen()) return -1;
    const int made = make();
    if (made >= 0) Register(path);
    return made;
  }

  // Forgets the path: the file has been renamed or removed.
  void Release();

 private:
  // While it lives, the handler of any thread waits before it removes the files.
  class CreationWindow {
   public:
    CreationWindow();
    ~CreationWindow();
    CreationWindow(const CreationWindow&) = delete;
    CreationWindow& operator=(const CreationWindow&) = delete;
    bool IsOpen() const { return open_; }

   private:
    bool open_ = false;
    sigset_t previousMask_;
  };

  void Register(const char* path);

  static constexpr size_t kNone = static_cast<size_t>(-1);
  size_t slot_ = kNone;
};

// True once the handler has started to end the program: for tests that make a file while it
// waits.
bool EndingBySignal();

}  // namespace file_io
