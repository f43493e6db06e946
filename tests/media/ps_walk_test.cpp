// Our walk of MPEG program streams against libavformat's packet loop with its frame parsers:
// the same figures where the walk is taken, and the packet loop where it gives up.
#include <gtest/gtest.h>

#include <functional>

#include "media/measure_passes.h"
#include "tests/media/clips.h"
#include "tests/media/walk_figures.h"

namespace {

using media::MeasureError;
using media::PacketPass;
using media::PassChoice;
using media::RecordingFigures;
using namespace media_test;

// The offset of the first video PES packet after the middle of the file.
size_t VideoPacketInTheMiddle(const std::vector<uint8_t>& bytes) {
  for (size_t at = bytes.size() / 2; at + 4 < bytes.size(); ++at)
    if (bytes[at] == 0 && bytes[at + 1] == 0 && bytes[at + 2] == 1 &&
        (bytes[at + 3] & 0xF0) == 0xE0)
      return at;
  return 0;
}

const std::vector<std::string> kSine = {"-f", "lavfi", "-i",
                                        "sine=frequency=440:sample_rate=48000:duration=5"};

// The offset of the first pack header after the middle of the file.
size_t PackInTheMiddle(const std::vector<uint8_t>& bytes) {
  for (size_t at = bytes.size() / 2; at + 4 < bytes.size(); ++at)
    if (bytes[at] == 0 && bytes[at + 1] == 0 && bytes[at + 2] == 1 && bytes[at + 3] == 0xBA)
      return at;
  return 0;
}

struct PsCase {
  const char* name;
  std::function<std::string()> make;
  std::function<void(std::vector<uint8_t>&)> damage;  // none: a clean file
  PacketPass pass;
  const char* trouble = "";  // why the walk gives up; empty where it does not
};

const PsCase kCases[] = {
    {"video", [] { return Clip("h264.mpg", With(With(Source(), kH264), {"{out}"})); }, nullptr,
     PacketPass::ProgramStreamWalk},
    {"mp2", [] { return WithMp2("mp2.mpg"); }, nullptr, PacketPass::ProgramStreamWalk},
    // MPEG-2 packs and PES headers, padded to 2 KiB.
    {"vob", [] { return WithMp2("mp2.vob"); }, nullptr, PacketPass::ProgramStreamWalk},
    {"mp3",
     [] {
       return Clip("mp3.mpg", With(With(With(Source(), {"-f", "lavfi", "-i",
                                                         "sine=sample_rate=44100:duration=5"}),
                                        kH264),
                                   {"-c:a", "libmp3lame", "-b:a", "64k", "{out}"}));
     },
     nullptr, PacketPass::ProgramStreamWalk},
    {"bframes",
     [] {
       return Clip("bframes.mpg", With(Source(), {"-c:v", "libx264", "-preset", "veryfast",
                                                  "-bf", "3", "-b:v", "400k", "{out}"}));
     },
     nullptr, PacketPass::ProgramStreamWalk},
    // Several slices a picture: a new one starts where the first macroblock goes back.
    {"slices",
     [] {
       return Clip("slices.mpg", With(Source(), {"-c:v", "libx264", "-preset", "ultrafast",
                                                 "-x264-params", "slices=4", "-b:v", "400k",
                                                 "{out}"}));
     },
     nullptr, PacketPass::ProgramStreamWalk},
    // Several frames a packet: the later ones have no time of their own.
    {"small_frames",
     [] {
       return Clip("small_frames.mpg",
                   With(With(Source(), kSine), {"-c:v", "libx264", "-preset", "ultrafast", "-b:v",
                                                "30k", "-c:a", "mp2", "-b:a", "32k", "{out}"}));
     },
     nullptr, PacketPass::ProgramStreamWalk},
    // The same with the buffering model's picture timing, from which the parser times them.
    {"picture_timing",
     [] {
       return Clip("picture_timing.mpg",
                   With(Source(), {"-c:v", "libx264", "-preset", "ultrafast", "-x264-params",
                                   "nal-hrd=cbr", "-b:v", "30k", "-minrate", "30k", "-maxrate",
                                   "30k", "-bufsize", "30k", "{out}"}));
     },
     nullptr, PacketPass::ProgramStreamWalk},
    {"large_frames",
     [] {
       return Clip("large_frames.mpg",
                   {"-f", "lavfi", "-i", "testsrc2=size=640x480:rate=25:duration=2", "-c:v",
                    "libx264", "-preset", "ultrafast", "-b:v", "8M", "{out}"});
     },
     nullptr, PacketPass::ProgramStreamWalk},
    // A broken start code: the demultiplexer searches for the next one, the walk gives up.
    {"damaged", [] { return WithMp2("mp2.mpg"); },
     [](std::vector<uint8_t>& bytes) { bytes[VideoPacketInTheMiddle(bytes) + 2] = 0x55; },
     PacketPass::PacketLoop, "bytes between packets"},
    // A recorder's tail of zeros that the figures do not cover.
    {"zero_tail", [] { return WithMp2("mp2.mpg"); },
     [](std::vector<uint8_t>& bytes) { bytes.resize(bytes.size() * 2, 0); },
     PacketPass::PacketLoop, "bytes between packets"},
    {"cut_mid_packet", [] { return WithMp2("mp2.mpg"); },
     [](std::vector<uint8_t>& bytes) { bytes.resize(VideoPacketInTheMiddle(bytes) + 100); },
     PacketPass::PacketLoop, "a packet cut off"},
    {"unknown_start_code", [] { return WithMp2("mp2.mpg"); },
     [](std::vector<uint8_t>& bytes) { bytes[VideoPacketInTheMiddle(bytes) + 3] = 0xB0; },
     PacketPass::PacketLoop, "a start code the demultiplexer does not know"},
    {"pes_header_it_resynchronises_on", [] { return WithMp2("mp2.mpg"); },
     [](std::vector<uint8_t>& bytes) { bytes[VideoPacketInTheMiddle(bytes) + 6] = 0x00; },
     PacketPass::PacketLoop, "a PES header the demultiplexer resynchronises on"},
    {"pack_header_of_neither_mpeg", [] { return WithMp2("mp2.mpg"); },
     [](std::vector<uint8_t>& bytes) { bytes[PackInTheMiddle(bytes) + 4] = 0x00; },
     PacketPass::PacketLoop, "a pack header of neither MPEG-1 nor MPEG-2"},
    {"start_code_within_pack_header", [] { return WithMp2("mp2.mpg"); },
     [](std::vector<uint8_t>& bytes) {
       const size_t at = PackInTheMiddle(bytes);
       bytes[at + 5] = 0;
       bytes[at + 6] = 0;
       bytes[at + 7] = 1;
     },
     PacketPass::PacketLoop, "a start code within a pack header"},
    // A stream map after the first pack header (one that names the video H.264, as probed): it
    // may give a stream another codec, which the walk leaves to the demultiplexer.
    {"program_stream_map", [] { return WithMp2("mp2.mpg"); },
     [](std::vector<uint8_t>& bytes) {
       const std::vector<uint8_t> map = {0x00, 0x00, 0x01, 0xBC, 0x00, 0x0E, 0x80, 0x01, 0x00, 0x00,
                                         0x00, 0x04, 0x1B, 0xE2, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
       bytes.insert(bytes.begin() + 12, map.begin(), map.end());
     },
     PacketPass::PacketLoop, "a program stream map"},
    // Times that pass 2^33 ticks: the demultiplexer carries them past the wrap, the walk leaves
    // them to it.
    {"time_wrap", [] { return WithMp2("mp2_time_wrap.mpg", {"-output_ts_offset", "95441"}); },
     nullptr, PacketPass::PacketLoop, "times near the 33-bit wrap"},
};

void PrintTo(const PsCase& ps, std::ostream* out) { *out << ps.name; }

class PsFiles : public testing::TestWithParam<PsCase> {};

TEST_P(PsFiles, MeasureAsThePacketLoopDoes) {
  if (!HaveFfmpeg()) GTEST_SKIP() << "ffmpeg and ffprobe are not installed";
  const std::string path = GetParam().make();
  ASSERT_FALSE(path.empty());
  std::vector<uint8_t> bytes = Bytes(path);
  if (GetParam().damage) GetParam().damage(bytes);
  const ProbedStream audio = Probe(path, "a:0");
  const media::PsStreams streams{.videoId = Probe(path, "v:0").id & 0xFF,
                                 .audioId = audio.id >= 0 ? audio.id & 0xFF : -1};
  EXPECT_EQ(PsTrouble(bytes, streams), GetParam().trouble);
  ExpectWalkedAsThePacketLoop(bytes, GetParam().pass);
}

INSTANTIATE_TEST_SUITE_P(Cases, PsFiles, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
