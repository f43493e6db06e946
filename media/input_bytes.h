#pragma once
// Where a measurement's bytes come from (an open regular file, a block of memory, or a function
// that reads a file kept elsewhere: a browser's File), behind
// the custom I/O context that libavformat reads through. No protocol of FFmpeg's is involved,
// so nothing in the bytes can make the reader open a path or an address.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <variant>

#include "media/measure_recording.h"

struct AVIOContext;

namespace media {

// The time limit, the progress callback and the cancel answer of one measurement; consulted by
// every read, by libavformat's interrupt callback and by the packet loop.
class MeasureWatch {
 public:
  using Clock = std::chrono::steady_clock;
  // now: the clock it reads (a test's own clock; otherwise the steady clock).
  MeasureWatch(std::chrono::milliseconds timeLimit, MeasureProgress progress,
               Clock::time_point (*now)() = &Clock::now);
  // True once the time is up or the callback said stop; stays true.
  bool Stopped();
  // Passes the part done to the callback, at most about 20 times a second (always for 1). It
  // never goes back: a pass that starts again is shown as done where the first one got to.
  void Report(double done);
  // Why it stopped: TimeLimit or Cancelled.
  MeasureError StopError() const;
  // libavformat's AVIOInterruptCB::callback; opaque is a MeasureWatch.
  static int Interrupted(void* opaque);

 private:
  Clock::time_point (*now_)();
  std::chrono::milliseconds limit_;
  Clock::time_point deadline_;
  Clock::time_point lastReport_;
  bool reported_ = false;
  double highest_ = 0;
  MeasureProgress progress_;
  bool cancelled_ = false;
  bool timedOut_ = false;
};

class InputBytes {
 public:
  // Opens a regular file read-only (a FIFO or a device is refused before it can block).
  static std::variant<std::unique_ptr<InputBytes>, MeasureError> OpenFile(const std::string& path);
  // unreadableFrom: reads that reach this offset fail (EIO), as at a disk's bad sector; for the
  // tests of what a read error does.
  static std::unique_ptr<InputBytes> FromMemory(std::span<const uint8_t> bytes,
                                                int64_t unreadableFrom = INT64_MAX);
  static std::unique_ptr<InputBytes> FromReader(int64_t size, ReadBytesAt read);
  ~InputBytes();
  InputBytes(const InputBytes&) = delete;
  InputBytes& operator=(const InputBytes&) = delete;

  int64_t Size() const { return size_; }
  // Reads up to buffer.size() bytes at the offset, beside libavformat's reading and without
  // moving its position; fewer only at the end. The count, or -errno.
  int64_t ReadAt(int64_t offset, std::span<uint8_t> buffer) const;
  // The system's error of the first read that failed, which the figures of what was read before
  // it would hide; none while every read succeeded.
  std::optional<int> ReadFailure() const { return readFailure_; }
  // The I/O context libavformat reads through, checking the watch on every read; owned here.
  AVIOContext* Context(MeasureWatch& watch);

 private:
  InputBytes(int fd, int64_t size, std::span<const uint8_t> memory, ReadBytesAt read = {});
  static int Read(void* opaque, uint8_t* buffer, int size);
  static int64_t Seek(void* opaque, int64_t offset, int whence);
  int64_t Failed(int64_t error) const;

  int fd_ = -1;
  int64_t size_ = 0;
  int64_t position_ = 0;
  std::span<const uint8_t> memory_;
  int64_t unreadableFrom_ = INT64_MAX;
  ReadBytesAt read_;
  mutable std::optional<int> readFailure_;
  MeasureWatch* watch_ = nullptr;
  AVIOContext* context_ = nullptr;
};

}  // namespace media
