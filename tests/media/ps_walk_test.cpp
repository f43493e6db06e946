// Our walk of MPEG program streams against libavformat's packet loop with its frame parsers:
// the same figures where the walk is taken, and the packet loop where it gives up.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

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

// The id of the first packet of a stream of video (0xE0 to 0xEF) or MPEG audio (0xC0 to 0xDF).
uint8_t FirstStreamId(const std::vector<uint8_t>& bytes, bool video) {
  for (size_t at = 0; at + 4 < bytes.size(); ++at)
    if (bytes[at] == 0 && bytes[at + 1] == 0 && bytes[at + 2] == 1 &&
        (video ? (bytes[at + 3] & 0xF0) == 0xE0 : (bytes[at + 3] & 0xE0) == 0xC0))
      return bytes[at + 3];
  return 0;
}

// A PES packet of the stream: its start code, id and length, then the bytes given.
std::vector<uint8_t> Pes(uint8_t id, const std::vector<uint8_t>& body) {
  std::vector<uint8_t> packet{
      0, 0, 1, id, static_cast<uint8_t>(body.size() >> 8), static_cast<uint8_t>(body.size())};
  packet.insert(packet.end(), body.begin(), body.end());
  return packet;
}

using PsDamage = std::function<void(std::vector<uint8_t>&)>;

// The bytes put in before the pack in the middle of the file.
PsDamage Inserted(std::vector<uint8_t> more) {
  return [more](std::vector<uint8_t>& bytes) {
    bytes.insert(bytes.begin() + static_cast<long>(PackInTheMiddle(bytes)), more.begin(),
                 more.end());
  };
}

// A video packet of the header given (what follows its length), and no payload, put in before
// the pack in the middle of the file.
PsDamage VideoHeaderInserted(std::vector<uint8_t> header) {
  return [header](std::vector<uint8_t>& bytes) {
    Inserted(Pes(FirstStreamId(bytes, true), header))(bytes);
  };
}

// An audio packet of the bytes given after its length, put at the end of the file.
PsDamage AudioPacketAppended(std::vector<uint8_t> body) {
  return [body](std::vector<uint8_t>& bytes) {
    const std::vector<uint8_t> packet = Pes(FirstStreamId(bytes, false), body);
    bytes.insert(bytes.end(), packet.begin(), packet.end());
  };
}

// Where the last audio frame header whole within a packet begins: the last copy of the first
// one (the clip's frames have the same header).
size_t LastAudioHeader(const std::vector<uint8_t>& bytes) {
  const uint8_t id = FirstStreamId(bytes, false);
  const std::vector<uint8_t> start{0, 0, 1, id};
  auto at = std::search(bytes.begin(), bytes.end(), start.begin(), start.end()) + 6;
  while (*at == 0xFF) ++at;           // stuffing
  if ((*at & 0xC0) == 0x40) at += 2;  // buffer size
  at += (*at & 0xF0) == 0x30 ? 10 : (*at & 0xF0) == 0x20 ? 5 : 1;
  const auto header = std::find_end(bytes.begin(), bytes.end(), at, at + 4);
  return static_cast<size_t>(header - bytes.begin());
}

// The last audio frame header with its second and third bytes changed, and its first where
// given.
PsDamage AudioHeaderChanged(std::optional<uint8_t> sync, uint8_t versionAndLayer,
                            uint8_t rateAndFrequency) {
  return [=](std::vector<uint8_t>& bytes) {
    const size_t at = LastAudioHeader(bytes);
    if (sync) bytes[at] = *sync;
    bytes[at + 1] = versionAndLayer;
    bytes[at + 2] = rateAndFrequency;
  };
}

