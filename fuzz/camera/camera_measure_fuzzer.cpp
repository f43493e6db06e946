// Any bytes as what a camera answers: a fake camera on 127.0.0.1 sends them to the live
// measurement, whatever it asks (the seeds are recorded sessions: the answers to OPTIONS,
// DESCRIBE, SETUP and PLAY, then the interleaved RTP and RTCP packets), and closes. The RTSP
// client, the session description, the RTP depacketizers and the figures code all read them.
// Beyond not crashing, figures that come out must make sense.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>
#include <variant>

#include "media/measure_camera.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

// One listening socket for every run.
int Listener(int& port) {
  static int fd = -1;
  static int boundPort = 0;
  if (fd < 0) {
    fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(fd, 4) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      __builtin_trap();
    boundPort = ntohs(address.sin_port);
  }
  port = boundPort;
  return fd;
}

// Sends the bytes to the first connection, ends its side and reads what comes until the
// client closes. Later connections (none may come: a redirect is refused) are counted.
void Serve(int listener, const uint8_t* data, size_t size, int& connections) {
  pollfd waiting{listener, POLLIN, 0};
  if (poll(&waiting, 1, 5000) <= 0) return;
  const int client = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
  if (client < 0) return;
  ++connections;
  for (size_t sent = 0; sent < size;) {
    const ssize_t count = send(client, data + sent, size - sent, MSG_NOSIGNAL);
    if (count <= 0) break;
    sent += static_cast<size_t>(count);
  }
  shutdown(client, SHUT_WR);
  char drain[4096];
  while (recv(client, drain, sizeof drain, 0) > 0) {
  }
  close(client);
  // A second connection would be a redirect followed.
  if (poll(&waiting, 1, 0) > 0) ++connections;
}

void CheckFigures(const media::RecordingFigures& figures) {
  const media::VideoFigures& video = figures.video;
  Check(figures.measuredStream < figures.videoStreams.size());
  Check(video.frames >= 2 && video.keyframes <= video.frames);
  Check(std::isfinite(video.durationSeconds) && video.durationSeconds > 0);
  Check(std::isfinite(video.frameRate) && video.frameRate > 0);
  Check(std::isfinite(video.averageKbps) && video.averageKbps >= 0);
  Check(std::isfinite(video.peakKbps) && video.peakKbps >= 0);
  if (figures.audio) Check(std::isfinite(figures.audio->averageKbps));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int port = 0;
  const int listener = Listener(port);
  int connections = 0;
  std::thread camera(Serve, listener, data, size, std::ref(connections));
  media::CameraOptions options;
  options.address = "rtsp://127.0.0.1:" + std::to_string(port) + "/clip";
  options.duration = std::chrono::seconds(2);
  options.answerLimit = std::chrono::milliseconds(500);
  options.silenceLimit = std::chrono::milliseconds(200);
  const media::CameraResult result = media::MeasureCamera(options);
  camera.join();
  Check(connections <= 1);
  if (const auto* figures = std::get_if<media::RecordingFigures>(&result.result))
    CheckFigures(*figures);
  return 0;
}
