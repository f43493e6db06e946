#pragma once
// Reads the blocks of an input in order on a thread of its own, one ahead of the reader, so
// that the kernel's copy of the next block overlaps the work on this one. A build without
// threads (OSTREL_MEDIA_READING_THREAD=0: the browser's module) reads each block when it is
// asked for.
#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <span>
#include <system_error>
#include <thread>
#include <vector>

#include "media/input_bytes.h"

#ifndef OSTREL_MEDIA_READING_THREAD
#define OSTREL_MEDIA_READING_THREAD 1
#endif

namespace media {

class ReadAhead {
 public:
  ReadAhead(const InputBytes& input, size_t blockBytes) : input_(input), blockBytes_(blockBytes) {
    for (Slot& slot : slots_) slot.bytes.resize(blockBytes);
  }
  ~ReadAhead() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
    if (reader_.joinable()) reader_.join();
  }
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  // False when no thread could be started.
  bool Start() {
    if constexpr (!kReadingThread) return true;
    try {
      reader_ = std::thread([this] { Read(); });
    } catch (const std::system_error&) {
      return false;
    }
    return true;
  }

  // The next block: shorter than a full one at the end of the input, empty after it. A
  // negative count is a read error. Valid until the next call.
  std::span<const uint8_t> Next(int64_t& count) {
    if constexpr (!kReadingThread) return ReadNext(count);
    std::unique_lock lock(mutex_);
    if (taken_ > 0) {
      slots_[(taken_ - 1) % slots_.size()].full = false;
      changed_.notify_all();
    }
    Slot& slot = slots_[taken_ % slots_.size()];
    changed_.wait(lock, [&] { return slot.full; });
    ++taken_;
    count = slot.count;
    return {slot.bytes.data(), static_cast<size_t>(std::max<int64_t>(slot.count, 0))};
  }

 private:
  static constexpr bool kReadingThread = OSTREL_MEDIA_READING_THREAD != 0;

  struct Slot {
    std::vector<uint8_t> bytes;
    int64_t count = 0;
    bool full = false;
  };

  // The next block read here and now, into the other slot than the last one's.
  std::span<const uint8_t> ReadNext(int64_t& count) {
    Slot& slot = slots_[taken_++ % slots_.size()];
    count = ended_ ? 0 : input_.ReadAt(nextOffset_, slot.bytes);
    ended_ = count < static_cast<int64_t>(blockBytes_);
    if (count > 0) nextOffset_ += count;
    return {slot.bytes.data(), static_cast<size_t>(std::max<int64_t>(count, 0))};
  }

  void Read() {
    int64_t offset = 0;
    for (size_t block = 0;; ++block) {
      Slot& slot = slots_[block % slots_.size()];
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return stopping_ || !slot.full; });
        if (stopping_) return;
      }
      const int64_t count = input_.ReadAt(offset, slot.bytes);
      {
        std::lock_guard lock(mutex_);
        slot.count = count;
        slot.full = true;
      }
      changed_.notify_all();
      if (count < static_cast<int64_t>(blockBytes_)) return;
      offset += count;
    }
  }

  const InputBytes& input_;
  size_t blockBytes_;
  std::array<Slot, 2> slots_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool stopping_ = false;
  size_t taken_ = 0;
  std::thread reader_;
  int64_t nextOffset_ = 0;  // without the thread: where the next block starts
  bool ended_ = false;
};

}  // namespace media