// So many bytes of padding before the first video packet after the middle of the first MiB
// that the packet starts at the offset given.
constexpr int64_t kFirstBlock = 1024 * 1024;
PsDamage VideoPacketMovedTo(int64_t offset) {
  return [offset](std::vector<uint8_t>& bytes) {
    size_t at = kFirstBlock - 60000;
    while (!(bytes[at] == 0 && bytes[at + 1] == 0 && bytes[at + 2] == 1 &&
             (bytes[at + 3] & 0xF0) == 0xE0))
      ++at;
    const std::vector<uint8_t> padding =
        Pes(0xBE, std::vector<uint8_t>(static_cast<size_t>(offset) - at - 6, 0));
    bytes.insert(bytes.begin() + static_cast<long>(at), padding.begin(), padding.end());
  };
}

// The clip's first MiB readable, the rest not.
constexpr int64_t kFirstBlockReadable = kFirstBlock + 4096;

std::string Mp2Mpg() { return WithMp2("mp2.mpg"); }

// Over a MiB: 8 Mbit/s for 2 s.
std::string LargeFramesMpg() {
  return Clip("large_frames.mpg",
              {"-f", "lavfi", "-i", "testsrc2=size=640x480:rate=25:duration=2", "-c:v", "libx264",
               "-preset", "ultrafast", "-b:v", "8M", "{out}"});
}

struct PsCase {
  const char* name;
  std::function<std::string()> make;
  std::function<void(std::vector<uint8_t>&)> damage;  // none: a clean file
  PacketPass pass;
  const char* trouble = "";  // why the walk gives up; empty where it does not
  int64_t unreadableFrom = kAllReadable;
};

