// Whole programs started as a user starts them, each beside a bare program doing the least of
// the same work: `ostrel-storage summary` of a small plan beside `xmllint --noout` of it, and the
// window opening a plan of 25 configurations beside a bare Qt window with a 25-row tree. The
// windows are timed from the start of the process to the X server's MapNotify of their
// top-level window (the window becomes viewable), on an Xvfb server of the benchmark's own,
// without a window manager; events, not polling.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/sample_set.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

const std::string kSmallPlan = OSTREL_SMALL_PLAN;

const std::string& PlanOf25() {
  static ScratchFolder folder("ostrel_start_bench");
  static const std::string path = [] {
    const auto file = folder.File("plan_25.xml");
    WriteSampleFile(file, 25);
    return file.string();
  }();
  return path;
}

// The environment with some variables set, for a child process.
class Environment {
 public:
  explicit Environment(const std::vector<std::pair<std::string, std::string>>& changes) {
    for (char** entry = environ; *entry != nullptr; ++entry) {
      const std::string text = *entry;
      bool changed = false;
      for (const auto& [name, value] : changes) changed = changed || text.rfind(name + "=", 0) == 0;
      if (!changed) texts_.push_back(text);
    }
    for (const auto& [name, value] : changes) texts_.push_back(name + "=" + value);
    for (std::string& text : texts_) pointers_.push_back(text.data());
    pointers_.push_back(nullptr);
  }
  char** Pointers() { return pointers_.data(); }

 private:
  std::vector<std::string> texts_;
  std::vector<char*> pointers_;
};

// Starts a program with its output sent to /dev/null; the process id, or none.
std::optional<pid_t> Start(std::vector<std::string> arguments, Environment& environment) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int failed =
      posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environment.Pointers());
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) return std::nullopt;
  return pid;
}

bool Succeeded(pid_t pid) {
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void TimeProgram(benchmark::State& state, const std::vector<std::string>& arguments) {
  Environment environment({});
  for (auto _ : state) {
    const auto start = Clock::now();
    const auto pid = Start(arguments, environment);
    if (!pid || !Succeeded(*pid)) {
      state.SkipWithError(("failed: " + arguments[0]).c_str());
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
}

void BM_Start_Summary(benchmark::State& state) {
  TimeProgram(state, {OSTREL_STORAGE_PROGRAM, "summary", kSmallPlan});
}

void BM_Start_Summary_BareXmllint(benchmark::State& state) {
  TimeProgram(state, {"xmllint", "--noout", kSmallPlan});
}

// An Xvfb server for this process, and a connection that sees every top-level window mapped.
class XServer {
 public:
  static XServer* Get() {
    static const std::unique_ptr<XServer> server = Launch();
    return server.get();
  }
  ~XServer() {
    if (connection_ != nullptr) xcb_disconnect(connection_);
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  const std::string& Display() const { return display_; }

  void DropEvents() {
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) std::free(event);
  }

  // Waits for a top-level window to be mapped while the process runs; false when it ends first
  // or nothing is mapped within 10 s.
  bool WaitForMap(pid_t pid) {
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < deadline) {
      while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        const bool mapped = (event->response_type & 0x7F) == XCB_MAP_NOTIFY;
        std::free(event);
        if (mapped) return true;
      }
      if (waitpid(pid, nullptr, WNOHANG) == pid) return false;
      pollfd ready{xcb_get_file_descriptor(connection_), POLLIN, 0};
      poll(&ready, 1, 100);  // an event ends the wait at once; the timeout only checks the process
    }
    return false;
  }

 private:
  XServer(pid_t pid, std::string display, xcb_connection_t* connection)
      : pid_(pid), display_(std::move(display)), connection_(connection) {}

  static std::unique_ptr<XServer> Launch() {
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) return nullptr;
    Environment environment({});
    const auto pid = Start({"Xvfb", "-displayfd", std::to_string(pipe_fds[1]), "-nolisten", "tcp",
                            "-screen", "0", "1920x1080x24"},
                           environment);
    close(pipe_fds[1]);
    if (!pid) return nullptr;
    std::string number;
    char c = 0;
    while (read(pipe_fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(pipe_fds[0]);
    const std::string display = ":" + number;
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    if (number.empty() || xcb_connection_has_error(connection) != 0) {
      kill(*pid, SIGTERM);
      waitpid(*pid, nullptr, 0);
      return nullptr;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
    return std::unique_ptr<XServer>(new XServer(*pid, display, connection));
  }

  pid_t pid_;
  std::string display_;
  xcb_connection_t* connection_;
};

void TimeWindow(benchmark::State& state, const std::vector<std::string>& arguments) {
  XServer* server = XServer::Get();
  if (server == nullptr) {
    state.SkipWithError("no Xvfb");
    return;
  }
  static ScratchFolder settings("ostrel_start_bench_settings");
  Environment environment({{"DISPLAY", server->Display()},
                           {"QT_QPA_PLATFORM", "xcb"},
                           {"XDG_CONFIG_HOME", settings.Path().string()}});
  for (auto _ : state) {
    server->DropEvents();
    const auto start = Clock::now();
    const auto pid = Start(arguments, environment);
    const bool mapped = pid && server->WaitForMap(*pid);
    const auto end = Clock::now();
    if (pid) {
      kill(*pid, SIGTERM);
      waitpid(*pid, nullptr, 0);
    }
    if (!mapped) {
      state.SkipWithError(("no window mapped: " + arguments[0]).c_str());
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
}

void BM_Start_Window(benchmark::State& state) {
  TimeWindow(state, {OSTREL_WINDOW_PROGRAM, PlanOf25()});
}

void BM_Start_Window_BareTree(benchmark::State& state) {
  TimeWindow(state, {OSTREL_BARE_TREE_WINDOW});
}

}  // namespace

BENCHMARK(BM_Start_Summary)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_Start_Summary_BareXmllint)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);
BENCHMARK(BM_Start_Window)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_Start_Window_BareTree)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

BENCHMARK_MAIN();
