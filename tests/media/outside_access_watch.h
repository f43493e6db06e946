#pragma once
// Watches for what a measurement must never do: open or read a file other than its input
// (inotify on a folder of bait files) or connect to an address (a listening local socket).
#include <string>

namespace media_test {

class OutsideAccessWatch {
 public:
  // Watches every file in the folder (the bait files a crafted input names).
  explicit OutsideAccessWatch(const std::string& baitFolder);
  ~OutsideAccessWatch();
  OutsideAccessWatch(const OutsideAccessWatch&) = delete;
  OutsideAccessWatch& operator=(const OutsideAccessWatch&) = delete;

  // The address a crafted input may name: "tcp://127.0.0.1:PORT" or "http://127.0.0.1:PORT/".
  int Port() const { return port_; }
  bool Ready() const { return inotify_ >= 0 && listener_ >= 0; }

  // The names of the bait files opened or read so far, and whether anyone connected.
  std::string FilesTouched();
  bool Connected();

 private:
  int inotify_ = -1;
  int listener_ = -1;
  int port_ = 0;
};

}  // namespace media_test
