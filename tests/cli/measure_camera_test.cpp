// ostrel-storage measure of a camera: its address routed to the live measurement, the figures as
// for a file, Ctrl+C, and the user and password never printed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "cli/measure_command.h"
#include "tests/cli/cli_fixture.h"
#include "tests/media/camera_server.h"
#include "tests/media/clips.h"

extern char** environ;

namespace {

using nlohmann::json;
using namespace std::chrono_literals;

constexpr const char* kPassword = "s3:cr@t";
constexpr const char* kEncodedPassword = "s3%3Acr%40t";

class MeasureCamera : public testing::Test {
 protected:
  void SetUp() override {
    if (!media_test::HaveFfmpeg()) GTEST_SKIP() << "ffmpeg and ffprobe are not installed";
    if (!media_test::CameraServer::Available())
      GTEST_SKIP() << "GStreamer's RTSP server (gir1.2-gst-rtsp-server-1.0) is not installed";
    clip_ = media_test::Clip(
        "camera_cli_even.mkv",
        // A buffer of one frame keeps every frame near 16 kbit, keyframes too: a second of the
        // stream then weighs what the whole recording does, however many keyframes it holds.
        media_test::With(media_test::With(media_test::Source(), media_test::kH264),
                         {"-bufsize", "16k", "{out}"}));
    ASSERT_FALSE(clip_.empty());
    server_ = std::make_unique<media_test::CameraServer>(
        std::vector<std::string>{"--clip", clip_, "--user", "cam", "--password", kPassword});
    ASSERT_TRUE(server_->Started());
  }
  std::string clip_;
  std::unique_ptr<media_test::CameraServer> server_;
};

// A recording and a camera in one run; the camera read for a test's short time through the
// command's options (the command line takes 10 s at least).
TEST_F(MeasureCamera, AveragesACameraWithARecording) {
  MeasureCommandOptions options;
  options.files = {clip_, server_->Address(std::string("cam:") + kEncodedPassword)};
  options.cameraDuration = 1s;
  options.format = MeasureFormat::Json;
  std::ostringstream out;
  std::ostringstream err;
  Console console{out, err, false};
  ASSERT_EQ(RunMeasure(options, console), kExitSuccess) << err.str();
  EXPECT_EQ(err.str(), "");
  const json document = json::parse(out.str());
  const json& camera = document["recordings"][1];
  EXPECT_EQ(camera["file"], server_->Address());
  EXPECT_EQ(camera["video"]["codec"], "H.264");
  EXPECT_EQ(camera["video"]["width"], 320);
  EXPECT_NEAR(camera["camera"]["seconds"].get<double>(), 1.0, 0.1);
  EXPECT_TRUE(camera["camera"]["endedEarly"].is_null());
  EXPECT_TRUE(document["recordings"][0]["camera"].is_null());
  EXPECT_NEAR(camera["video"]["averageKbps"].get<double>(),
              document["recordings"][0]["video"]["averageKbps"].get<double>(), 40);
  EXPECT_EQ(out.str().find("s3"), std::string::npos);
}

// A camera that stands for no hours is named as not counted, without its password.
TEST_F(MeasureCamera, ACameraNotCountedIsNamedWithoutItsPassword) {
  MeasureCommandOptions options;
  options.files = {clip_, server_->Address(std::string("cam:") + kEncodedPassword)};
  options.hours = {24, 0};
  options.cameraDuration = 500ms;
  for (const MeasureFormat format : {MeasureFormat::Text, MeasureFormat::Json}) {
    options.format = format;
    std::ostringstream out;
    std::ostringstream err;
    Console console{out, err, false};
    ASSERT_EQ(RunMeasure(options, console), kExitSuccess) << err.str();
    EXPECT_NE(out.str().find(server_->Address()), std::string::npos) << out.str();
    EXPECT_EQ(out.str().find("s3"), std::string::npos) << out.str();
    EXPECT_EQ(out.str().find("cam:"), std::string::npos) << out.str();
  }
}

struct Spawned {
  pid_t pid = -1;
  std::string out;
  std::string err;
};

// Everything the terminal's side has to read now, appended to text; false once it is closed.
bool ReadTerminal(int terminal, std::string& text, std::chrono::milliseconds wait) {
  pollfd ready{terminal, POLLIN, 0};
  if (poll(&ready, 1, static_cast<int>(wait.count())) <= 0) return true;
  std::array<char, 4096> buffer{};
  const ssize_t got = read(terminal, buffer.data(), buffer.size());
  if (got <= 0) return false;  // EIO: the program closed its side
  text.append(buffer.data(), static_cast<size_t>(got));
  return true;
}

// The program with its standard output in a file and its standard error on a terminal of the
// test's own, so that it shows its progress; SIGINT is sent once the progress says a second of
// the stream was read (its handler is in place and there are figures to give).
Spawned RunAndInterruptWhenMeasuring(const std::vector<std::string>& arguments,
                                     const ScratchDirectory& folder) {
  const int terminal = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  EXPECT_GE(terminal, 0);
  EXPECT_EQ(grantpt(terminal), 0);
  EXPECT_EQ(unlockpt(terminal), 0);
  const std::string terminalName = ptsname(terminal);
  // Raw, so that the program's lines arrive as it wrote them (no "\r\n" for "\n").
  const int programSide = open(terminalName.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  termios raw{};
  tcgetattr(programSide, &raw);
  cfmakeraw(&raw);
  tcsetattr(programSide, TCSANOW, &raw);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string outPath = folder.File("out");
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, programSide, STDERR_FILENO);
  std::vector<std::string> copies{kStorageProgram};
  copies.insert(copies.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& argument : copies) argv.push_back(argument.data());
  argv.push_back(nullptr);
  Spawned run;
  posix_spawn(&run.pid, kStorageProgram.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(programSide);

  // A bound on a program that never says it measures, not a time the test waits out.
  const auto giveUp = std::chrono::steady_clock::now() + 60s;
  const std::regex measuring(": [1-9][0-9]* s of ");
  bool open = true;
  while (open && !std::regex_search(run.err, measuring) &&
         std::chrono::steady_clock::now() < giveUp)
    open = ReadTerminal(terminal, run.err, 100ms);
  EXPECT_TRUE(std::regex_search(run.err, measuring)) << run.err;
  kill(run.pid, SIGINT);
  while (open) open = ReadTerminal(terminal, run.err, 10s);
  close(terminal);
  int status = 0;
  waitpid(run.pid, &status, 0);
  run.pid = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::stringstream out;
  out << std::ifstream(outPath).rdbuf();
  run.out = out.str();
  return run;
}

// Ctrl+C stops the camera with its figures so far; the password is printed nowhere.
TEST_F(MeasureCamera, CtrlCGivesTheFiguresSoFar) {
  const ScratchDirectory folder;
  const Spawned run = RunAndInterruptWhenMeasuring(
      {"measure", server_->Address(std::string("cam:") + kEncodedPassword), "--duration", "10"},
      folder);
  EXPECT_EQ(run.pid, 1) << run.err;
  EXPECT_EQ(run.out.rfind(server_->Address() + "\n", 0), 0u) << run.out;
  EXPECT_NE(run.out.find("  Codec:               H.264\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("(stopped early)"), std::string::npos) << run.out;
  EXPECT_NE(run.err.find(server_->Address() + ": stopped after "), std::string::npos) << run.err;
  EXPECT_NE(run.err.find(": the measurement was cancelled; the figures are those so far\n"),
            std::string::npos)
      << run.err;
  for (const std::string& text : {run.out, run.err}) {
    EXPECT_EQ(text.find("s3"), std::string::npos) << text;
    EXPECT_EQ(text.find("cam:"), std::string::npos) << text;
  }
}

TEST_F(MeasureCamera, AWrongPasswordIsNamedWithoutIt) {
  ProgramRun run{kStorageProgram, {"measure", server_->Address(), "--user", "cam"},
                 {{"OSTREL_CAMERA_PASSWORD", "wrong-one"}}, {}, {}};
  const ProgramResult result = RunProgram(run);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, server_->Address() +
                            ": the camera refused the user and password (401 Unauthorized)\n");
  EXPECT_EQ(result.out, "");
}

TEST(MeasureCameraUsage, DurationOutsideItsRangeIsAUsageError) {
  for (const char* seconds : {"9", "86401", "1.5", "-10"}) {
    const ProgramResult result =
        Storage({"measure", "rtsp://127.0.0.1:9/x", "--duration", seconds});
    EXPECT_EQ(result.status, 2) << seconds;
    EXPECT_NE(result.err.find("not in range 10 to 86400"), std::string::npos) << result.err;
  }
}

}  // namespace
