#include "file_io/temporary_files.h"

#include <limits.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>

namespace file_io {

namespace {

// A fixed table, so that the handler reads it without allocating or locking: a slot is
// claimed, filled, and only then marked ready for the handler.
enum SlotState : int { kFree, kFilling, kReady };

struct Slot {
  std::atomic<int> state{kFree};
  char path[PATH_MAX] = {};
};
// An atomic that fell back on a lock could deadlock the handler if the signal interrupted the
// lock's holder.
static_assert(std::atomic<int>::is_always_lock_free);

constexpr size_t kSlots = 32;
std::array<Slot, kSlots> slots;

// Files being made right now, by any thread, and whether a handler is ending the program.
// Sequentially consistent: either the handler sees a creation under way and waits for it, or
// the creation sees the handler and makes nothing.
std::atomic<int> creations{0};
std::atomic<bool> ending{false};

constexpr std::array kSignals = {SIGINT, SIGTERM, SIGHUP};

void RemoveTemporaryFilesAndEnd(int signal) {
  const int savedErrno = errno;
  ending.store(true);
  // Another thread is between making a file and registering it: a few instructions away.
  while (creations.load() != 0) {
  }
  for (Slot& slot : slots) {
    if (slot.state.load(std::memory_order_acquire) == kReady) ::unlink(slot.path);
  }
  errno = savedErrno;
  // The action was reset to the default on entry (SA_RESETHAND); the signal raised again is
  // delivered once the handler returns, and ends the program as it would have.
  ::raise(signal);
}

sigset_t EndSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal : kSignals) sigaddset(&set, signal);
  return set;
}

void InstallHandler() {
  for (const int signal : kSignals) {
    struct sigaction previous {};
    // This first call only queries: a signal whose action is not the default keeps the action it
    // has.
    if (::sigaction(signal, nullptr, &previous) != 0 || previous.sa_handler != SIG_DFL ||
        (previous.sa_flags & SA_SIGINFO) != 0)
      continue;
    struct sigaction action {};
    action.sa_handler = RemoveTemporaryFilesAndEnd;
    // Blocks all three while the handler runs, so a second end signal cannot interrupt the
    // unlinking.
    action.sa_mask = EndSignals();
    action.sa_flags = SA_RESETHAND;
    ::sigaction(signal, &action, nullptr);
  }
}

}  // namespace

bool EndingBySignal() { return ending.load(); }

// The signals are held back in this thread too: its own handler would wait for it forever.
RegisteredTemporaryFile::CreationWindow::CreationWindow() {
  static std::once_flag installed;
  std::call_once(installed, InstallHandler);
  const sigset_t block = EndSignals();
  ::pthread_sigmask(SIG_BLOCK, &block, &previousMask_);
  creations.fetch_add(1);
  open_ = !ending.load();
  if (!open_) errno = EINTR;
}

RegisteredTemporaryFile::CreationWindow::~CreationWindow() {
  creations.fetch_sub(1);
  ::pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
}

void RegisteredTemporaryFile::Register(const char* path) {
  Release();
  const size_t length = std::strlen(path);
  if (length >= PATH_MAX) return;
  for (size_t i = 0; i < slots.size(); ++i) {
    int expected = kFree;
    if (!slots[i].state.compare_exchange_strong(expected, kFilling, std::memory_order_acquire))
      continue;
    std::memcpy(slots[i].path, path, length + 1);
    slots[i].state.store(kReady, std::memory_order_release);
    slot_ = i;
    return;
  }
}

RegisteredTemporaryFile::~RegisteredTemporaryFile() { Release(); }

void RegisteredTemporaryFile::Release() {
  if (slot_ == kNone) return;
  slots[slot_].state.store(kFree, std::memory_order_release);
  slot_ = kNone;
}

}  // namespace file_io
