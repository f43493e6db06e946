// How much of a file and of its time the figures cover: stretches without packets (a tail of
// zeros, a damaged middle) and pauses between frames, by each way of reading a file.
#include "media/coverage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <fstream>
#include <iterator>

#include "media/measure_passes.h"
#include "media/packet_figures.h"
#include "tests/media/clips.h"

namespace {

using namespace media;
using namespace media_test;

constexpr uint64_t kMiB = 1024 * 1024;

struct SpansCase {
  const char* name;
  std::vector<std::pair<int64_t, uint64_t>> packets;  // position, bytes
  uint64_t fileBytes;
  uint64_t covered;
};
// Named in the test list by its case, not by its bytes.
void PrintTo(const SpansCase& c, std::ostream* out) { *out << c.name; }

class Spans : public testing::TestWithParam<SpansCase> {};

TEST_P(Spans, LeaveOutOnlyLongStretchesWithoutPackets) {
  ByteSpans spans;
  for (const auto& [position, bytes] : GetParam().packets) spans.Add(position, bytes);
  EXPECT_EQ(spans.Covered(GetParam().fileBytes), GetParam().covered);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Spans,
    testing::Values(
        SpansCase{"Whole", {{100, 500}, {600, 400}}, 1000, 1000},
        // The container's header, index and the packets' own headers are not left out.
        SpansCase{"HeadersAndIndexBetween", {{4096, 100}, {300000, 100}}, 900000, 900000},
        SpansCase{"ZeroTail", {{0, kMiB}, {kMiB, kMiB}}, 200 * kMiB, 2 * kMiB},
        SpansCase{"GapInTheMiddle", {{0, kMiB}, {50 * kMiB, 50 * kMiB}}, 100 * kMiB, 51 * kMiB},
        // Both streams of an MP4 index: all the video, then all the audio from the start again.
        SpansCase{"StreamsOneAfterTheOther",
                  {{0, 10 * kMiB}, {20 * kMiB, 10 * kMiB}, {10 * kMiB, 10 * kMiB}},
                  30 * kMiB,
                  30 * kMiB},
        // A stretch must be 1 % of the file as well: 2 MiB of a 1 GiB file is an index.
        SpansCase{"ShortAgainstTheFile",
                  {{0, 500 * kMiB}, {502 * kMiB, 522 * kMiB}},
                  1024 * kMiB,
                  1024 * kMiB},
        SpansCase{"PositionsUnknown", {{-1, 100}, {-1, 100}}, 50 * kMiB, 50 * kMiB}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GapSeconds, ArePausesLongerThanTwoSecondsAndManyFrames) {
  std::vector<double> steady(100, 0.04);
  EXPECT_EQ(GapSeconds(steady), 0);
  std::vector<double> paused = steady;
  paused[50] = 10;
  EXPECT_DOUBLE_EQ(GapSeconds(paused), 10 - 0.04);
  // A camera that records one frame a second is not pausing.
  std::vector<double> slow(100, 1.0);
  slow[10] = 3;
  EXPECT_EQ(GapSeconds(slow), 0);
  slow[10] = 30;
  EXPECT_DOUBLE_EQ(GapSeconds(slow), 29);
  EXPECT_EQ(GapSeconds({}), 0);
}

TEST(GapSeconds, ComeFromTheFramesTimes) {
  PacketTally tally(1, 90000);
  for (int frame = 0; frame < 50; ++frame) tally.Add(frame * 3600, 1000, frame % 25 == 0);
  for (int frame = 0; frame < 50; ++frame)
    tally.Add(50 * 3600 + 900000 + frame * 3600, 1000, false);
  EXPECT_NEAR(tally.GapSeconds(), 10, 1e-9);  // 10 s more than one frame's time
}

#define SKIP_WITHOUT_FFMPEG() \
  if (!HaveFfmpeg()) GTEST_SKIP() << "ffmpeg and ffprobe are not installed"

std::vector<uint8_t> Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

RecordingFigures Measured(const MeasureResult& result) {
  if (const auto* error = std::get_if<MeasureError>(&result)) {
    ADD_FAILURE() << "not measured: " << error->reason;
    return {};
  }
  return std::get<RecordingFigures>(result);
}

struct ReaderCase {
  const char* clip;
  PacketPass pass;  // the way the clip itself is read
};
// Named in the test list by its case, not by its bytes.
void PrintTo(const ReaderCase& c, std::ostream* out) { *out << c.clip; }

class ZeroTail : public testing::TestWithParam<ReaderCase> {};

// A recorder that sets a file's size aside fills what it has not written yet with zeros.
TEST_P(ZeroTail, IsNamedAsTheFileLessItsPackets) {
  SKIP_WITHOUT_FFMPEG();
  const std::string path = std::string(GetParam().clip) == "audio.ts"
                               ? WithAudio("audio.ts")
                               : Clip(GetParam().clip, With(With(Source(), kH264), {"{out}"}));
  ASSERT_FALSE(path.empty());
  std::vector<uint8_t> bytes = Bytes(path);
  const uint64_t clipBytes = bytes.size();
  PassChoice clipPass;
  const RecordingFigures clip = Measured(MeasureBytes(bytes, {}, clipPass));
  EXPECT_EQ(clipPass.taken, GetParam().pass);
  EXPECT_TRUE(clip.coverage.Whole());
  EXPECT_EQ(clip.coverage.fileBytes, clipBytes);
  EXPECT_EQ(clip.coverage.coveredBytes, clipBytes);
  EXPECT_DOUBLE_EQ(clip.coverage.coveredSeconds, clip.video.durationSeconds);

  bytes.resize(clipBytes + 3 * kMiB, 0);
  const RecordingFigures tailed = Measured(MeasureBytes(bytes));
  EXPECT_EQ(tailed.video.frames, clip.video.frames);
  EXPECT_EQ(tailed.video.bytes, clip.video.bytes);
  EXPECT_FALSE(tailed.coverage.Whole());
  EXPECT_EQ(tailed.coverage.fileBytes, bytes.size());
  // The packets end before the container's last bytes (an index at the end, say).
  EXPECT_LE(tailed.coverage.coveredBytes, clipBytes);
  EXPECT_GE(tailed.coverage.coveredBytes, clipBytes - 16 * 1024);
  EXPECT_DOUBLE_EQ(tailed.coverage.coveredSeconds, tailed.video.durationSeconds);
}

INSTANTIATE_TEST_SUITE_P(Readers, ZeroTail,
                         testing::Values(ReaderCase{"h264.mp4", PacketPass::Index},
                                         ReaderCase{"h264.mkv", PacketPass::PacketLoop},
                                         ReaderCase{"h264.ts", PacketPass::TransportStreamWalk},
                                         ReaderCase{"audio.ts", PacketPass::TransportStreamWalk}),
                         [](const auto& info) {
                           std::string name = info.param.clip;
                           std::replace(name.begin(), name.end(), '.', '_');
                           return name;
                         });

// Zeros half-way through: Matroska's reader finds the next cluster behind them, the transport
// stream's stops there; either way the zeros are not covered, and the packets read are.
class ZeroGap : public testing::TestWithParam<const char*> {};

TEST_P(ZeroGap, IsNotCovered) {
  SKIP_WITHOUT_FFMPEG();
  const std::string path =
      Clip(std::string("h264.") + GetParam(), With(With(Source(), kH264), {"{out}"}));
  ASSERT_FALSE(path.empty());
  std::vector<uint8_t> bytes = Bytes(path);
  const auto half = static_cast<std::ptrdiff_t>(bytes.size() / 2 / 188 * 188);
  bytes.insert(bytes.begin() + half, 3 * kMiB, 0);
  const RecordingFigures figures = Measured(MeasureBytes(bytes));
  EXPECT_FALSE(figures.coverage.Whole());
  EXPECT_EQ(figures.coverage.fileBytes, bytes.size());
  EXPECT_LE(figures.coverage.coveredBytes, bytes.size() - 3 * kMiB);
  EXPECT_GE(figures.coverage.coveredBytes, figures.video.bytes);
}

INSTANTIATE_TEST_SUITE_P(Readers, ZeroGap, testing::Values("mkv", "ts"),
                         [](const auto& info) { return std::string(info.param); });

// Frames 10 s apart half-way, as a recorder writes a camera that stopped sending for a while.
class Pause : public testing::TestWithParam<const char*> {};

TEST_P(Pause, IsTimeTheFiguresDoNotCover) {
  SKIP_WITHOUT_FFMPEG();
  const std::string path =
      Clip(std::string("pause.") + GetParam(),
           {"-f", "lavfi", "-i", "testsrc2=size=320x240:rate=25:duration=4", "-vf",
            "setpts=PTS+gte(N\\,50)*10/TB", "-fps_mode", "passthrough", "-c:v", "libx264",
            "-preset", "ultrafast", "-x264-params", "keyint=25:scenecut=0", "{out}"});
  ASSERT_FALSE(path.empty());
  const RecordingFigures figures = Measured(MeasureFile(path));
  EXPECT_EQ(figures.video.frames, 100u);
  EXPECT_FALSE(figures.coverage.Whole());
  EXPECT_EQ(figures.coverage.coveredBytes, figures.coverage.fileBytes);
  EXPECT_DOUBLE_EQ(figures.coverage.seconds, figures.video.durationSeconds);
  EXPECT_NEAR(figures.coverage.coveredSeconds, figures.video.durationSeconds - 10, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Readers, Pause, testing::Values("mkv", "mp4"),
                         [](const auto& info) { return std::string(info.param); });

// Files whose every part holds frames or the container's own data: wholly covered.
struct WholeCase {
  const char* name;
  std::function<std::string()> make;
  std::optional<double> frameRate;
};

const WholeCase kWholeCases[] = {
    // A header set aside for the index written first (3 MB, nearly all of the file), as a long
    // recording's index of a low rate passes 1 % of its file.
    {"mp4_large_header",
     [] { return Clip("reserved_header.mp4", With(With(Source(), kH264),
                                                  {"-moov_size", "3000000", "{out}"})); },
     std::nullopt},
    // A raw stream is frames from end to end, where its parser's positions say otherwise.
    {"raw_mjpeg",
     [] {
       return Clip("large.mjpeg", {"-f", "lavfi", "-i", "testsrc2=size=640x480:rate=25:duration=2",
                                   "-c:v", "mjpeg", "-q:v", "3", "-f", "mjpeg", "{out}"});
     },
     25},
};

void PrintTo(const WholeCase& whole, std::ostream* out) { *out << whole.name; }

class WhollyCovered : public testing::TestWithParam<WholeCase> {};

TEST_P(WhollyCovered, NamesNothingLeftOut) {
  SKIP_WITHOUT_FFMPEG();
  const std::string path = GetParam().make();
  ASSERT_FALSE(path.empty());
  const uint64_t fileBytes = Bytes(path).size();
  ASSERT_GT(fileBytes, 1024 * 1024u) << "too small for a stretch to count";
  MeasureOptions options;
  options.frameRate = GetParam().frameRate;
  const RecordingFigures figures = Measured(MeasureFile(path, options));
  EXPECT_TRUE(figures.coverage.Whole());
  EXPECT_EQ(figures.coverage.coveredBytes, fileBytes);
  EXPECT_FALSE(figures.coverage.Cut());
}

INSTANTIATE_TEST_SUITE_P(Cases, WhollyCovered, testing::ValuesIn(kWholeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// With its index first, a file cut short is measured as far as its media goes, and says how far
// that is of what its index describes.
TEST(CutShort, IsMeasuredAsFarAsItGoesAndSaysSo) {
  SKIP_WITHOUT_FFMPEG();
  const std::string path = FaststartMp4();
  ASSERT_FALSE(path.empty());
  const std::vector<uint8_t> whole = Bytes(path);
  const RecordingFigures full = Measured(MeasureBytes(whole));
  const std::vector<uint8_t> head(whole.begin(), whole.begin() + whole.size() * 6 / 10);
  const RecordingFigures cut = Measured(MeasureBytes(head));
  EXPECT_TRUE(cut.coverage.Cut());
  EXPECT_FALSE(cut.coverage.Whole());
  EXPECT_EQ(cut.coverage.fileBytes, head.size());
  EXPECT_EQ(cut.coverage.coveredBytes, head.size());
  EXPECT_LE(cut.coverage.describedBytes, whole.size());
  EXPECT_GE(cut.coverage.describedBytes, whole.size() - 16 * 1024);
  EXPECT_NEAR(cut.coverage.describedSeconds, full.video.durationSeconds, 0.05);
  EXPECT_LT(cut.video.frames, full.video.frames);
  EXPECT_LT(cut.video.bytes, head.size());
  // The frames it holds at the rate of the whole: the time they last, not the index's.
  EXPECT_NEAR(cut.video.durationSeconds,
              static_cast<double>(cut.video.frames) / full.video.frameRate, 0.05);
  EXPECT_NEAR(cut.video.averageKbps, full.video.averageKbps, 0.15 * full.video.averageKbps);
  EXPECT_FALSE(full.coverage.Cut());
}

}  // namespace
