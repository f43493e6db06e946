// A live camera measured against the same clip measured as a file, and the ways a camera
// fails: each case runs a camera of its own on 127.0.0.1 (tests/media/camera_server.py).
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "media/measure_camera.h"
#include "tests/media/camera_server.h"
#include "tests/media/clips.h"

namespace {

using media_test::CameraServer;
using namespace std::chrono_literals;

// Short clips: a camera streams them in real time.
std::vector<std::string> ShortSource() {
  return {"-f", "lavfi", "-i", "testsrc2=size=320x240:rate=25:duration=2"};
}
std::vector<std::string> ShortSine() {
  return {"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=2"};
}

std::string CameraClip(const std::string& codec, bool audio) {
  using media_test::With;
  std::vector<std::string> arguments = ShortSource();
  if (audio) arguments = With(arguments, ShortSine());
  arguments = With(arguments, codec == "h265" ? media_test::kH265 : media_test::kH264);
  if (audio) arguments = With(arguments, {"-c:a", "aac", "-b:a", "64k"});
  arguments = With(arguments, {"{out}"});
  return media_test::Clip("camera_" + codec + (audio ? "_aac" : "") + ".mkv", arguments);
}

// Limits short enough for a test; the user's own are 10 s and more.
media::CameraOptions Options(const std::string& address) {
  media::CameraOptions options;
  options.address = address;
  options.duration = 30s;
  options.answerLimit = 3s;
  options.silenceLimit = 1s;
  return options;
}

#define SKIP_WITHOUT_CAMERA()                                                               \
  if (!media_test::HaveFfmpeg()) GTEST_SKIP() << "ffmpeg and ffprobe are not installed";   \
  if (!CameraServer::Available())                                                           \
  GTEST_SKIP() << "GStreamer's RTSP server (gir1.2-gst-rtsp-server-1.0) is not installed"

void ExpectWithinOnePercent(double camera, double file, const char* what) {
  EXPECT_NEAR(camera, file, file * 0.01) << what;
}

struct ClipCase {
  const char* codec;
  bool audio;
  bool udp;
  bool tls = false;  // RTSPS
};
std::string NameOf(const ClipCase& c) {
  return std::string(c.codec) + (c.audio ? "WithAudio" : "") + (c.udp ? "OverUdp" : "") +
         (c.tls ? "OverRtsps" : "");
}
void PrintTo(const ClipCase& c, std::ostream* out) { *out << NameOf(c); }

class CameraAsFileTest : public testing::TestWithParam<ClipCase> {};

// The whole clip, streamed: the camera's figures are the file's.
TEST_P(CameraAsFileTest, GivesTheFiguresOfTheClipAsAFile) {
  SKIP_WITHOUT_CAMERA();
  const ClipCase& c = GetParam();
  const std::string clip = CameraClip(c.codec, c.audio);
  ASSERT_FALSE(clip.empty());
  const auto fileResult = media::MeasureFile(clip);
  ASSERT_TRUE(std::holds_alternative<media::RecordingFigures>(fileResult));
  const auto& file = std::get<media::RecordingFigures>(fileResult);

  std::vector<std::string> serverOptions{"--clip", clip};
  if (c.tls) serverOptions.emplace_back("--tls");
  CameraServer server(serverOptions);
  ASSERT_TRUE(server.Started());
  const std::string address = server.Address({}, c.tls ? "rtsps" : "rtsp");
  media::CameraOptions options = Options(address);
  options.udp = c.udp;
  const media::CameraResult measured = media::MeasureCamera(options);
  const auto* error = std::get_if<media::MeasureError>(&measured.result);
  ASSERT_EQ(error, nullptr) << error->reason;
  const auto& camera = std::get<media::RecordingFigures>(measured.result);
  // The clip ends before the 30 s: the camera closes the stream, and the figures are the whole
  // clip's.
  ASSERT_TRUE(measured.endedEarly.has_value());
  EXPECT_EQ(measured.endedEarly->reason, "the camera ended the stream");

  EXPECT_EQ(camera.video.codec, file.video.codec);
  EXPECT_EQ(camera.video.width, 320);
  EXPECT_EQ(camera.video.height, 240);
  EXPECT_EQ(camera.video.frames, file.video.frames);
  EXPECT_EQ(camera.video.keyframes, file.video.keyframes);
  ExpectWithinOnePercent(static_cast<double>(camera.video.bytes),
                         static_cast<double>(file.video.bytes), "bytes");
  ExpectWithinOnePercent(camera.video.durationSeconds, file.video.durationSeconds, "duration");
  ExpectWithinOnePercent(camera.video.frameRate, file.video.frameRate, "frame rate");
  ExpectWithinOnePercent(camera.video.averageKbps, file.video.averageKbps, "average");
  ExpectWithinOnePercent(camera.video.peakKbps, file.video.peakKbps, "peak");
  ASSERT_EQ(camera.audio.has_value(), c.audio);
  if (c.audio) {
    EXPECT_EQ(camera.audio->codecName, "aac");
    ExpectWithinOnePercent(camera.audio->averageKbps, file.audio->averageKbps, "audio");
  }
  EXPECT_EQ(measured.shownAddress, address);
}

INSTANTIATE_TEST_SUITE_P(Clips, CameraAsFileTest,
                         testing::Values(ClipCase{"h264", false, false},
                                         ClipCase{"h264", true, false},
                                         ClipCase{"h265", false, false},
                                         ClipCase{"h265", true, false},
                                         ClipCase{"h264", true, true},
                                         ClipCase{"h264", true, false, true}),
                         [](const auto& info) { return NameOf(info.param); });

// Packets as the RTSP demultiplexer gives them: a start code and NAL header, or the rest of a
// fragmented NAL unit; the times a stream's first RTCP sender report may shift halfway.
struct RtpPacket {
  std::vector<uint8_t> data;
  int64_t time;
  bool afterLoss = false;
};

std::vector<uint8_t> Nal(std::initializer_list<uint8_t> headerAndSlice) {
  std::vector<uint8_t> data(4 + headerAndSlice.size());
  data[3] = 1;
  std::copy(headerAndSlice.begin(), headerAndSlice.end(), data.begin() + 4);
  return data;
}

struct SteadyCase {
  const char* name;
  media::CameraFrameTimes::Codec codec;
  std::vector<RtpPacket> packets;
  std::vector<int64_t> counted;
};
// Named in the test list by its case, not by its bytes.
void PrintTo(const SteadyCase& c, std::ostream* out) { *out << c.name; }

class CameraFrameTimesTest : public testing::TestWithParam<SteadyCase> {};

TEST_P(CameraFrameTimesTest, KeepEachFrameAtOneTimeAndCarryAShiftOn) {
  media::CameraFrameTimes times(GetParam().codec);
  std::vector<int64_t> counted;
  for (const RtpPacket& packet : GetParam().packets)
    counted.push_back(*times.Steady(packet.time, packet.data, packet.afterLoss));
  EXPECT_EQ(counted, GetParam().counted);
}

const std::vector<uint8_t> kSei = Nal({0x06, 0x05});
const std::vector<uint8_t> kIdr = Nal({0x65, 0x88});
const std::vector<uint8_t> kSlice = Nal({0x41, 0x9a});
const std::vector<uint8_t> kLaterSlice = Nal({0x41, 0x20});
const std::vector<uint8_t> kRest{0x08, 0x00, 0x01};
using Codec = media::CameraFrameTimes::Codec;

INSTANTIATE_TEST_SUITE_P(
    Packets, CameraFrameTimesTest,
    testing::Values(
        SteadyCase{"Steady", Codec::H264,
                   {{kSei, 0}, {kIdr, 0}, {kRest, 0}, {kSlice, 3600}, {kRest, 3600}},
                   {0, 0, 0, 3600, 3600}},
        // The shift within a fragmented slice: the rest stays in its frame, and later frames
        // move by as much.
        SteadyCase{"ShiftInAFragment", Codec::H264,
                   {{kIdr, 0}, {kSlice, 3600}, {kRest, 2000}, {kSlice, 5600}, {kRest, 5600}},
                   {0, 3600, 3600, 7200, 7200}},
        SteadyCase{"ShiftAfterAnSei", Codec::H264,
                   {{kSei, 0}, {kIdr, -1}, {kSei, 3599}, {kSlice, 3599}},
                   {0, 0, 3600, 3600}},
        // Filler closes a frame: the SEI after it begins the next.
        SteadyCase{"FillerAfterASlice", Codec::H264,
                   {{kSlice, 0}, {Nal({0x0c, 0xff}), 0}, {kSei, 3600}, {kSlice, 3600}},
                   {0, 0, 3600, 3600}},
        SteadyCase{"ShiftAtALaterSlice", Codec::H264,
                   {{kSlice, 0}, {kLaterSlice, 100}, {kSlice, 3700}},
                   {0, 0, 3600}},
        // The start of a frame lost: its rest begins a frame of its own, at its own time.
        SteadyCase{"AfterALoss", Codec::H264,
                   {{kSlice, 0}, {kRest, 0}, {kRest, 3600, true}, {kSlice, 7200}},
                   {0, 0, 3600, 7200}},
        SteadyCase{"H265", Codec::H265,
                   {{Nal({0x4e, 0x01, 0x05}), 0}, {Nal({0x26, 0x01, 0xaf}), 10},
                    {kRest, 20}, {Nal({0x02, 0x01, 0xd0}), 3620}},
                   {0, 0, 0, 3600}},
        SteadyCase{"OtherCodecAsGiven", Codec::Other,
                   {{kSlice, 0}, {kRest, 100}}, {0, 100}}),
    [](const auto& info) { return std::string(info.param.name); });

// The password holds every character an address treats specially.
constexpr const char* kUser = "viewer";
constexpr const char* kPassword = "p@ss:w/rd%?#";

struct CredentialCase {
  const char* name;
  std::string userInfo;  // in the address
  std::string user;      // in the fields
  std::string password;
  std::string failure;   // empty: measured
};
// Named in the test list by its case, not by its bytes.
void PrintTo(const CredentialCase& c, std::ostream* out) { *out << c.name; }

class CameraCredentialsTest : public testing::TestWithParam<CredentialCase> {};

TEST_P(CameraCredentialsTest, AreTakenFromTheFieldsOrTheAddressAndNeverShown) {
  SKIP_WITHOUT_CAMERA();
  const CredentialCase& c = GetParam();
  const std::string clip = CameraClip("h264", false);
  CameraServer server({"--clip", clip, "--user", kUser, "--password", kPassword});
  ASSERT_TRUE(server.Started());
  media::CameraOptions options = Options(server.Address(c.userInfo));
  options.user = c.user;
  options.password = c.password;
  options.duration = 500ms;
  const auto started = std::chrono::steady_clock::now();
  const media::CameraResult measured = media::MeasureCamera(options);
  EXPECT_LT(std::chrono::steady_clock::now() - started, options.answerLimit + 2s);
  EXPECT_EQ(measured.shownAddress, server.Address());
  if (c.failure.empty()) {
    const auto* error = std::get_if<media::MeasureError>(&measured.result);
    ASSERT_EQ(error, nullptr) << error->reason;
    EXPECT_FALSE(measured.endedEarly.has_value());
    EXPECT_GE(measured.seconds, 0.5);
  } else {
    const auto* error = std::get_if<media::MeasureError>(&measured.result);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->reason, c.failure);
    EXPECT_EQ(error->reason.find(kPassword), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CameraCredentialsTest,
    testing::Values(
        CredentialCase{"InTheFields", "", kUser, kPassword, ""},
        CredentialCase{"InTheAddress", "viewer:p%40ss%3Aw%2Frd%25%3F%23", "", "", ""},
        CredentialCase{"FieldsOverTheAddress", "someone:else", kUser, kPassword, ""},
        CredentialCase{"Wrong", "", kUser, "wrong", "the camera refused the user and password "
                                                     "(401 Unauthorized)"},
        CredentialCase{"None", "", "", "", "the camera asks for a user and password (401 "
                                           "Unauthorized)"}),
    [](const auto& info) { return std::string(info.param.name); });

// A socket that counts the connections made to it, for a redirect to point at.
class Bait {
 public:
  Bait() {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        listen(fd_, 4) == 0 &&
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
      port_ = ntohs(address.sin_port);
  }
  ~Bait() { close(fd_); }
  int Port() const { return port_; }
  bool Connected() const {
    pollfd wanted{fd_, POLLIN, 0};
    return poll(&wanted, 1, 0) > 0;
  }

 private:
  int fd_ = -1;
  int port_ = 0;
};

struct FailureCase {
  const char* name;
  std::vector<std::string> serverOptions;  // "{clip}" stands for the clip
  media::MeasureFailure failure;
  std::string reason;
  bool figuresSoFar = false;  // the figures of what came before it stopped are given
};
// Named in the test list by its case, not by its bytes.
void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class CameraFailureTest : public testing::TestWithParam<FailureCase> {};

// Each within the camera's limits (shortened here), with its reason.
TEST_P(CameraFailureTest, GivesItsReasonInTime) {
  SKIP_WITHOUT_CAMERA();
  const FailureCase& c = GetParam();
  std::vector<std::string> serverOptions = c.serverOptions;
  for (std::string& option : serverOptions) {
    if (option == "{clip}") option = CameraClip("h264", true);
  }
  CameraServer server(serverOptions);
  ASSERT_TRUE(server.Started());
  const media::CameraOptions options = Options(server.Address());
  const auto started = std::chrono::steady_clock::now();
  const media::CameraResult measured = media::MeasureCamera(options);
  EXPECT_LT(std::chrono::steady_clock::now() - started, options.answerLimit + 2s);
  const media::MeasureError* error = std::get_if<media::MeasureError>(&measured.result);
  if (c.figuresSoFar) {
    ASSERT_EQ(error, nullptr) << error->reason;
    EXPECT_GT(std::get<media::RecordingFigures>(measured.result).video.frames, 2u);
    ASSERT_TRUE(measured.endedEarly.has_value());
    error = &*measured.endedEarly;
  }
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->failure, c.failure);
  EXPECT_EQ(error->reason.substr(0, c.reason.size()), c.reason) << error->reason;
}

// The relay passes the session's setup and some 40 KB of the stream before it misbehaves.
INSTANTIATE_TEST_SUITE_P(
    Cases, CameraFailureTest,
    testing::Values(
        FailureCase{"Silent", {"--silent"}, media::MeasureFailure::CannotOpen,
                    "the camera did not answer within 3 s"},
        FailureCase{"Garbage", {"--garbage"}, media::MeasureFailure::Damaged,
                    "the camera's answer is not an RTSP stream that can be read"},
        FailureCase{"StallsWhileStreaming",
                    {"--clip", "{clip}", "--after", "40000", "--then", "stall"},
                    media::MeasureFailure::TimeLimit,
                    "the camera stopped sending frames: none came for 1 s", true},
        FailureCase{"ClosesWhileStreaming",
                    {"--clip", "{clip}", "--after", "40000", "--then", "close"},
                    media::MeasureFailure::Damaged, "the camera", true},
        FailureCase{"SendsGarbageWhileStreaming",
                    {"--clip", "{clip}", "--after", "40000", "--then", "garbage"},
                    media::MeasureFailure::TimeLimit,
                    "the camera stopped sending frames: none came for 1 s", true},
        FailureCase{"NoStreamThere", {"--clip", "{clip}", "--path", "/other"},
                    media::MeasureFailure::CannotOpen,
                    "the camera has no stream at this address (404 Not Found)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CameraTest, ARedirectIsNotFollowed) {
  SKIP_WITHOUT_CAMERA();
  const Bait bait;
  for (const std::string scheme : {"rtsp", "http"}) {
    CameraServer server(
        {"--redirect", scheme + "://127.0.0.1:" + std::to_string(bait.Port()) + "/elsewhere"});
    ASSERT_TRUE(server.Started());
    const media::CameraResult measured = media::MeasureCamera(Options(server.Address()));
    const auto* error = std::get_if<media::MeasureError>(&measured.result);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->reason,
              "the camera sent the measurement to another address (a redirect), which is not "
              "opened")
        << scheme;
    EXPECT_FALSE(bait.Connected()) << scheme;
  }
}

// A count the test camera writes to a file of the test's (packets, bytes); -1 when none.
long ReportedCount(const std::string& path) {
  std::ifstream in(path);
  long count = -1;
  in >> count;
  return count;
}

// Over UDP the camera's host alone is talked to: a "source=" naming another loopback address is
// refused before anything goes to it, and packets from another address are not counted.
TEST(CameraTest, OverUdpOnlyTheCamerasHostIsContacted) {
  SKIP_WITHOUT_CAMERA();
  const std::string clip = CameraClip("h264", false);
  const std::string report = testing::TempDir() + "camera_udp_report";
  {
    CameraServer server({"--clip", clip, "--source", "127.0.0.2", "--report", report});
    ASSERT_TRUE(server.Started());
    media::CameraOptions options = Options(server.Address());
    options.udp = true;
    const media::CameraResult measured = media::MeasureCamera(options);
    const auto* error = std::get_if<media::MeasureError>(&measured.result);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->reason,
              "the camera named another host (127.0.0.2) to send its video from, and only the "
              "camera's own host is contacted");
  }
  // The server is gone, its last count written.
  EXPECT_EQ(ReportedCount(report), 0) << "packets sent to 127.0.0.2";
  const auto file = std::get<media::RecordingFigures>(media::MeasureFile(clip));
  CameraServer server({"--clip", clip, "--inject-from", "127.0.0.2", "--report", report});
  ASSERT_TRUE(server.Started());
  media::CameraOptions options = Options(server.Address());
  options.udp = true;
  const media::CameraResult measured = media::MeasureCamera(options);
  const auto* error = std::get_if<media::MeasureError>(&measured.result);
  ASSERT_EQ(error, nullptr) << error->reason;
  EXPECT_GT(ReportedCount(report), 100) << "packets injected from 127.0.0.2";
  // Nothing injected is counted: never more than the file holds. UDP on a loaded machine may
  // lose a packet of the camera's own, so less is allowed, within reason.
  const auto& camera = std::get<media::RecordingFigures>(measured.result);
  EXPECT_LE(camera.video.frames, file.video.frames);
  EXPECT_GE(camera.video.frames + 2, file.video.frames);
  EXPECT_LE(static_cast<double>(camera.video.bytes), static_cast<double>(file.video.bytes) * 1.01);
  EXPECT_GE(static_cast<double>(camera.video.bytes), static_cast<double>(file.video.bytes) * 0.9);
  EXPECT_NEAR(camera.video.durationSeconds, file.video.durationSeconds,
              file.video.durationSeconds * 0.05);
}

// A redirect to another path of the same camera (host and port) is followed, once.
TEST(CameraTest, ARedirectToAnotherPathOfTheCameraIsFollowed) {
  SKIP_WITHOUT_CAMERA();
  CameraServer server({"--clip", CameraClip("h264", false), "--path", "/other", "--move-to",
                       "/other"});
  ASSERT_TRUE(server.Started());
  const media::CameraResult measured = media::MeasureCamera(Options(server.Address()));
  const auto* error = std::get_if<media::MeasureError>(&measured.result);
  ASSERT_EQ(error, nullptr) << error->reason;
  EXPECT_GT(std::get<media::RecordingFigures>(measured.result).video.frames, 40u);
  EXPECT_EQ(measured.shownAddress, server.Address());
}

// An answer past its limit is refused as it passes it: the camera gets to send little of it.
TEST(CameraTest, AnAnswerPastItsLimitIsRefusedUnread) {
  SKIP_WITHOUT_CAMERA();
  const std::string report = testing::TempDir() + "camera_huge_report";
  struct Case {
    const char* option;
    std::string reason;
  };
  for (const Case& c :
       {Case{"--huge-header", "the camera's answer has a header longer than 1 MB, which is not "
                              "read"},
        Case{"--huge-body", "the camera's answer announces 400000000 bytes, more than the 1 MB "
                            "read from a camera"}}) {
    {
      CameraServer server({c.option, "--report", report});
      ASSERT_TRUE(server.Started());
      // A megabyte of header takes a while through the sanitizer on a loaded machine: the
      // answer's limit is what is tested, not its time.
      media::CameraOptions options = Options(server.Address());
      options.answerLimit = 30s;
      const media::CameraResult measured = media::MeasureCamera(options);
      const auto* error = std::get_if<media::MeasureError>(&measured.result);
      ASSERT_NE(error, nullptr) << c.option;
      EXPECT_EQ(error->reason, c.reason);
    }
    // The server is gone, what it sent counted.
    const long sent = ReportedCount(report);
    EXPECT_GE(sent, 0) << c.option;
    EXPECT_LT(sent, 32l * 1024 * 1024) << c.option;
  }
}

TEST(CameraTest, NothingListeningIsRefusedAtOnce) {
  const media_test::RefusingPort refusing;
  ASSERT_GT(refusing.Port(), 0);
  media::CameraOptions options =
      Options("rtsp://127.0.0.1:" + std::to_string(refusing.Port()) + "/clip");
  const auto measured = media::MeasureCamera(options);
  const auto* error = std::get_if<media::MeasureError>(&measured.result);
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->reason,
            "the camera refused the connection: nothing listens at that address and port");
}

