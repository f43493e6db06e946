// Our walk of transport streams against libavformat's demultiplexer: its packets against
// ffprobe's list of the demultiplexer's packets, and its figures against the packet loop's,
// for clean files (where the walk is taken) and damaged ones (where it gives up).
#include <gtest/gtest.h>

#include <functional>

#include "media/input_bytes.h"
#include "media/measure_passes.h"
#include "media/ts_walk.h"
#include "tests/media/clips.h"
#include "tests/media/walk_figures.h"

namespace {

using media::PacketPass;
using media::PassChoice;
using media::RecordingFigures;
using media::TsUnit;
using media::TsWalk;
using namespace media_test;

// The demultiplexer's own packets, before any frame parser and without filled-in times.
const std::vector<std::string> kDemuxerPackets = {"-fflags", "+noparse+nofillin"};

struct TsClip {
  const char* name;
  std::function<std::string()> make;
  bool audio;
  double seconds;
};

const TsClip kTsClips[] = {
    {"h264", [] { return H264Ts(); }, false, 5},
    {"h265", [] { return Clip("h265.ts", With(With(Source(), kH265), {"{out}"})); }, false, 5},
    {"audio", [] { return WithAudio("audio.ts"); }, true, 5},
    // Video PES units with their length given, which the demultiplexer cuts them to.
    {"video_pes_lengths",
     [] {
       return Clip("pes_lengths.ts",
                   With(With(Source(), kH264), {"-omit_video_pes_length", "0", "{out}"}));
     },
     false, 5},
    // Lossless noise: frames past the demultiplexer's 200 KiB, which it gives in parts.
    {"large_frames",
     [] {
       return Clip("large_frames.ts",
                   {"-f", "lavfi", "-i",
                    "color=gray:size=640x360:rate=10:duration=0.5,noise=alls=80:allf=t+u", "-c:v",
                    "libx264", "-preset", "ultrafast", "-qp", "0", "{out}"});
     },
     false, 0.5},
    // Times that pass 2^33 ticks of 90 kHz (26.5 hours) a second or so into the clip: those
    // before the wrap are taken back below it.
    {"time_wrap", [] { return WithAudio("time_wrap.ts", {"-output_ts_offset", "95441"}); }, true,
     5},
    // The wrap a minute into the clip: the times after it are carried past it.
    {"late_time_wrap",
     [] {
       return Clip("late_time_wrap.ts",
                   {"-f", "lavfi", "-i", "testsrc2=size=64x48:rate=5:duration=65", "-c:v",
                    "libx264", "-preset", "ultrafast", "-output_ts_offset", "95380.3", "{out}"});
     },
     false, 65},
};

void PrintTo(const TsClip& clip, std::ostream* out) { *out << clip.name; }

class TsClips : public testing::TestWithParam<TsClip> {
 protected:
  void SetUp() override {
    if (!HaveFfmpeg()) GTEST_SKIP() << "ffmpeg and ffprobe are not installed";
    path_ = GetParam().make();
    ASSERT_FALSE(path_.empty()) << "ffmpeg could not make the clip";
  }
  std::string path_;
};

TEST_P(TsClips, TheWalkGivesTheDemultiplexersPackets) {
  const ProbedStream video = Probe(path_, "v:0", kDemuxerPackets);
  const ProbedStream audio = GetParam().audio ? Probe(path_, "a:0", kDemuxerPackets) : ProbedStream{};
  ASSERT_GT(video.packets.size(), 2u);
  std::vector<ProbedPacket> walked[2];
  TsWalk walk({.videoPid = video.id, .audioPid = audio.id}, [&](const TsUnit& unit) {
    walked[unit.video ? 0 : 1].push_back(
        {.time = unit.time, .presentation = unit.presentation, .size = unit.bytes});
    if (unit.video) {
      EXPECT_EQ(unit.head.size(), std::min<uint64_t>(unit.bytes, 8192));
    }
  });
  const std::vector<uint8_t> bytes = Bytes(path_);
  ASSERT_TRUE(walk.Walk(bytes)) << walk.Trouble();
  walk.Finish();
  for (const auto& [probed, units] : {std::pair(&video, &walked[0]), std::pair(&audio, &walked[1])}) {
    ASSERT_EQ(units->size(), probed->packets.size());
    for (size_t i = 0; i < units->size(); ++i) {
      SCOPED_TRACE("packet " + std::to_string(i));
      EXPECT_EQ((*units)[i].size, probed->packets[i].size);
      EXPECT_EQ((*units)[i].time, probed->packets[i].time);
      EXPECT_EQ((*units)[i].presentation, probed->packets[i].presentation);
    }
  }
}

TEST_P(TsClips, AreWalkedToThePacketLoopsFigures) {
  PassChoice walk;
  const RecordingFigures walked = Measured(media::MeasureFile(path_, {}, walk));
  EXPECT_EQ(walk.taken, PacketPass::TransportStreamWalk);
  PassChoice loop{.walkAllowed = false};
  const RecordingFigures looped = Measured(media::MeasureFile(path_, {}, loop));
  EXPECT_EQ(loop.taken, PacketPass::PacketLoop);
  ExpectSameFigures(walked, looped);
  EXPECT_NEAR(walked.video.durationSeconds, GetParam().seconds, 0.1);
}

INSTANTIATE_TEST_SUITE_P(Clips, TsClips, testing::ValuesIn(kTsClips),
                         [](const auto& info) { return std::string(info.param.name); });

// The first packet of the PID at or after the middle of the file.
size_t PacketInTheMiddle(const std::vector<uint8_t>& bytes, int pid) {
  for (size_t at = bytes.size() / 2 / 188 * 188; at + 188 <= bytes.size(); at += 188) {
    if (((bytes[at + 1] & 0x1F) << 8 | bytes[at + 2]) == pid) return at;
  }
  return 0;
}

// The first packet of the PID at or after the middle of the file that starts a PES unit, and
// where its payload begins.
std::pair<size_t, size_t> UnitStartInTheMiddle(const std::vector<uint8_t>& bytes, int pid) {
  for (size_t at = PacketInTheMiddle(bytes, pid); at + 188 <= bytes.size(); at += 188) {
    if (((bytes[at + 1] & 0x1F) << 8 | bytes[at + 2]) != pid || (bytes[at + 1] & 0x40) == 0)
      continue;
    const size_t payload = (bytes[at + 3] & 0x20) != 0 ? at + 5 + bytes[at + 4] : at + 4;
    return {at, payload};
  }
  return {0, 4};
}

struct Damage {
  const char* name;
  std::function<void(std::vector<uint8_t>&, int videoPid)> apply;
  PacketPass pass;      // the way it is read
  const char* trouble;  // why the walk gives up; empty where it does not
};

const Damage kDamages[] = {
    {"cut_mid_packet", [](auto& bytes, int) { bytes.resize(bytes.size() - 100); },
     PacketPass::TransportStreamWalk, ""},
    {"cut_mid_frame", [](auto& bytes, int) { bytes.resize(bytes.size() / 2 + 1000); },
     PacketPass::TransportStreamWalk, ""},
    {"continuity_counter_jump",
     [](auto& bytes, int pid) { bytes[PacketInTheMiddle(bytes, pid) + 3] ^= 0x04; },
     PacketPass::PacketLoop, "a continuity counter out of step"},
    {"transport_error",
     [](auto& bytes, int pid) { bytes[PacketInTheMiddle(bytes, pid) + 1] |= 0x80; },
     PacketPass::PacketLoop, "a transport error indicator"},
    {"garbage_block",
     [](auto& bytes, int) {
       std::fill_n(bytes.begin() + static_cast<long>(bytes.size() / 2 + 77), 1000, 0xA5);
     },
     PacketPass::PacketLoop, "lost sync"},
    {"scrambled",
     [](auto& bytes, int pid) { bytes[PacketInTheMiddle(bytes, pid) + 3] |= 0x80; },
     PacketPass::PacketLoop, "a scrambled packet"},
    {"reserved_adaptation_control",
     [](auto& bytes, int pid) { bytes[PacketInTheMiddle(bytes, pid) + 3] &= 0xCF; },
     PacketPass::PacketLoop, "a reserved adaptation field control"},
    {"adaptation_past_its_packet",
     [](auto& bytes, int pid) {
       const size_t at = PacketInTheMiddle(bytes, pid);
       bytes[at + 3] |= 0x30;
       bytes[at + 4] = 183;
     },
     PacketPass::PacketLoop, "an adaptation field past its packet"},
    {"pes_without_start_code",
     [](auto& bytes, int pid) { bytes[UnitStartInTheMiddle(bytes, pid).second + 2] = 0x02; },
     PacketPass::PacketLoop, "a PES unit without its start code"},
    // A unit's first packet left with 5 bytes of payload behind an adaptation field.
    {"pes_header_split",
     [](auto& bytes, int pid) {
       const size_t at = UnitStartInTheMiddle(bytes, pid).first;
       bytes[at + 3] |= 0x30;
       bytes[at + 4] = 178;
       bytes[at + 5] = 0;
     },
     PacketPass::PacketLoop, "a PES header split over packets"},
    {"pes_header_short_for_its_times",
     [](auto& bytes, int pid) { bytes[UnitStartInTheMiddle(bytes, pid).second + 8] = 2; },
     PacketPass::PacketLoop, "a PES header too short for its times"},
};

void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

class DamagedTs : public testing::TestWithParam<Damage> {};

TEST_P(DamagedTs, MeasuresAsThePacketLoopDoes) {
  if (!HaveFfmpeg()) GTEST_SKIP() << "ffmpeg and ffprobe are not installed";
  const std::string path = WithAudio("audio.ts");
  ASSERT_FALSE(path.empty());
  std::vector<uint8_t> bytes = Bytes(path);
  const int videoPid = Probe(path, "v:0").id;
  GetParam().apply(bytes, videoPid);
  EXPECT_EQ(TsTrouble(bytes, videoPid, Probe(path, "a:0").id), GetParam().trouble);
  ExpectWalkedAsThePacketLoop(bytes, GetParam().pass);
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedTs, testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

// The watch's clock in the test below: it moves only when the test moves it.
media::MeasureWatch::Clock::time_point gWatchNow;

// A walk that gives up has the packet loop start again from the beginning of the file.
TEST(MeasureWatch, TheProgressNeverGoesBack) {
  std::vector<double> reports;
  media::MeasureWatch watch(
      std::chrono::seconds(60),
      [&](double done) {
        reports.push_back(done);
        return true;
      },
      [] { return gWatchNow; });
  watch.Report(0.6);
  gWatchNow += std::chrono::milliseconds(60);  // past the pause between reports
  watch.Report(0.2);
  watch.Report(1);
  EXPECT_EQ(reports, (std::vector<double>{0.6, 0.6, 1}));
}

}  // namespace
