/*
 * Keeps a process-wide table of paths that a signal handler can walk without locks or allocation.
 * Registering installs the handler once, then claims a slot and publishes the path in it;
 * releasing frees the slot for another path. A scratch file ties this together: it blocks the end
 * signals, creates the file, registers it and lets the signals through again.
 */
#include "file_io/temporary_files.h"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <pthread.h>

#include <array>
#include <cerrno>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <utility>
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

constexpr std::array kSignals = {SIGINT, SIGTERM, SIGHUP};

void RemoveTemporaryFilesAndEnd(int signal) {
  const int savedErrno = errno;
  for (Slot& slot : slots) {
    // Acquire pairs with the release store in Register, so a slot seen as ready has its whole
    // path.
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

void RegisteredTemporaryFile::Register(const char* path) {
  // An object holds one slot at most, so registering again gives up the earlier path first.
  Release();
  static std::once_flag installed;
  std::call_once(installed, InstallHandler);
  const size_t length = std::strlen(path);
  if (length >= PATH_MAX) return;
  for (size_t i = 0; i < slots.size(); ++i) {
    int expected = kFree;
    // The exchange lets just one thread take a free slot; the others move on to the next. With no
    // slot free, slot_ stays kNone and Release does nothing.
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

ScratchFile::ScratchFile() {
  const char* folder = std::getenv("TMPDIR");
  std::string pattern = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") +
                        "/ostrel-storage-XXXXXX";
  // Lives until the constructor returns, after Register, so a signal held back meanwhile finds the
  // path in the table.
  const BlockedEndSignals blocked;
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) {
    error_ = errno;
    return;
  }
  ::close(fd);
  path_ = std::move(pattern);
  registered_.Register(path_.c_str());
}

ScratchFile::~ScratchFile() {
  // Unlinked before the slot is freed, so the handler still knows the path for as long as the file
  // exists.
  if (!path_.empty()) ::unlink(path_.c_str());
  registered_.Release();
}

BlockedEndSignals::BlockedEndSignals() {
  const sigset_t block = EndSignals();
  ::pthread_sigmask(SIG_BLOCK, &block, &previous_);
}

BlockedEndSignals::~BlockedEndSignals() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

}  // namespace file_io
