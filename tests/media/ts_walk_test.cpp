// Our walk of transport streams against libavformat's demultiplexer: its packets against
// ffprobe's list of the demultiplexer's packets, and its figures against the packet loop's,
// for clean files (where the walk is taken) and damaged ones (where it gives up).
#include "media/ts_walk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "media/input_bytes.h"
#include "media/measure_passes.h"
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

// A unit's first packet left with this many bytes of payload behind an adaptation field: the
// first bytes of its PES header. The file ends with it, so that a read past the payload is one
// past the bytes.
void HeaderBytesLeft(std::vector<uint8_t>& bytes, int pid, size_t left) {
  const auto [at, payload] = UnitStartInTheMiddle(bytes, pid);
  const std::vector<uint8_t> header(bytes.begin() + static_cast<long>(payload),
                                    bytes.begin() + static_cast<long>(payload + left));
  bytes[at + 3] |= 0x30;
  bytes[at + 4] = static_cast<uint8_t>(188 - 5 - left);
  bytes[at + 5] = 0;
  std::copy(header.begin(), header.end(), bytes.begin() + static_cast<long>(at + 188 - left));
  bytes.resize(at + 188);
}

uint32_t Crc32(const std::vector<uint8_t>& bytes) {
  uint32_t crc = 0xFFFFFFFF;
  for (const uint8_t byte : bytes) {
    crc ^= uint32_t{byte} << 24;
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc & 0x80000000) != 0 ? crc << 1 ^ 0x04C11DB7 : crc << 1;
  }
  return crc;
}

// Every PMT section changed (from its table id to before its CRC), its length and CRC made
// anew. The muxer's tables have no adaptation field and fit in one packet.
void ChangePmts(std::vector<uint8_t>& bytes,
                const std::function<void(std::vector<uint8_t>&)>& change) {
  int pmtPid = -1;
  for (size_t at = 0; at + 188 <= bytes.size(); at += 188) {
    const int pid = (bytes[at + 1] & 0x1F) << 8 | bytes[at + 2];
    if ((bytes[at + 1] & 0x40) == 0 || (pid != 0 && pid != pmtPid)) continue;
    const size_t section = at + 5 + bytes[at + 4];
    if (pid == 0) {
      pmtPid = (bytes[section + 10] & 0x1F) << 8 | bytes[section + 11];
      continue;
    }
    const size_t length = size_t{bytes[section + 1] & 0x0Fu} << 8 | bytes[section + 2];
    std::vector<uint8_t> table(bytes.begin() + static_cast<long>(section),
                               bytes.begin() + static_cast<long>(section + 3 + length - 4));
    change(table);
    const size_t newLength = table.size() - 3 + 4;
    table[1] = static_cast<uint8_t>((table[1] & 0xF0) | newLength >> 8);
    table[2] = static_cast<uint8_t>(newLength);
    const uint32_t crc = Crc32(table);
    for (const int shift : {24, 16, 8, 0}) table.push_back(static_cast<uint8_t>(crc >> shift));
    ASSERT_LE(section + table.size(), at + 188);
    std::copy(table.begin(), table.end(), bytes.begin() + static_cast<long>(section));
  }
}

size_t ProgramInfoBytes(const std::vector<uint8_t>& section) {
  return size_t{section[10] & 0x0Fu} << 8 | section[11];
}

// The streams of one type given another in the PMT.
std::function<void(std::vector<uint8_t>&)> Retyped(uint8_t from, uint8_t to) {
  return [=](std::vector<uint8_t>& section) {
    for (size_t at = 12 + ProgramInfoBytes(section); at + 5 <= section.size();
         at += 5 + (size_t{section[at + 3] & 0x0Fu} << 8 | section[at + 4]))
      if (section[at] == from) section[at] = to;
  };
}

// The program registered as a Blu-ray one, its AAC stream given the type of TrueHD with an
// AC-3 core: the demultiplexer makes two streams of its PID.
void TrueHdInBluRayProgram(std::vector<uint8_t>& section) {
  Retyped(0x0F, 0x83)(section);
  const std::vector<uint8_t> registration{0x05, 0x04, 'H', 'D', 'M', 'V'};
  const size_t info = ProgramInfoBytes(section) + registration.size();
  section.insert(section.begin() + 12, registration.begin(), registration.end());
  section[10] = static_cast<uint8_t>((section[10] & 0xF0) | info >> 8);
  section[11] = static_cast<uint8_t>(info);
}

struct Damage {
  const char* name;
  std::function<void(std::vector<uint8_t>&, int videoPid)> apply;
  PacketPass pass;      // the way it is read
  const char* trouble;  // why the walk gives up; empty where it does not
  int64_t unreadableFrom = kAllReadable;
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
    {"scrambled", [](auto& bytes, int pid) { bytes[PacketInTheMiddle(bytes, pid) + 3] |= 0x80; },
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
    // A unit's first packet that ends within the fixed part of its PES header, and within its
    // header data (the times).
    {"pes_header_split_before_its_header_data",
     [](auto& bytes, int pid) { HeaderBytesLeft(bytes, pid, 8); }, PacketPass::PacketLoop,
     "a PES header split over packets"},
    {"pes_header_split_in_its_header_data",
     [](auto& bytes, int pid) { HeaderBytesLeft(bytes, pid, 9); }, PacketPass::PacketLoop,
     "a PES header split over packets"},
    // Streams the demultiplexer probes as H.264 and AAC still, but reads otherwise: metadata
    // and MPEG-4 SL packets, whose headers of their own it strips, and a PID of two streams. The
    // walk itself reads them to the end; the measurement leaves them to the packet loop.
    {"metadata_stream_type", [](auto& bytes, int) { ChangePmts(bytes, Retyped(0x1B, 0x15)); },
     PacketPass::PacketLoop, ""},
    {"sl_packetized_stream_type", [](auto& bytes, int) { ChangePmts(bytes, Retyped(0x1B, 0x12)); },
     PacketPass::PacketLoop, ""},
    {"pid_of_two_streams", [](auto& bytes, int) { ChangePmts(bytes, TrueHdInBluRayProgram); },
     PacketPass::PacketLoop, ""},
    // The file unreadable past its first 100 kB.
    {"read_error", [](auto&, int) {}, PacketPass::PacketLoop, "", 100000},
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
  ExpectWalkedAsThePacketLoop(bytes, GetParam().pass, {}, GetParam().unreadableFrom);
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
