#include "media/ps_walk.h"

#include "media/h264_units.h"
#include "media/read_ahead.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>


namespace media {

namespace {

constexpr uint8_t kPack = 0xBA;
constexpr uint8_t kSystemHeader = 0xBB;
constexpr uint8_t kProgramEnd = 0xB9;
constexpr uint8_t kStreamMap = 0xBC;
constexpr uint8_t kPadding = 0xBE;
constexpr uint8_t kPrivate2 = 0xBF;
constexpr size_t kPesStartBytes = 6;  // start code, stream id, PES_packet_length
constexpr int64_t kWrap = int64_t{1} << 33;
constexpr int64_t kMinute = 60 * 90000;

int64_t PesTime(const uint8_t* bytes) {
  return (int64_t{bytes[0] & 0x0E} << 29) | (int64_t{(bytes[1] << 8 | bytes[2]) >> 1} << 15) |
         ((bytes[3] << 8 | bytes[4]) >> 1);
}

// Reads the file in order in 1 MB blocks, one ahead on a second thread: every byte of the
// video is looked at. A request that runs past a block is served from a copy of its bytes.
// Requests start where the one before did or later, and ask for at most a packet's length.
class Window {
 public:
  explicit Window(const InputBytes& input) : reader_(input, kBlockBytes) {}
  bool Start() { return reader_.Start(); }
  // The bytes at offset, as many as the file has up to count; absent on a read error. Valid
  // until the next call.
  std::optional<std::span<const uint8_t>> At(int64_t offset, size_t count) {
    const auto within = [&](std::span<const uint8_t> bytes,
                            int64_t start) -> std::optional<std::span<const uint8_t>> {
      if (offset < start || offset > start + static_cast<int64_t>(bytes.size())) return {};
      const auto from = static_cast<size_t>(offset - start);
      const size_t available = bytes.size() - from;
      if (available < count && !atEnd_) return {};
      return bytes.subspan(from, std::min(available, count));
    };
    while (true) {
      if (auto bytes = within(block_, blockStart_)) return bytes;
      if (auto bytes = within(joined_, joinedStart_)) return bytes;
      if (atEnd_ || failed_) return failed_ ? std::nullopt : std::optional(block_.subspan(0, 0));
      // The rest of this block and the start of the next one, for a request across them.
      std::vector<uint8_t> tail;
      if (offset >= blockStart_ && offset < blockStart_ + static_cast<int64_t>(block_.size()))
        tail.assign(block_.begin() + (offset - blockStart_), block_.end());
      int64_t read = 0;
      const int64_t nextStart = blockStart_ + static_cast<int64_t>(block_.size());
      const auto next = reader_.Next(read);
      if (read < 0) {
        failed_ = true;
        return std::nullopt;
      }
      atEnd_ = next.size() < kBlockBytes;
      joinedStart_ = nextStart - static_cast<int64_t>(tail.size());
      joined_ = std::move(tail);
      joined_.insert(joined_.end(), next.begin(),
                     next.begin() + static_cast<std::ptrdiff_t>(std::min(next.size(), kLongest)));
      block_ = next;
      blockStart_ = nextStart;
    }
  }

