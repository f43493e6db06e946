#pragma once
// A camera of the tests' own: GStreamer's RTSP server on 127.0.0.1, on a port the system
// picks, serving a clip in real time behind a relay that can make it stall, close or send
// garbage (tests/media/camera_server.py). The process ends with the object, or with the test
// program, since it watches its standard input.
#include <sys/types.h>

#include <string>
#include <vector>

namespace media_test {

class CameraServer {
 public:
  // The script's options ("--clip", path, "--user", ...).
  explicit CameraServer(const std::vector<std::string>& options);
  ~CameraServer();
  CameraServer(const CameraServer&) = delete;
  CameraServer& operator=(const CameraServer&) = delete;

  bool Started() const { return port_ > 0; }
  int Port() const { return port_; }
  // "rtsp://127.0.0.1:PORT/clip", with "user:password@" when given.
  std::string Address(const std::string& userInfo = {}, const std::string& scheme = "rtsp") const;

  // True where Debian's python3-gi and GStreamer's RTSP server are installed.
  static bool Available();

 private:
  pid_t pid_ = -1;
  int input_ = -1;  // the server's standard input; closing it ends the server
  int port_ = 0;
};

// A port on 127.0.0.1 that the system picked, held by a socket that never listens: a
// connection to it is refused, and nothing else can take the port while the object lives.
class RefusingPort {
 public:
  RefusingPort();
  ~RefusingPort();
  RefusingPort(const RefusingPort&) = delete;
  RefusingPort& operator=(const RefusingPort&) = delete;

  int Port() const { return port_; }

 private:
  int socket_ = -1;
  int port_ = 0;
};

}  // namespace media_test
