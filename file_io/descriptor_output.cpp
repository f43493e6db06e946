/*
 * Gathers characters in a 64 KiB buffer and hands them to write(2) when it fills, on a flush, at
 * Finish or on destruction. Draining and direct writes share error_: once it is set, nothing more
 * is written and held bytes are discarded. Separately, closed standard descriptors are filled in
 * ascending order.
 */
#include "file_io/descriptor_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace file_io {

DescriptorOutput::DescriptorOutput(int fd) : fd_(fd) {
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

DescriptorOutput::~DescriptorOutput() { Drain(); }

bool DescriptorOutput::WriteAll(const char* data, size_t size) {
  if (error_ != 0) return false;
  while (size > 0) {
    const ssize_t written = ::write(fd_, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      // A result of 0 sets no errno, so EIO keeps error_ nonzero.
      error_ = written < 0 ? errno : EIO;
      return false;
    }
    // After a short write, say 60 of 100 bytes, the loop goes on with the remaining 40.
    data += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

bool DescriptorOutput::Drain() {
  const size_t held = static_cast<size_t>(pptr() - pbase());
  // Resetting the pointers leaves the bytes in buffer_, where WriteAll still reads them.
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  return held == 0 ? error_ == 0 : WriteAll(buffer_.data(), held);
}

DescriptorOutput::int_type DescriptorOutput::overflow(int_type c) {
  if (!Drain()) return traits_type::eof();
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

std::streamsize DescriptorOutput::xsputn(const char* data, std::streamsize size) {
  const auto room = static_cast<std::streamsize>(epptr() - pptr());
  if (size <= room) {
    traits_type::copy(pptr(), data, static_cast<size_t>(size));
    pbump(static_cast<int>(size));
    return size;
  }
  // Held bytes go first to keep the order; the new ones then bypass the buffer.
  if (!Drain() || !WriteAll(data, static_cast<size_t>(size))) return 0;
  return size;
}

int DescriptorOutput::sync() { return Drain() ? 0 : -1; }

int DescriptorOutput::Finish() {
  Drain();
  return error_;
}

void KeepStandardDescriptorsTaken() {
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free number is fd itself, as the ones below it are open by now.
    const int opened = ::open("/dev/null", fd == STDERR_FILENO ? O_WRONLY : O_RDONLY);
    if (opened >= 0 && opened != fd) {
      ::dup2(opened, fd);
      ::close(opened);
    }
  }
}

}  // namespace file_io
