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

// The first tag of the type (8 audio, 9 video) at or after the middle of the file: its offset.
size_t TagInTheMiddle(const std::vector<uint8_t>& bytes, uint8_t type) {
  for (size_t at = TagInTheMiddle(bytes); at + 11 < bytes.size();) {
    if ((bytes[at] & 0x1F) == type) return at;
    at += 11 + (size_t{bytes[at + 1]} << 16 | size_t{bytes[at + 2]} << 8 | bytes[at + 3]) + 4;
  }
  return 0;
}

constexpr uint8_t kAudioTag = 8;
constexpr uint8_t kVideoTag = 9;
constexpr size_t kFirstTag = 9 + 4;  // after the file header and the first previous-tag size

// Within the size that follows the first tag after the middle of the file longer than the walk
// reads at a time (which it reads on its own).
int64_t WithinTheSizeOfALongTag(const std::vector<uint8_t>& bytes) {
  for (size_t at = TagInTheMiddle(bytes); at + 11 < bytes.size();) {
    const size_t end =
        at + 11 + (size_t{bytes[at + 1]} << 16 | size_t{bytes[at + 2]} << 8 | bytes[at + 3]);
    if (end - at > 16 * 1024) return static_cast<int64_t>(end + 2);
    at = end + 4;
  }
  return 0;
}

// A tag of the type with this payload put in before the tag in the middle of the file, at its
// time.
void TagInserted(std::vector<uint8_t>& bytes, uint8_t type, const std::vector<uint8_t>& payload) {
  const size_t at = TagInTheMiddle(bytes);
  // Type, length, time (its lower 24 bits, then its upper 8), stream id.
  std::vector<uint8_t> tag{type, 0, 0, static_cast<uint8_t>(payload.size())};
  tag.insert(tag.end(), bytes.begin() + static_cast<long>(at + 4),
             bytes.begin() + static_cast<long>(at + 8));
  tag.insert(tag.end(), 3, 0);
  tag.insert(tag.end(), payload.begin(), payload.end());
  const std::vector<uint8_t> trailer{0, 0, 0, static_cast<uint8_t>(tag.size())};
  tag.insert(tag.end(), trailer.begin(), trailer.end());
  bytes.insert(bytes.begin() + static_cast<long>(at), tag.begin(), tag.end());
}

std::string LargeFramesFlv() {
  return Clip("large_frames.flv",
              {"-f", "lavfi", "-i", "testsrc2=size=640x480:rate=25:duration=2", "-c:v", "libx264",
               "-preset", "ultrafast", "-b:v", "8M", "{out}"});
}