TEST(CameraTest, AnAddressOfAnotherKindIsNotOpened) {
  for (const char* address : {"file:///etc/passwd", "http://127.0.0.1/", "/tmp/clip.mp4",
                              "rtsp://", "rtsp://host:99999/", "rtsp://ho st/"}) {
    const auto measured = media::MeasureCamera(Options(address));
    const auto* error = std::get_if<media::MeasureError>(&measured.result);
    ASSERT_NE(error, nullptr) << address;
    EXPECT_EQ(error->failure, media::MeasureFailure::CannotOpen) << address;
    EXPECT_EQ(error->reason.rfind("not a camera address: ", 0), 0u) << error->reason;
    EXPECT_TRUE(measured.shownAddress.empty());
  }
}

// Cancel stops the measurement at once and gives the figures of what came before.
TEST(CameraTest, CancelGivesTheFiguresSoFar) {
  SKIP_WITHOUT_CAMERA();
  CameraServer server({"--clip", CameraClip("h264", false)});
  ASSERT_TRUE(server.Started());
  media::CameraOptions options = Options(server.Address());
  std::vector<double> reports;
  options.progress = [&reports, &options](double done) {
    reports.push_back(done);
    return done * std::chrono::duration<double>(options.duration).count() < 1.0;
  };
  const auto measured = media::MeasureCamera(options);
  const auto* error = std::get_if<media::MeasureError>(&measured.result);
  ASSERT_EQ(error, nullptr) << error->reason;
  ASSERT_TRUE(measured.endedEarly.has_value());
  EXPECT_EQ(measured.endedEarly->failure, media::MeasureFailure::Cancelled);
  EXPECT_NEAR(measured.seconds, 1.0, 0.3);
  EXPECT_GT(std::get<media::RecordingFigures>(measured.result).video.frames, 15u);
  ASSERT_FALSE(reports.empty());
  EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
}

}  // namespace
