// Recordings joined end to end (as `cat` joins a recorder's files): measured as the parts of
// continuous time they are, whichever way their times jump and whichever way the file is read,
// their figures are those of the parts added up, and they name the joins.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "calc/measure_texts.h"
#include "media/measure_passes.h"
#include "tests/media/clips.h"
#include "tests/media/walk_figures.h"

namespace {

using media::PacketPass;
using media::RecordingFigures;
using namespace media_test;

std::string AudioTs() { return WithAudio("audio.ts"); }
std::string LaterAudioTs() { return WithAudio("audio_later.ts", {"-output_ts_offset", "3600"}); }
std::string Mp2Ps() { return WithMp2("mp2.mpg"); }
std::string LaterMp2Ps() { return WithMp2("mp2_later.mpg", {"-output_ts_offset", "3600"}); }

struct JoinedCase {
  const char* name;
  std::function<std::vector<std::string>()> parts;
  PacketPass pass;  // the way the joined file is read
};

// The continuity counters of a transport stream start again at each join, which the walk leaves
// to the packet loop.
const JoinedCase kJoined[] = {
    {"ts_same_times", [] { return std::vector{AudioTs(), AudioTs()}; }, PacketPass::PacketLoop},
    {"ts_an_hour_later", [] { return std::vector{AudioTs(), LaterAudioTs()}; },
     PacketPass::PacketLoop},
    // Times that go back by an hour, which the demultiplexer takes for the 33-bit wrap.
    {"ts_later_first", [] { return std::vector{LaterAudioTs(), AudioTs()}; },
     PacketPass::PacketLoop},
    {"ts_three_parts", [] { return std::vector{AudioTs(), LaterAudioTs(), AudioTs()}; },
     PacketPass::PacketLoop},
    {"ps_same_times", [] { return std::vector{Mp2Ps(), Mp2Ps()}; }, PacketPass::ProgramStreamWalk},
    {"ps_an_hour_later", [] { return std::vector{Mp2Ps(), LaterMp2Ps()}; },
     PacketPass::ProgramStreamWalk},
    // Times that go back by more than a minute: the walk leaves them to the packet loop.
    {"ps_later_first", [] { return std::vector{LaterMp2Ps(), Mp2Ps()}; }, PacketPass::PacketLoop},
};

void PrintTo(const JoinedCase& joined, std::ostream* out) { *out << joined.name; }

class JoinedFiles : public testing::TestWithParam<JoinedCase> {};

TEST_P(JoinedFiles, MeasureAsTheirPartsAddedUp) {
  if (!HaveFfmpeg()) GTEST_SKIP() << "ffmpeg and ffprobe are not installed";
  const std::vector<std::string> parts = GetParam().parts();
  std::string name = std::string("joined_") + GetParam().name;
  name += parts.front().substr(parts.front().rfind('.'));
  const std::string joined = JoinedClip(name, parts);
  ASSERT_FALSE(joined.empty());
  const RecordingFigures whole = ExpectWalkedAsThePacketLoop(Bytes(joined), GetParam().pass);

  double seconds = 0;
  uint64_t bytes = 0;
  uint64_t frames = 0;
  uint64_t audioBytes = 0;
  double peakKbps = 0;
  std::vector<double> jumps;
  for (const std::string& part : parts) {
    const RecordingFigures figures = Measured(media::MeasureFile(part));
    if (seconds > 0) jumps.push_back(seconds);
    seconds += figures.video.durationSeconds;
    bytes += figures.video.bytes;
    frames += figures.video.frames;
    peakKbps = std::max(peakKbps, figures.video.peakKbps);
    ASSERT_TRUE(figures.audio);
    EXPECT_EQ(whole.audio->codec, figures.audio->codec);
    audioBytes += figures.audio->bytes;
  }
  const auto within = [](double value, double expected) {
    EXPECT_NEAR(value, expected, 0.005 * expected);
  };
  within(whole.video.durationSeconds, seconds);
  EXPECT_EQ(whole.video.bytes, bytes);
  EXPECT_EQ(whole.video.frames, frames);
  within(whole.video.frameRate, 25);
  within(whole.video.averageKbps, static_cast<double>(bytes) * 8 / seconds / 1000);
  within(whole.video.peakKbps, peakKbps);
  ASSERT_TRUE(whole.audio);
  EXPECT_EQ(whole.audio->bytes, audioBytes);
  within(whole.audio->averageKbps, static_cast<double>(audioBytes) * 8 / seconds / 1000);
  ASSERT_EQ(whole.video.jumpsAtSeconds.size(), jumps.size());
  for (size_t i = 0; i < jumps.size(); ++i) within(whole.video.jumpsAtSeconds[i], jumps[i]);
  EXPECT_TRUE(whole.coverage.Whole());
  const std::string named = parts.size() == 2 ? "2 parts joined: times jump at 5.0 s"
                                              : "3 parts joined: times jump at 5.0 s and 10.0 s";
  EXPECT_EQ(JoinsText(whole.video.jumpsAtSeconds), named);
}

INSTANTIATE_TEST_SUITE_P(Cases, JoinedFiles, testing::ValuesIn(kJoined),
                         [](const auto& info) { return std::string(info.param.name); });

// A single file names no joins, also where its times pass the 33-bit wrap.
TEST(JoinedFiles, ATrueWrapIsNoJoin) {
  if (!HaveFfmpeg()) GTEST_SKIP() << "ffmpeg and ffprobe are not installed";
  for (const std::string& path :
       {AudioTs(), WithAudio("time_wrap.ts", {"-output_ts_offset", "95441"})}) {
    const RecordingFigures figures = Measured(media::MeasureFile(path));
    EXPECT_TRUE(figures.video.jumpsAtSeconds.empty()) << path;
    EXPECT_NEAR(figures.video.durationSeconds, 5, 0.05) << path;
  }
}

}  // namespace