 private:
  static constexpr size_t kBlockBytes = 1024 * 1024;
  static constexpr size_t kLongest = 6 + 65535 + 16;  // a PES packet and the next header's start
  ReadAhead reader_;
  std::span<const uint8_t> block_;
  int64_t blockStart_ = 0;
  std::vector<uint8_t> joined_;
  int64_t joinedStart_ = 0;
  bool atEnd_ = false;
  bool failed_ = false;
};

// One PES packet of a stream: where its payload lies in the stream's bytes, and its times.
struct PesPacket {
  uint64_t begin = 0;  // in the stream's payload bytes
  uint64_t end = 0;
  int64_t position = 0;  // of its start code in the file
  std::optional<int64_t> pts;
  std::optional<int64_t> dts;
};

// The PES packets of a stream since the frame being gathered began, and the times the frame
// parser gives a frame: those of the packet in which it found the frame's start, where that
// packet began after the frame before started.
class PesTimes {
 public:
  void Add(const PesPacket& packet) { packets_.push_back(packet); }
  uint64_t End() const { return packets_.empty() ? 0 : packets_.back().end; }
  // The packet holding byte `at` of the stream (the last one where none does).
  const PesPacket& Holding(uint64_t at) const {
    for (auto it = packets_.rbegin(); it != packets_.rend(); ++it)
      if (it->begin <= at) return *it;
    return packets_.front();
  }
  // The frame from frameStart on, its start found in byte `found`: its packet, or none.
  const PesPacket* Claim(uint64_t frameStart, uint64_t found) {
    const PesPacket& packet = Holding(found);
    const bool fresh = !previousStart_ || packet.begin > *previousStart_;
    previousStart_ = frameStart;
    return fresh ? &packet : nullptr;
  }
  // Packets that end before `from` are no longer needed.
  void DropBefore(uint64_t from) {
    size_t keep = 0;
    while (keep + 1 < packets_.size() && packets_[keep].end <= from) ++keep;
    packets_.erase(packets_.begin(), packets_.begin() + static_cast<std::ptrdiff_t>(keep));
  }

 private:
  std::vector<PesPacket> packets_;
  std::optional<uint64_t> previousStart_;
};

// The times of both streams against the 33-bit wrap: the walk follows them only where the
// demultiplexer leaves them as they are.
class WrapCheck {
 public:
  bool Fits(const std::optional<int64_t>& time) {
    if (!time) return true;
    if (!first_) first_ = *time;
    return *first_ < kWrap - kMinute && *time >= *first_ - kMinute;
  }

 private:
  std::optional<int64_t> first_;
};

// The length of the MPEG audio frame with this header; 0 for one the walk does not follow
// (layer I, free format and the reserved bit-rate, whose 0 gives no length, other reserved
// values).
size_t MpegAudioFrameBytes(uint32_t header) {
  static constexpr std::array<std::array<int, 16>, 3> kKbps{{
      {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},  // MPEG-1 layer II
      {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},   // MPEG-1 layer III
      {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},       // MPEG-2 and 2.5
  }};
  static constexpr std::array<int, 3> kRates{44100, 48000, 32000};
  if ((header & 0xFFE00000u) != 0xFFE00000u) return 0;
  const int version = (header >> 19) & 3;  // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
  const int layer = (header >> 17) & 3;    // 2: II, 1: III
  const int rateIndex = (header >> 12) & 0x0F;
  const int frequency = (header >> 10) & 3;
  if (version == 1 || (layer != 1 && layer != 2) || frequency == 3) return 0;
  const int table = version == 3 ? (layer == 2 ? 0 : 1) : 2;
  const int rate =
      kRates[static_cast<size_t>(frequency)] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
  const int perFrame = version != 3 && layer == 1 ? 72000 : 144000;
  const int padding = (header >> 9) & 1;
  const int kbps = kKbps[static_cast<size_t>(table)][static_cast<size_t>(rateIndex)];
  return static_cast<size_t>(perFrame * kbps / rate + padding);
}

// The demultiplexer looks for the next start code within pack and system headers.
bool HoldsStartCode(Window& window, int64_t from, int64_t to) {
  const auto bytes = window.At(from, static_cast<size_t>(to - from));
  if (!bytes) return true;
  for (size_t i = 2; i < bytes->size(); ++i)
    if ((*bytes)[i] == 1 && (*bytes)[i - 1] == 0 && (*bytes)[i - 2] == 0) return true;
  return false;
}

class PsWalk {
 public:
  PsWalk(const PsStreams& streams, FrameTally& tally) : streams_(streams), tally_(tally) {
    head_.reserve(streams.headBytes);
  }
  bool Pes(uint8_t id, std::span<const uint8_t> packet, int64_t position);
  bool Finish();
  const char* trouble = nullptr;

 private:
  bool GiveUp(const char* why) {
    if (trouble == nullptr) trouble = why;
    return false;
  }
  bool Video(std::span<const uint8_t> payload);
  bool Audio(std::span<const uint8_t> payload);
  void EmitVideo(uint64_t end);
  void EmitAudio(uint64_t bytes);

