#pragma once
// Reads the headers at the start of each video packet (H.264 and H.265 parameter sets and the
// first slice header) with FFmpeg's bit-stream parser, to learn whether a frame is a keyframe
// and the picture size where the container does not say. Only the first bytes of a packet are
// looked at, and no decoder is involved.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

struct AVCodecParserContext;
struct AVCodecContext;

namespace media {

class FrameHeaders {
 public:
  // Parameter sets, supplemental data and the first slice header fit well within this; the
  // rest of a frame is picture data that says nothing more.
  static constexpr size_t kHeaderBytes = 8 * 1024;

  // Absent when FFmpeg has no parser for the codec. The codec's extradata (an avcC or hvcC
  // record) tells frames of length-prefixed units (MP4, FLV) from those with start codes.
  static std::unique_ptr<FrameHeaders> ForCodec(int codecId,
                                                std::span<const uint8_t> extradata = {});
  ~FrameHeaders();
  FrameHeaders(const FrameHeaders&) = delete;
  FrameHeaders& operator=(const FrameHeaders&) = delete;

  struct Frame {
    std::optional<bool> keyframe;  // absent when the headers did not say
    int width = 0;                 // 0 until a parameter set gave it
    int height = 0;
    // Frames per second as the stream's timing information says (H.264 and H.265 parameter
    // sets); 0 until one gave it.
    int rateNumerator = 0;
    int rateDenominator = 0;
    int repeatPicture = 0;  // the parser's repeat_pict: fields beyond the first, in halves
    // The times given, as the parser leaves them: an H.264 parser fills those missing from
    // the picture timing of the stream's buffering model.
    std::optional<int64_t> pts;
    std::optional<int64_t> dts;
  };
  // One whole frame's packet.
  Frame Read(std::span<const uint8_t> packet);
  // The same with the packet's times, in ticks of the time base.
  Frame Read(std::span<const uint8_t> packet, std::optional<int64_t> pts,
             std::optional<int64_t> dts, int timeBaseNumerator, int timeBaseDenominator);

 private:
  FrameHeaders(AVCodecParserContext* parser, AVCodecContext* codec);
  AVCodecParserContext* parser_;
  AVCodecContext* codec_;  // the parser's scratch context; never opened
  std::vector<uint8_t> head_;
};

}  // namespace media