struct FlvCase {
  const char* name;
  std::function<std::string()> make;
  std::function<void(std::vector<uint8_t>&)> damage;  // none: a clean file
  PacketPass pass;
  const char* trouble = "";  // why the walk gives up; empty where it does not
  // Where reads of the bytes begin to fail; none: nowhere.
  std::function<int64_t(const std::vector<uint8_t>&)> unreadableFrom = nullptr;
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
    {"large_frames", LargeFramesFlv, nullptr, PacketPass::FlvWalk},
    {"tag_size_out_of_step", [] { return WithAudio("audio.flv"); },
     [](std::vector<uint8_t>& bytes) {
       const size_t at = TagInTheMiddle(bytes);
       const size_t length = size_t{bytes[at + 1]} << 16 | size_t{bytes[at + 2]} << 8 | bytes[at + 3];
       bytes[at + 11 + length + 3] ^= 0x01;
     },
     PacketPass::PacketLoop, "a tag size out of step"},
    // A recorder's tail of zeros that the figures do not cover: no tags, which the walk leaves
    // to the demultiplexer's search for the next one.
    {"zero_tail", [] { return WithAudio("audio.flv"); },
     [](std::vector<uint8_t>& bytes) { bytes.resize(bytes.size() * 2, 0); }, PacketPass::PacketLoop,
     "a tag size out of step"},
    {"cut_mid_tag", [] { return WithAudio("audio.flv"); },
     [](std::vector<uint8_t>& bytes) { bytes.resize(bytes.size() / 2); }, PacketPass::PacketLoop,
     "a tag cut off"},
    {"encrypted_tag", [] { return WithAudio("audio.flv"); },
     [](std::vector<uint8_t>& bytes) { bytes[TagInTheMiddle(bytes, kVideoTag)] |= 0x20; },
     PacketPass::PacketLoop, "an encrypted tag"},
    {"time_past_31_bits", [] { return WithAudio("audio.flv"); },
     [](std::vector<uint8_t>& bytes) { bytes[TagInTheMiddle(bytes, kVideoTag) + 7] = 0x80; },
     PacketPass::PacketLoop, "a time past 31 bits"},
    // The first tag ten minutes on: the media after it go back.
    {"time_that_goes_back", [] { return WithAudio("audio.flv"); },
     [](std::vector<uint8_t>& bytes) {
       bytes[kFirstTag + 4] = 0x09;  // 600,000 ms
       bytes[kFirstTag + 5] = 0x27;
       bytes[kFirstTag + 6] = 0xC0;
     },
     PacketPass::PacketLoop, "a time that goes back"},
    {"video_codec_other_than_h264", [] { return WithAudio("audio.flv"); },
     [](std::vector<uint8_t>& bytes) {
       uint8_t& flags = bytes[TagInTheMiddle(bytes, kVideoTag) + 11];
       flags = static_cast<uint8_t>((flags & 0xF0) | 0x02);
     },
     PacketPass::PacketLoop, "a video codec other than H.264"},
    {"negative_composition_offset", [] { return WithAudio("audio.flv"); },
     [](std::vector<uint8_t>& bytes) {
       const size_t at = TagInTheMiddle(bytes, kVideoTag) + 11;
       bytes[at + 2] = bytes[at + 3] = bytes[at + 4] = 0xFF;
     },
     PacketPass::PacketLoop, "a composition offset the demultiplexer treats apart"},
    {"audio_format_other_than_aac_or_mp3", [] { return WithAudio("audio.flv"); },
     [](std::vector<uint8_t>& bytes) { bytes[TagInTheMiddle(bytes, kAudioTag) + 11] = 0x3F; },
     PacketPass::PacketLoop, "an audio format other than AAC or MP3"},
    {"audio_format_change", [] { return WithAudio("audio.flv"); },
     [](std::vector<uint8_t>& bytes) { bytes[TagInTheMiddle(bytes, kAudioTag) + 11] ^= 0x01; },
     PacketPass::PacketLoop, "an audio format change"},
    // Tags too short for their codec's header: an AVC frame's packet type and composition
    // offset, an AAC frame's packet type.
    {"short_avc_tag", [] { return WithAudio("audio.flv"); },
     [](std::vector<uint8_t>& bytes) {
       TagInserted(bytes, kVideoTag, {0x27, 0x01});
     },
     PacketPass::PacketLoop, "a short AVC tag"},
    {"short_aac_tag", [] { return WithAudio("audio.flv"); },
     [](std::vector<uint8_t>& bytes) {
       TagInserted(bytes, kAudioTag, {bytes[TagInTheMiddle(bytes, kAudioTag) + 11]});
     },
     PacketPass::PacketLoop, "a short AAC tag"},
    // The file unreadable past its first 100 kB (at a tag), and from a tag's size on.
    {"read_error", [] { return WithAudio("audio.flv"); }, nullptr, PacketPass::PacketLoop,
     "a read error", [](const auto&) { return int64_t{100000}; }},
    {"read_error_at_a_tag_size", LargeFramesFlv, nullptr, PacketPass::PacketLoop,
     "a read error at a tag's size", WithinTheSizeOfALongTag},
};

void PrintTo(const FlvCase& flv, std::ostream* out) { *out << flv.name; }

class FlvFiles : public testing::TestWithParam<FlvCase> {};

TEST_P(FlvFiles, MeasureAsThePacketLoopDoes) {
  if (!HaveFfmpeg()) GTEST_SKIP() << "ffmpeg and ffprobe are not installed";
  const std::string path = GetParam().make();
  ASSERT_FALSE(path.empty());
  std::vector<uint8_t> bytes = Bytes(path);
  if (GetParam().damage) GetParam().damage(bytes);
  const int64_t unreadableFrom =
      GetParam().unreadableFrom ? GetParam().unreadableFrom(bytes) : kAllReadable;
  EXPECT_EQ(FlvTrouble(bytes, unreadableFrom), GetParam().trouble);
  ExpectWalkedAsThePacketLoop(bytes, GetParam().pass, {}, unreadableFrom);
}

INSTANTIATE_TEST_SUITE_P(Cases, FlvFiles, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The walk follows what the demultiplexer took for FLV, which begins with its signature; the
// walk alone refuses bytes without it, or too few for its header.
TEST(FlvWalk, RefusesBytesWithoutItsHeader) {
  if (!HaveFfmpeg()) GTEST_SKIP() << "ffmpeg and ffprobe are not installed";
  std::vector<uint8_t> bytes = Bytes(WithAudio("audio.flv"));
  ASSERT_GT(bytes.size(), 9u);
  const std::vector<uint8_t> header(bytes.begin(), bytes.begin() + 8);
  bytes[2] = 'X';
  for (const auto& refused : {bytes, header}) EXPECT_EQ(FlvTrouble(refused), "no FLV header");
}

}  // namespace
