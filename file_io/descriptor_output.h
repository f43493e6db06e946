#pragma once
// Output to an open descriptor (standard output) that knows whether it arrived: every write
// failure is kept, the first one's error number with it, so that a program can fail with the
// reason ("Broken pipe", "No space left on device", "Bad file descriptor") once, at the end,
// instead of exiting 0 after output that went nowhere. Written with write(2) directly, so no
// C library buffer holds back bytes or an error.
#include <array>
#include <streambuf>

namespace file_io {

class DescriptorOutput : public std::streambuf {
 public:
  explicit DescriptorOutput(int fd);
  ~DescriptorOutput() override;
  DescriptorOutput(const DescriptorOutput&) = delete;
  DescriptorOutput& operator=(const DescriptorOutput&) = delete;

  // Writes what is held; the error number of the first failure so far, 0 when none.
  int Finish();
  int Error() const { return error_; }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* data, std::streamsize size) override;
  int sync() override;

 private:
  bool WriteAll(const char* data, size_t size);
  bool Drain();

  int fd_;
  int error_ = 0;
  std::array<char, 1 << 16> buffer_{};
};

// Makes sure that descriptors 0, 1 and 2 are open, so that no file the program opens takes
// their numbers: a closed one is opened on /dev/null, standard output read-only, so that
// writing to it fails with EBADF as writing to the closed descriptor would.
void KeepStandardDescriptorsTaken();

}  // namespace file_io
