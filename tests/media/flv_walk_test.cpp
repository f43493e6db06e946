// Our walk of FLV tags against libavformat's packet loop: the same figures where the walk is
// taken, and the packet loop where it gives up.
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

// The tag header at the middle of the file: its offset.
size_t TagInTheMiddle(const std::vector<uint8_t>& bytes) {
  size_t at = 9 + 4;
  while (at + 11 < bytes.size()) {
    const size_t length = size_t{bytes[at + 1]} << 16 | size_t{bytes[at + 2]} << 8 | bytes[at + 3];
    if (at > bytes.size() / 2) return at;
    at += 11 + length + 4;
  }
  return 0;
}

struct FlvCase {
  const char* name;
  std::function<std::string()> make;
  std::function<void(std::vector<uint8_t>&)> damage;  // none: a clean file
  PacketPass pass;
};

const std::vector<std::string> kMp3 = {"-f", "lavfi", "-i", "sine=sample_rate=44100:duration=5"};

const FlvCase kCases[] = {
    {"video", [] { return Clip("h264.flv", With(With(Source(), kH264), {"{out}"})); }, nullptr,
     PacketPass::FlvWalk},
    {"aac", [] { return WithAudio("audio.flv"); }, nullptr, PacketPass::FlvWalk},
    {"mp3",
     [] {
       return Clip("mp3.flv", With(With(With(Source(), kMp3), kH264),
                                   {"-c:a", "libmp3lame", "-b:a", "64k", "{out}"}));
     },
     nullptr, PacketPass::FlvWalk},
    {"bframes",
     [] {
       return Clip("bframes.flv", With(Source(), {"-c:v", "libx264", "-preset", "veryfast",
                                                  "-bf", "3", "-b:v", "400k", "{out}"}));
     },
     nullptr, PacketPass::FlvWalk},
    // Frames larger than the walk reads at a time.
    {"large_frames",
     [] {
       return Clip("large_frames.flv",
                   {"-f", "lavfi", "-i", "testsrc2=size=640x480:rate=25:duration=2", "-c:v",
                    "libx264", "-preset", "ultrafast", "-b:v", "8M", "{out}"});
     },
     nullptr, PacketPass::FlvWalk},
    {"tag_size_out_of_step", [] { return WithAudio("audio.flv"); },
     [](std::vector<uint8_t>& bytes) {
       const size_t at = TagInTheMiddle(bytes);
       const size_t length = size_t{bytes[at + 1]} << 16 | size_t{bytes[at + 2]} << 8 | bytes[at + 3];
       bytes[at + 11 + length + 3] ^= 0x01;
     },
     PacketPass::PacketLoop},
    // A recorder's tail of zeros that the figures do not cover: no tags, which the walk leaves
    // to the demultiplexer's search for the next one.
    {"zero_tail", [] { return WithAudio("audio.flv"); },
     [](std::vector<uint8_t>& bytes) { bytes.resize(bytes.size() * 2, 0); },
     PacketPass::PacketLoop},
    {"cut_mid_tag", [] { return WithAudio("audio.flv"); },
     [](std::vector<uint8_t>& bytes) { bytes.resize(bytes.size() / 2); }, PacketPass::PacketLoop},
};

void PrintTo(const FlvCase& flv, std::ostream* out) { *out << flv.name; }

class FlvFiles : public testing::TestWithParam<FlvCase> {};

TEST_P(FlvFiles, MeasureAsThePacketLoopDoes) {
  if (!HaveFfmpeg()) GTEST_SKIP() << "ffmpeg and ffprobe are not installed";
  const std::string path = GetParam().make();
  ASSERT_FALSE(path.empty());
  std::vector<uint8_t> bytes = Bytes(path);
  if (GetParam().damage) GetParam().damage(bytes);
  ExpectWalkedAsThePacketLoop(bytes, GetParam().pass);
}

INSTANTIATE_TEST_SUITE_P(Cases, FlvFiles, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
