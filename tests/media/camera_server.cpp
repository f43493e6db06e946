/*
 * Starts the Python RTSP server as a child process and passes its port to the tests, and
 * separately holds a port that refuses connections. The constructor joins the child to two pipes,
 * spawns it and waits for its port line; the write end of its input stays open in input_ for the
 * object's life. The destructor closes that end, then waits for the child to exit. A failed start
 * leaves port_ at 0, so check Started() before using Address.
 */
#include "tests/media/camera_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "tests/media/clip_maker.h"

extern char** environ;

namespace media_test {

namespace {

// Debian's own interpreter, which has python3-gi; another one first on PATH may not.
constexpr const char* kPython = "/usr/bin/python3";
constexpr auto kStartLimit = std::chrono::seconds(20);

// The "PORT n" line the server prints once it listens; 0 when it ends or says nothing in time.
int ReadPort(int output) {
  std::string line;
  // One deadline covers the whole wait: if some bytes come after 5 s, the next poll gets the 15 s
  // left, so output in small pieces cannot stretch it.
  const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
  while (line.find('\n') == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return 0;
    pollfd wanted{output, POLLIN, 0};
    if (poll(&wanted, 1, static_cast<int>(left.count())) <= 0) return 0;
    char buffer[256];
    const ssize_t count = read(output, buffer, sizeof buffer);
    if (count <= 0) return 0;
    line.append(buffer, static_cast<size_t>(count));
  }
  if (line.rfind("PORT ", 0) != 0) return 0;
  // For "PORT 8554\n" this parses "8554\n"; stoi stops at the newline.
  return std::stoi(line.substr(5));
}

}  // namespace

CameraServer::CameraServer(const std::vector<std::string>& options) {
  int input[2];
  int output[2];
  // Close-on-exec keeps the parent's ends out of the child, which would never see end of input
  // while holding a copy of input[1]. The dup2 copies made below do not carry the flag.
  if (pipe2(input, O_CLOEXEC) != 0) return;
  if (pipe2(output, O_CLOEXEC) != 0) {
    close(input[0]);
    close(input[1]);
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> arguments{kPython, OSTREL_CAMERA_SERVER};
  arguments.insert(arguments.end(), options.begin(), options.end());
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const int spawned = posix_spawn(&pid_, kPython, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(input[0]);
  // If the parent kept this write end, ReadPort would not see end of file when the server dies
  // early.
  close(output[1]);
  input_ = input[1];
  if (spawned != 0) {
    pid_ = -1;
  } else {
    port_ = ReadPort(output[0]);
  }
  close(output[0]);
}

// Closing its standard input ends the server once it has written its last counts; a server
// that does not end by itself is stopped.
CameraServer::~CameraServer() {
  if (input_ >= 0) close(input_);
  if (pid_ <= 0) return;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // WNOHANG gives 0 while the child still runs; reaping it, or an error, ends the loop.
  while (waitpid(pid_, nullptr, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
      return;
    }
    poll(nullptr, 0, 10);
  }
}

std::string CameraServer::Address(const std::string& userInfo, const std::string& scheme) const {
  return scheme + "://" + (userInfo.empty() ? std::string() : userInfo + "@") + "127.0.0.1:" +
         std::to_string(port_) + "/clip";
}

bool CameraServer::Available() {
  static const bool available =
      RunTool({kPython, "-c",
               "import gi; gi.require_version('GstRtspServer', '1.0'); "
               "from gi.repository import GstRtspServer"},
              false)
          .status == 0;
  return available;
}

RefusingPort::RefusingPort() : socket_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
  if (socket_ < 0) return;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // The zeroed sin_port asks the system for a port, so getsockname has to follow bind to learn
  // which. If either fails, port_ stays 0.
  if (bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port_ = ntohs(address.sin_port);
}

RefusingPort::~RefusingPort() {
  if (socket_ >= 0) close(socket_);
}

}  // namespace media_test
