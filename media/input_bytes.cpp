/*
 * Serves a measurement's bytes to libavformat through one custom I/O context, whether a file
 * descriptor, a memory block or a reader function backs them. A factory builds the InputBytes,
 * Context ties it to a MeasureWatch, and libavformat then calls Read and Seek, which share
 * position_. ReadAt takes its own offset and leaves position_ alone, so direct reads can go
 * between libavformat's. Read asks the watch first, so a passed deadline or a cancel ends the
 * demultiplexer's reading with AVERROR_EXIT.
 */
#include "media/input_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

extern "C" {
#include <libavformat/avio.h>
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

namespace media {

namespace {

constexpr int kBufferBytes = 64 * 1024;
constexpr auto kReportEvery = std::chrono::milliseconds(50);

}  // namespace

MeasureError CancelledError() {
  return {MeasureFailure::Cancelled, "the measurement was cancelled"};
}

// now_ is declared before deadline_ and lastReport_ in the class, so it is set by the time their
// initialisers call it.
MeasureWatch::MeasureWatch(std::chrono::milliseconds timeLimit, MeasureProgress progress,
                           Clock::time_point (*now)())
    : now_(now),
      limit_(timeLimit),
      deadline_(now_() + timeLimit),
      lastReport_(now_()),
      progress_(std::move(progress)) {}

// Both flags latch: once either is set the clock is no longer read, and a cancel that came first
// is never turned into a timeout.
bool MeasureWatch::Stopped() {
  if (!cancelled_ && !timedOut_ && now_() >= deadline_) timedOut_ = true;
  return cancelled_ || timedOut_;
}

void MeasureWatch::Report(double done) {
  if (!progress_ || cancelled_) return;
  const auto now = now_();
  // The first report goes out at once, so a cancel is heard even on a short file.
  if (done < 1 && reported_ && now - lastReport_ < kReportEvery) return;
  reported_ = true;
  lastReport_ = now;
  // After 0.6, a second pass reporting 0.2 passes 0.6 again. A report dropped by the interval
  // above does not raise highest_.
  highest_ = std::max(highest_, std::clamp(done, 0.0, 1.0));
  if (!progress_(highest_)) cancelled_ = true;
}

MeasureError MeasureWatch::StopError() const {
  if (cancelled_) return CancelledError();
  const auto seconds = std::chrono::duration<double>(limit_).count();
  char text[96];
  std::snprintf(text, sizeof text, "the measurement took longer than its limit of %g s", seconds);
  return {MeasureFailure::TimeLimit, text};
}

int MeasureWatch::Interrupted(void* opaque) {
  return static_cast<MeasureWatch*>(opaque)->Stopped() ? 1 : 0;
}

InputBytes::InputBytes(int fd, int64_t size, std::span<const uint8_t> memory, ReadBytesAt read)
    : fd_(fd), size_(size), memory_(memory), read_(std::move(read)) {}

InputBytes::~InputBytes() {
  if (context_ != nullptr) {
    // The buffer is freed through the context because libavformat may have replaced the one first
    // allocated, and avio_context_free does not free it.
    av_freep(&context_->buffer);
    avio_context_free(&context_);
  }
  if (fd_ >= 0) close(fd_);
}

std::variant<std::unique_ptr<InputBytes>, MeasureError> InputBytes::OpenFile(
    const std::string& path) {
  // O_NONBLOCK so that opening a FIFO cannot wait for a writer; cleared once it is known to be
  // a regular file.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return MeasureError{MeasureFailure::CannotOpen, std::strerror(errno)};
  struct stat status {};
  if (fstat(fd, &status) != 0) {
    // Kept before close, which may overwrite errno.
    const int error = errno;
    close(fd);
    return MeasureError{MeasureFailure::CannotOpen, std::strerror(error)};
  }
  if (!S_ISREG(status.st_mode)) {
    close(fd);
    return MeasureError{MeasureFailure::CannotOpen,
                        S_ISDIR(status.st_mode) ? "is a folder" : "not a regular file"};
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return std::unique_ptr<InputBytes>(new InputBytes(fd, status.st_size, {}));
}

std::unique_ptr<InputBytes> InputBytes::FromMemory(std::span<const uint8_t> bytes,
                                                   int64_t unreadableFrom) {
  // The bytes are not copied: the caller's memory must outlive this object.
  std::unique_ptr<InputBytes> input(new InputBytes(-1, static_cast<int64_t>(bytes.size()), bytes));
  input->unreadableFrom_ = unreadableFrom;
  return input;
}

std::unique_ptr<InputBytes> InputBytes::FromReader(int64_t size, ReadBytesAt read) {
  return std::unique_ptr<InputBytes>(new InputBytes(-1, std::max<int64_t>(size, 0), {}, std::move(read)));
}

// A later call swaps the watch but returns the same context, with position_ where it was. The
// watch must outlive the reads.
AVIOContext* InputBytes::Context(MeasureWatch& watch) {
  watch_ = &watch;
  if (context_ != nullptr) return context_;
  auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferBytes));
  if (buffer == nullptr) return nullptr;
  context_ = avio_alloc_context(buffer, kBufferBytes, 0, this, &InputBytes::Read, nullptr,
                                &InputBytes::Seek);
  // Without a context the buffer still belongs to this code.
  if (context_ == nullptr) av_free(buffer);
  return context_;
}

// Keeps the first error only, as a positive errno. AVERROR negates errno here, so one sign change
// serves both ReadAt and Read.
int64_t InputBytes::Failed(int64_t error) const {
  if (!readFailure_) readFailure_ = static_cast<int>(-error);
  return error;
}

int64_t InputBytes::ReadAt(int64_t offset, std::span<uint8_t> buffer) const {
  if (read_) {
    if (offset < 0 || offset >= size_) return 0;
    const auto count = std::min<int64_t>(size_ - offset, static_cast<int64_t>(buffer.size()));
    const int64_t read = read_(offset, buffer.first(static_cast<size_t>(count)));
    return read < 0 ? Failed(read) : read;
  }
  if (fd_ < 0) {
    if (offset < 0 || offset >= size_) return 0;
    const auto count = std::min<int64_t>(size_ - offset, static_cast<int64_t>(buffer.size()));
    // All or nothing: with unreadableFrom_ 100, 20 bytes at offset 90 fail, where Read would first
    // give 10.
    if (offset + count > unreadableFrom_) return -EIO;
    std::memcpy(buffer.data(), memory_.data() + offset, static_cast<size_t>(count));
    return count;
  }
  size_t done = 0;
  // pread may return less than asked, so it is repeated until the buffer is full or the file ends.
  // An error part way returns the error, not the count so far.
  while (done < buffer.size()) {
    const ssize_t count = pread(fd_, buffer.data() + done, buffer.size() - done,
                                static_cast<off_t>(offset + static_cast<int64_t>(done)));
    if (count == 0) break;
    if (count < 0) {
      if (errno == EINTR) continue;
      return Failed(-errno);
    }
    done += static_cast<size_t>(count);
  }
  return static_cast<int64_t>(done);
}

int InputBytes::Read(void* opaque, uint8_t* buffer, int size) {
  auto& self = *static_cast<InputBytes*>(opaque);
  if (self.watch_ != nullptr && self.watch_->Stopped()) return AVERROR_EXIT;
  if (size <= 0) return 0;
  if (self.read_) {
    if (self.position_ >= self.size_) return AVERROR_EOF;
    const int64_t count =
        self.ReadAt(self.position_, {buffer, static_cast<size_t>(size)});
    if (count < 0) return static_cast<int>(count);
    // libavformat expects AVERROR_EOF at the end, not a count of 0.
    if (count == 0) return AVERROR_EOF;
    self.position_ += count;
    return static_cast<int>(count);
  }
  if (self.fd_ < 0) {
    const int64_t left = self.size_ - self.position_;
    if (left <= 0) return AVERROR_EOF;
    if (self.position_ >= self.unreadableFrom_) return AVERROR(EIO);
    // At position 500 of 1000 bytes, unreadable from 600, a request for 4096 gives 100; the next
    // call fails with EIO.
    const auto count =
        static_cast<int>(std::min({left, int64_t{size}, self.unreadableFrom_ - self.position_}));
    std::memcpy(buffer, self.memory_.data() + self.position_, static_cast<size_t>(count));
    self.position_ += count;
    return count;
  }
  for (;;) {
    const ssize_t count = read(self.fd_, buffer, static_cast<size_t>(size));
    if (count > 0) {
      self.position_ += count;
      return static_cast<int>(count);
    }
    if (count == 0) return AVERROR_EOF;
    if (errno != EINTR) return static_cast<int>(self.Failed(AVERROR(errno)));
  }
}

int64_t InputBytes::Seek(void* opaque, int64_t offset, int whence) {
  auto& self = *static_cast<InputBytes*>(opaque);
  // A question about the size, not a move: position_ stays.
  if ((whence & AVSEEK_SIZE) != 0) return self.size_;
  int64_t base = 0;
  switch (whence & ~AVSEEK_FORCE) {
    case SEEK_SET:
      break;
    case SEEK_CUR:
      base = self.position_;
      break;
    case SEEK_END:
      base = self.size_;
      break;
    default:
      return AVERROR(EINVAL);
  }
  int64_t target = 0;
  // A target past the end is accepted, and the next Read reports the end of the file.
  if (__builtin_add_overflow(base, offset, &target) || target < 0) return AVERROR(EINVAL);
  // The descriptor moves first, so a failed lseek leaves position_ matching the place the next
  // read() starts from.
  if (self.fd_ >= 0 && lseek(self.fd_, target, SEEK_SET) < 0) return AVERROR(errno);
  self.position_ = target;
  return target;
}

}  // namespace media
