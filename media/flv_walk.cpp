#include "media/flv_walk.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace media {

namespace {

constexpr size_t kTagHeaderBytes = 11;
constexpr uint8_t kAudioTag = 8;
constexpr uint8_t kVideoTag = 9;
constexpr uint8_t kAvc = 7;
constexpr uint8_t kAac = 10;
constexpr uint8_t kMp3 = 2;
constexpr uint8_t kVideoInfoFrame = 5;
constexpr int64_t kMinute = 60 * 1000;  // in the tags' milliseconds
constexpr int64_t kLargestCompositionOffset = 15 * kMinute;

uint32_t Big(const uint8_t* bytes, int count) {
  uint32_t value = 0;
  for (int i = 0; i < count; ++i) value = value << 8 | bytes[i];
  return value;
}

// Reads the file in windows around the places asked for: the tag headers and the first bytes
// of the frames, not the rest of their payloads.
class Window {
 public:
  explicit Window(const InputBytes& input) : input_(input) {}
  // The bytes at offset, as many as the file has up to count; absent on a read error. Valid
  // until the next call.
  std::optional<std::span<const uint8_t>> At(int64_t offset, size_t count) {
    if (offset < start_ || offset + static_cast<int64_t>(count) > start_ + length_) {
      bytes_.resize(std::max(count, kWindowBytes));
      const int64_t read = input_.ReadAt(offset, bytes_);
      if (read < 0) return std::nullopt;
      start_ = offset;
      length_ = read;
    }
    const int64_t from = offset - start_;
    const int64_t available = std::max<int64_t>(length_ - from, 0);
    return std::span<const uint8_t>(bytes_.data() + from,
                                    static_cast<size_t>(std::min<int64_t>(available, count)));
  }

 private:
  static constexpr size_t kWindowBytes = 16 * 1024;
  const InputBytes& input_;
  std::vector<uint8_t> bytes_;
  int64_t start_ = 0;
  int64_t length_ = 0;
};

}  // namespace

FlvWalkResult WalkFlv(const InputBytes& input, MeasureWatch& watch, bool withAudio,
                      size_t headBytes, FrameTally& tally) {
  const auto giveUp = [](const char* why) { return FlvWalkResult{WalkEnd::GaveUp, why}; };
  Window window(input);
  const auto header = window.At(0, 9);
  if (!header || header->size() < 9 || (*header)[0] != 'F' || (*header)[1] != 'L' ||
      (*header)[2] != 'V')
    return giveUp("no FLV header");
  // The body starts after the header and the first, empty, previous-tag size.
  int64_t at = int64_t{Big(header->data() + 5, 4)} + 4;
  const int64_t size = input.Size();
  // libavformat carries a time past the 32-bit wrap when it lies more than a minute before the
  // first packet's: the first media tag's, or an earlier tag's where that made a packet.
  std::optional<int64_t> firstTagTime;
  std::optional<int64_t> firstTime;
  std::optional<uint8_t> audioFormat;
  const double total = static_cast<double>(std::max<int64_t>(size, 1));
  for (uint64_t tags = 0;; ++tags) {
    if ((tags & 0x3FF) == 0) {
      watch.Report(static_cast<double>(at) / total);
      if (watch.Stopped()) return {WalkEnd::Stopped, {}};
    }
    if (at + static_cast<int64_t>(kTagHeaderBytes) > size) break;  // the end, as EOF is
    const auto tag = window.At(at, kTagHeaderBytes + 5 + headBytes);
    if (!tag || tag->size() < kTagHeaderBytes) return giveUp("a read error");
    const uint8_t* bytes = tag->data();
    if ((bytes[0] & 0x20) != 0) return giveUp("an encrypted tag");
    const uint8_t type = bytes[0] & 0x1F;
    const int64_t length = Big(bytes + 1, 3);
    const int64_t time = int64_t{Big(bytes + 4, 3)} | int64_t{bytes[7]} << 24;
    const int64_t end = at + static_cast<int64_t>(kTagHeaderBytes) + length;
    if (end > size) return giveUp("a tag cut off");
    const auto payload = tag->subspan(kTagHeaderBytes);
    const bool media = (type == kAudioTag || type == kVideoTag) && length > 0;
    if (length > 0 && !firstTagTime) firstTagTime = time;
    if (media) {
      if (time >= (int64_t{1} << 31)) return giveUp("a time past 31 bits");
      if (!firstTime) firstTime = time;
      if (time < *firstTime - kMinute || time < *firstTagTime - kMinute)
        return giveUp("a time that goes back");
    }
    if (media && type == kVideoTag) {
      if (payload.empty()) return giveUp("a read error");
      const uint8_t flags = payload[0];
      if ((flags >> 4) != kVideoInfoFrame) {
        // Also a codec that changes: the file's stream is of H.264.
        if ((flags & 0x0F) != kAvc) return giveUp("a video codec other than H.264");
        if (length < 5 || payload.size() < 5) return giveUp("a short AVC tag");
        const uint8_t packetType = payload[1];
        const int32_t offset = static_cast<int32_t>((Big(payload.data() + 2, 3) + 0xFF800000u) ^ 0xFF800000u);
        if (offset < 0 || offset > kLargestCompositionOffset)
          return giveUp("a composition offset the demultiplexer treats apart");
        const uint64_t frame = static_cast<uint64_t>(length - 5);
        // A sequence header is the stream's parameters, no frame; an empty tag no packet.
        if (packetType != 0 && frame > 0) {
          const auto head = payload.subspan(5, std::min<size_t>(payload.size() - 5, frame));
          tally.AddVideo(time, frame, head.first(std::min(head.size(), headBytes)),
                         (flags >> 4) == 1, time + offset);
        }
      }
    } else if (media && type == kAudioTag && withAudio) {
      if (payload.empty()) return giveUp("a read error");
      const uint8_t format = payload[0] >> 4;
      if (format != kAac && format != kMp3) return giveUp("an audio format other than AAC or MP3");
      if (audioFormat && *audioFormat != payload[0]) return giveUp("an audio format change");
      audioFormat = payload[0];
      if (format == kAac) {
        if (length < 2 || payload.size() < 2) return giveUp("a short AAC tag");
        if (payload[1] != 0 && length > 2) tally.AddAudio(time, static_cast<uint64_t>(length - 2), true);
      } else if (length > 1) {
        tally.AddAudio(time, static_cast<uint64_t>(length - 1), true);
      }
    }
    // The demultiplexer resynchronises on a tag whose trailing size does not match (and drops
    // its packet): the walk gives up, and its tally with it. Read after the tag's bytes are
    // used, which the window's next read replaces.
    if (end + 4 <= size) {
      const auto trailer = window.At(end, 4);
      if (!trailer || trailer->size() < 4) return giveUp("a read error at a tag's size");
      if (Big(trailer->data(), 4) != length + static_cast<int64_t>(kTagHeaderBytes))
        return giveUp("a tag size out of step");
    }
    // Where the packets lie: the tag, its header and trailing size with it.
    if (media) tally.Spans().Add(at, static_cast<uint64_t>(end + 4 - at));
    at = end + 4;
  }
  if (watch.Stopped()) return {WalkEnd::Stopped, {}};
  return {WalkEnd::Finished, {}};
}

}  // namespace media