const PsCase kCases[] = {
    {"video", [] { return Clip("h264.mpg", With(With(Source(), kH264), {"{out}"})); }, nullptr,
     PacketPass::ProgramStreamWalk},
    {"mp2", Mp2Mpg, nullptr, PacketPass::ProgramStreamWalk},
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
    {"large_frames", LargeFramesMpg, nullptr, PacketPass::ProgramStreamWalk},
    // A broken start code: the demultiplexer searches for the next one, the walk gives up.
    {"damaged", Mp2Mpg,
     [](std::vector<uint8_t>& bytes) { bytes[VideoPacketInTheMiddle(bytes) + 2] = 0x55; },
     PacketPass::PacketLoop, "bytes between packets"},
    // A recorder's tail of zeros that the figures do not cover.
    {"zero_tail", Mp2Mpg, [](std::vector<uint8_t>& bytes) { bytes.resize(bytes.size() * 2, 0); },
     PacketPass::PacketLoop, "bytes between packets"},
    {"cut_mid_packet", Mp2Mpg,
     [](std::vector<uint8_t>& bytes) { bytes.resize(VideoPacketInTheMiddle(bytes) + 100); },
     PacketPass::PacketLoop, "a packet cut off"},
    {"unknown_start_code", Mp2Mpg,
     [](std::vector<uint8_t>& bytes) { bytes[VideoPacketInTheMiddle(bytes) + 3] = 0xB0; },
     PacketPass::PacketLoop, "a start code the demultiplexer does not know"},
    {"pes_header_it_resynchronises_on", Mp2Mpg,
     [](std::vector<uint8_t>& bytes) { bytes[VideoPacketInTheMiddle(bytes) + 6] = 0x00; },
     PacketPass::PacketLoop, "a PES header the demultiplexer resynchronises on"},
    {"pack_header_of_neither_mpeg", Mp2Mpg,
     [](std::vector<uint8_t>& bytes) { bytes[PackInTheMiddle(bytes) + 4] = 0x00; },
     PacketPass::PacketLoop, "a pack header of neither MPEG-1 nor MPEG-2"},
    {"start_code_within_pack_header", Mp2Mpg,
     [](std::vector<uint8_t>& bytes) {
       const size_t at = PackInTheMiddle(bytes);
       bytes[at + 5] = 0;
       bytes[at + 6] = 0;
       bytes[at + 7] = 1;
     },
     PacketPass::PacketLoop, "a start code within a pack header"},
    // A stream map after the first pack header (one that names the video H.264, as probed): it
    // may give a stream another codec, which the walk leaves to the demultiplexer.
    {"program_stream_map", Mp2Mpg,
     [](std::vector<uint8_t>& bytes) {
       const std::vector<uint8_t> map = {0x00, 0x00, 0x01, 0xBC, 0x00, 0x0E, 0x80, 0x01, 0x00, 0x00,
                                         0x00, 0x04, 0x1B, 0xE2, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
       bytes.insert(bytes.begin() + 12, map.begin(), map.end());
     },
     PacketPass::PacketLoop, "a program stream map"},
    // Times that pass 2^33 ticks: the demultiplexer carries them past the wrap, the walk leaves
    // them to it.
    {"time_wrap",
     [] {
       return WithMp2("mp2_time_wrap.mpg", {"-output_ts_offset", "95441"});
     },
     nullptr, PacketPass::PacketLoop, "times near the 33-bit wrap"},
    // PES headers that run past their packet: in MPEG-1 stuffing, after MPEG-1's buffer size, in
    // MPEG-1's times, in MPEG-2's header data (its times).
    {"pes_header_past_its_packet_in_stuffing", Mp2Mpg, VideoHeaderInserted({0xFF, 0xFF}),
     PacketPass::PacketLoop, "a PES header past its packet"},
    {"pes_header_past_its_packet_after_buffer_size", Mp2Mpg, VideoHeaderInserted({0x40, 0x00}),
     PacketPass::PacketLoop, "a PES header past its packet"},
    {"pes_header_past_its_packet_in_mpeg1_times", Mp2Mpg, VideoHeaderInserted({0x21, 0x00, 0x01}),
     PacketPass::PacketLoop, "a PES header past its packet"},
    {"pes_header_past_its_packet_in_mpeg2_header", Mp2Mpg,
     VideoHeaderInserted({0x80, 0x80, 0x05, 0x21, 0x00}), PacketPass::PacketLoop,
     "a PES header past its packet"},
    // An MPEG-2 header with its time and an extension: a pack header field, a second extension
    // (which may give another stream id), fields past the header.
    {"pes_extension_with_pack_header", Mp2Mpg,
     VideoHeaderInserted({0x80, 0x81, 0x06, 0x21, 0x00, 0x01, 0x00, 0x01, 0x40}),
     PacketPass::PacketLoop, "a PES extension the walk does not read"},
    {"pes_extension_2", Mp2Mpg,
     VideoHeaderInserted({0x80, 0x81, 0x06, 0x21, 0x00, 0x01, 0x00, 0x01, 0x01}),
     PacketPass::PacketLoop, "a PES extension the walk does not read"},
    {"pes_extension_past_its_header", Mp2Mpg,
     VideoHeaderInserted({0x80, 0x81, 0x06, 0x21, 0x00, 0x01, 0x00, 0x01, 0x80}),
     PacketPass::PacketLoop, "a PES extension the walk does not read"},
    {"empty_pes_packet", Mp2Mpg, VideoHeaderInserted({0x80, 0x00, 0x00}), PacketPass::PacketLoop,
     "an empty PES packet"},
    // A NAL unit of a type the walk does not know (a prefix unit), and a slice whose first
    // macroblock is not told within its first 5 bytes.
    {"h264_unit_not_followed", Mp2Mpg, VideoHeaderInserted({0x0F, 0x00, 0x00, 0x01, 0x0E, 0x80}),
     PacketPass::PacketLoop, "an H.264 unit the walk does not follow"},
    {"h264_slice_header_not_followed", Mp2Mpg,
     VideoHeaderInserted({0x0F, 0x00, 0x00, 0x01, 0x65, 0x00, 0x00, 0x00, 0x00, 0x00}),
     PacketPass::PacketLoop, "an H.264 unit the walk does not follow"},
    // The clip's last audio frame header (FF FD 44 C4: MPEG-1 layer II, 64 kbit/s, 48 kHz)
    // changed to one the walk does not follow: layer I, a reserved layer, a reserved version,
    // no sync (each read as a frame would run past the end of the audio), a reserved bit-rate or
    // frequency (past the tables), free format.
    {"audio_layer_1", Mp2Mpg, AudioHeaderChanged({}, 0xFF, 0xE4), PacketPass::PacketLoop,
     "an MPEG audio header the walk does not follow"},
    {"audio_reserved_layer", Mp2Mpg, AudioHeaderChanged({}, 0xF9, 0xE4), PacketPass::PacketLoop,
     "an MPEG audio header the walk does not follow"},
    {"audio_reserved_version", Mp2Mpg, AudioHeaderChanged({}, 0xED, 0x44), PacketPass::PacketLoop,
     "an MPEG audio header the walk does not follow"},
    {"audio_without_sync", Mp2Mpg, AudioHeaderChanged(0x7F, 0xFD, 0xE4), PacketPass::PacketLoop,
     "an MPEG audio header the walk does not follow"},
    {"audio_reserved_bit_rate", Mp2Mpg, AudioHeaderChanged({}, 0xFD, 0xF4), PacketPass::PacketLoop,
     "an MPEG audio header the walk does not follow"},
    {"audio_reserved_frequency", Mp2Mpg, AudioHeaderChanged({}, 0xFD, 0x4C), PacketPass::PacketLoop,
     "an MPEG audio header the walk does not follow"},
    {"audio_free_format", Mp2Mpg, AudioHeaderChanged({}, 0xFD, 0x04), PacketPass::PacketLoop,
     "an MPEG audio header the walk does not follow"},
    // The parser starts again where the frequency or the layer changes.
    {"audio_frequency_changes", Mp2Mpg, AudioHeaderChanged({}, 0xFD, 0x40), PacketPass::PacketLoop,
     "an MPEG audio header that changes"},
    {"audio_layer_changes", Mp2Mpg, AudioHeaderChanged({}, 0xFB, 0x44), PacketPass::PacketLoop,
     "an MPEG audio header that changes"},
    // The audio ends within a frame, or within its header.
    {"audio_frame_cut_off", Mp2Mpg,
     AudioPacketAppended({0x0F, 0xFF, 0xFD, 0x44, 0xC4, 0x00, 0x00, 0x00, 0x00}),
     PacketPass::PacketLoop, "an audio frame cut off"},
    {"audio_header_cut_off", Mp2Mpg, AudioPacketAppended({0x0F, 0xFF, 0xFD}),
     PacketPass::PacketLoop, "an audio frame cut off"},
    // The file ends within a pack header: MPEG-1's 12 bytes, MPEG-2's 14.
    {"mpeg1_pack_header_cut_off", Mp2Mpg,
     [](std::vector<uint8_t>& bytes) { bytes.resize(PackInTheMiddle(bytes) + 10); },
     PacketPass::PacketLoop, "a pack header cut off"},
    {"mpeg2_pack_header_cut_off", [] { return WithMp2("mp2.vob"); },
     [](std::vector<uint8_t>& bytes) { bytes.resize(PackInTheMiddle(bytes) + 13); },
     PacketPass::PacketLoop, "a pack header cut off"},
    // The demultiplexer looks for the next start code within a system header.
    {"start_code_within_system_header", Mp2Mpg,
     Inserted({0x00, 0x00, 0x01, 0xBB, 0x00, 0x06, 0x00, 0x00, 0x01, 0xBE, 0x00, 0x00}),
     PacketPass::PacketLoop, "a start code within a system header"},
    // A read that fails past the first MiB: at a packet's start code (within its first 16
    // bytes), and within a packet.
    {"read_error_at_a_packet_start", LargeFramesMpg, VideoPacketMovedTo(kFirstBlock - 8),
     PacketPass::PacketLoop, "a read error", kFirstBlockReadable},
    {"read_error_within_a_packet", LargeFramesMpg, VideoPacketMovedTo(kFirstBlock - 100),
     PacketPass::PacketLoop, "a read error within a packet", kFirstBlockReadable},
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
  EXPECT_EQ(PsTrouble(bytes, streams, GetParam().unreadableFrom), GetParam().trouble);
  ExpectWalkedAsThePacketLoop(bytes, GetParam().pass, {}, GetParam().unreadableFrom);
}

INSTANTIATE_TEST_SUITE_P(Cases, PsFiles, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