  PsStreams streams_;
  FrameTally& tally_;
  WrapCheck wrap_;
  // Video
  PesTimes videoTimes_;
  H264Units units_;
  uint64_t frameStart_ = 0;
  uint64_t frameFound_ = 0;
  std::vector<uint8_t> head_;
  std::array<uint8_t, 16> tail_{};
  // Audio
  PesTimes audioTimes_;
  uint64_t audioAt_ = 0;        // where the next audio frame starts, in the stream's bytes
  uint64_t audioFrameEnd_ = 0;  // where the frame being gathered ends
  std::optional<uint32_t> audioHeader_;
  std::array<uint8_t, 4> headerBytes_{};
  size_t headerHave_ = 0;
};

bool PsWalk::Pes(uint8_t id, std::span<const uint8_t> packet, int64_t position) {
  // As the demultiplexer reads the header: MPEG-1 stuffing, buffer size and times, or MPEG-2's.
  size_t at = kPesStartBytes;
  std::optional<int64_t> pts;
  std::optional<int64_t> dts;
  const size_t size = packet.size();
  while (at < size && packet[at] == 0xFF) ++at;
  if (at >= size) return GiveUp("a PES header past its packet");
  if ((packet[at] & 0xC0) == 0x40) {
    at += 2;
    if (at >= size) return GiveUp("a PES header past its packet");
  }
  const uint8_t first = packet[at];
  if ((first & 0xE0) == 0x20) {
    const size_t timeBytes = (first & 0x10) != 0 ? 10 : 5;
    if (at + timeBytes > size) return GiveUp("a PES header past its packet");
    pts = PesTime(&packet[at]);
    dts = (first & 0x10) != 0 ? PesTime(&packet[at + 5]) : *pts;
    at += timeBytes;
  } else if ((first & 0xC0) == 0x80) {
    if (at + 3 > size) return GiveUp("a PES header past its packet");
    const uint8_t flags = packet[at + 1];
    const size_t headerBytes = packet[at + 2];
    at += 3;
    if (at + headerBytes > size) return GiveUp("a PES header past its packet");
    const size_t timeBytes = (flags & 0x80) == 0 ? 0 : (flags & 0x40) != 0 ? 10 : 5;
    if (timeBytes > headerBytes) return GiveUp("a PES header too short for its times");
    if (timeBytes > 0) {
      pts = PesTime(&packet[at]);
      dts = timeBytes == 10 ? PesTime(&packet[at + 5]) : *pts;
    }
    // The demultiplexer reads an extension right after the times (passing over the fields
    // between), and may take a stream id from its second part.
    if ((flags & 0x01) != 0 && headerBytes > timeBytes) {
      const uint8_t extension = packet[at + timeBytes];
      size_t skip = (extension >> 4) & 0x0B;
      skip += skip & 0x09;
      if ((extension & 0x41) != 0 || skip > headerBytes - timeBytes - 1)
        return GiveUp("a PES extension the walk does not read");
    }
    at += headerBytes;
  } else if (first == 0x0F) {
    ++at;
  } else {
    return GiveUp("a PES header the demultiplexer resynchronises on");
  }
  // The demultiplexer reads the header of every stream's packets, and passes over the payload
  // of those not chosen.
  if (id != streams_.videoId && (streams_.audioId < 0 || id != streams_.audioId)) return true;
  if (at >= size) return GiveUp("an empty PES packet");
  if (!wrap_.Fits(dts) || !wrap_.Fits(pts)) return GiveUp("times near the 33-bit wrap");
  const auto payload = packet.subspan(at);
  if (id == streams_.videoId) {
    const uint64_t begin = videoTimes_.End();
    videoTimes_.Add({begin, begin + payload.size(), position, pts, dts});
    return Video(payload);
  }
  const uint64_t begin = audioTimes_.End();
  audioTimes_.Add({begin, begin + payload.size(), position, pts, dts});
  return Audio(payload);
}

bool PsWalk::Video(std::span<const uint8_t> payload) {
  const uint64_t offset = videoTimes_.End() - payload.size();
  size_t taken = 0;
  // The head of the frame being gathered, up to where the next one starts.
  const auto keepHead = [&](uint64_t upTo) {
    if (upTo <= offset + taken) return;
    const size_t count = static_cast<size_t>(upTo - offset - taken);
    if (head_.size() < streams_.headBytes) {
      const size_t kept = std::min(count, streams_.headBytes - head_.size());
      head_.insert(head_.end(), payload.begin() + static_cast<std::ptrdiff_t>(taken),
                   payload.begin() + static_cast<std::ptrdiff_t>(taken + kept));
    }
    taken += count;
  };
  const bool followed = units_.Feed(payload, offset, [&](uint64_t start, uint64_t found) {
    // A start code begun in the packet before leaves its first bytes in the frame before.
    keepHead(std::max(start, offset));
    EmitVideo(start);
    frameStart_ = start;
    frameFound_ = found;
    // A unit is found at most 9 bytes after its start (a zero, the start code, its header and
    // at most 5 bytes of slice header), in these bytes: the tail holds what came before them.
    if (start < offset) {
      const auto carried = static_cast<std::ptrdiff_t>(offset - start);
      head_.insert(head_.begin(), tail_.end() - carried, tail_.end());
    }
  });
  if (!followed) return GiveUp("an H.264 unit the walk does not follow");
  keepHead(offset + payload.size());
  // The last bytes, for a start code that continues in the next packet.
  const size_t newBytes = std::min(payload.size(), tail_.size());
  std::copy(tail_.begin() + static_cast<std::ptrdiff_t>(newBytes), tail_.end(), tail_.begin());
  std::copy(payload.end() - static_cast<std::ptrdiff_t>(newBytes), payload.end(),
            tail_.end() - static_cast<std::ptrdiff_t>(newBytes));
  return true;
}

void PsWalk::EmitVideo(uint64_t end) {
  if (end <= frameStart_) return;
  const PesPacket* packet = videoTimes_.Claim(frameStart_, frameFound_);
  const uint64_t bytes = end - frameStart_;
  std::optional<int64_t> time;
  std::optional<int64_t> presentation;
  if (packet != nullptr) {
    time = packet->dts ? packet->dts : packet->pts;
    presentation = packet->pts;
    tally_.Spans().Add(packet->position, bytes);
  }
  if (head_.size() > bytes) head_.resize(static_cast<size_t>(bytes));
  tally_.AddVideo(time, bytes, head_, false, presentation, 0);
  head_.clear();
  videoTimes_.DropBefore(end);
}

bool PsWalk::Audio(std::span<const uint8_t> payload) {
  if (streams_.audioId < 0) return true;
  const uint64_t offset = audioTimes_.End() - payload.size();
  const uint64_t end = offset + payload.size();
  while (true) {
    if (audioFrameEnd_ > audioAt_) {
      // Gathering a frame: it comes out once its last byte is here.
      if (audioFrameEnd_ > end) return true;
      EmitAudio(audioFrameEnd_ - audioAt_);
      audioAt_ = audioFrameEnd_;
      headerHave_ = 0;
      continue;
    }
    while (headerHave_ < 4 && audioAt_ + headerHave_ < end) {
      headerBytes_[headerHave_] = payload[static_cast<size_t>(audioAt_ + headerHave_ - offset)];
      ++headerHave_;
    }
    if (headerHave_ < 4) return true;
    const uint32_t header = uint32_t{headerBytes_[0]} << 24 | uint32_t{headerBytes_[1]} << 16 |
                            uint32_t{headerBytes_[2]} << 8 | headerBytes_[3];
    const size_t bytes = MpegAudioFrameBytes(header);
    if (bytes < 4) return GiveUp("an MPEG audio header the walk does not follow");
    // The parser starts again where the header changes.
    if (audioHeader_ && (*audioHeader_ & 0xFFFE0C00u) != (header & 0xFFFE0C00u))
      return GiveUp("an MPEG audio header that changes");
    audioHeader_ = header;
    audioFrameEnd_ = audioAt_ + bytes;
  }
}

void PsWalk::EmitAudio(uint64_t bytes) {
  const PesPacket* packet = audioTimes_.Claim(audioAt_, audioAt_);
  std::optional<int64_t> time;
  if (packet != nullptr) {
    time = packet->dts ? packet->dts : packet->pts;
    tally_.Spans().Add(packet->position, bytes);
  }
  tally_.AddAudio(time, bytes, true);
  audioTimes_.DropBefore(audioAt_ + bytes);
}

bool PsWalk::Finish() {
  // The parser gives what is left of the video at the end as its last frame; an audio frame
  // cut off (its header begun: a frame being gathered keeps its header's 4) the walk leaves to
  // it.
  if (streams_.audioId >= 0 && headerHave_ > 0) return GiveUp("an audio frame cut off");
  EmitVideo(videoTimes_.End());
  return true;
}

}  // namespace

PsWalkResult WalkPs(const InputBytes& input, MeasureWatch& watch, const PsStreams& streams,
                    FrameTally& tally) {
  const auto giveUp = [](const char* why) { return PsWalkResult{WalkEnd::GaveUp, why}; };
  Window window(input);
  if (!window.Start()) return giveUp("no reading thread");
  PsWalk walk(streams, tally);
  const int64_t size = input.Size();
  const double total = static_cast<double>(std::max<int64_t>(size, 1));
  int64_t at = 0;
  for (uint64_t packets = 0; at < size; ++packets) {
    if ((packets & 0x3FF) == 0) {
      watch.Report(static_cast<double>(at) / total);
      if (watch.Stopped()) return {WalkEnd::Stopped, {}};
    }
    const auto start = window.At(at, 16);
    if (!start) return giveUp("a read error");
    const uint8_t* bytes = start->data();
    if (start->size() < 4 || bytes[0] != 0 || bytes[1] != 0 || bytes[2] != 1)
      return giveUp("bytes between packets");
    const uint8_t id = bytes[3];
    if (id == kPack) {
      if (start->size() < 12) return giveUp("a pack header cut off");
      // MPEG-2's pack header says how much stuffing follows it; MPEG-1's is 12 bytes.
      if ((bytes[4] & 0xC0) == 0x40) {
        if (start->size() < 14) return giveUp("a pack header cut off");
        const int64_t end = at + 14 + (bytes[13] & 7);
        if (HoldsStartCode(window, at + 4, end)) return giveUp("a start code within a pack header");
        at = end;
      } else if ((bytes[4] & 0xF0) == 0x20) {
        if (HoldsStartCode(window, at + 4, at + 12))
          return giveUp("a start code within a pack header");
        at += 12;
      } else {
        return giveUp("a pack header of neither MPEG-1 nor MPEG-2");
      }
      continue;
    }
    if (id == kProgramEnd) {
      at += 4;
      continue;
    }
    if (start->size() < kPesStartBytes) return giveUp("a packet cut off");
    const int64_t length = bytes[4] << 8 | bytes[5];
    const int64_t end = at + static_cast<int64_t>(kPesStartBytes) + length;
    if (end > size) return giveUp("a packet cut off");
    const bool chosen = id == streams.videoId || (id == streams.audioId && streams.audioId >= 0);
    const bool media = (id >= 0xC0 && id <= 0xEF) || id == 0xBD || id == 0xFD;
    if (!chosen && !media && id != kSystemHeader && id != kPadding && id != kPrivate2 &&
        id != kStreamMap)
      return giveUp("a start code the demultiplexer does not know");
    // A stream map may give a stream another codec than the one probed.
    if (id == kStreamMap) return giveUp("a program stream map");
    if (id == kSystemHeader && HoldsStartCode(window, at + 4, end))
      return giveUp("a start code within a system header");
    if (chosen || media) {
      const auto packet = window.At(at, static_cast<size_t>(end - at));
      if (!packet || packet->size() != static_cast<size_t>(end - at))
        return giveUp("a read error within a packet");
      if (!walk.Pes(id, *packet, at)) return giveUp(walk.trouble);
    }
    at = end;
  }
  if (watch.Stopped()) return {WalkEnd::Stopped, {}};
  if (!walk.Finish()) return giveUp(walk.trouble);
  return {WalkEnd::Finished, {}};
}

}  // namespace media
