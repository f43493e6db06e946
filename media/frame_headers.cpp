#include "media/frame_headers.h"

#include <algorithm>
#include <utility>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace media {

namespace {

// The picture size in a JPEG picture's frame header (SOF0 to SOF15 but DHT, JPG and DAC), which
// FFmpeg's MJPEG parser does not read: the segments before it are stepped over by their lengths.
std::pair<int, int> JpegPictureSize(std::span<const uint8_t> bytes) {
  if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) return {0, 0};
  size_t at = 2;
  while (at + 4 <= bytes.size()) {
    if (bytes[at] != 0xFF) return {0, 0};
    const uint8_t marker = bytes[at + 1];
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    const size_t length = static_cast<size_t>(bytes[at + 2] << 8 | bytes[at + 3]);
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
      if (at + 9 > bytes.size() || length < 7) return {0, 0};
      return {bytes[at + 7] << 8 | bytes[at + 8], bytes[at + 5] << 8 | bytes[at + 6]};
    }
    if (marker == 0xD9 || marker == 0xDA || length < 2) return {0, 0};  // no frame header first
    at += 2 + length;
  }
  return {0, 0};
}

}  // namespace

std::unique_ptr<FrameHeaders> FrameHeaders::ForCodec(int codecId,
                                                    std::span<const uint8_t> extradata) {
  AVCodecParserContext* parser = av_parser_init(codecId);
  if (parser == nullptr) return nullptr;
  // Each packet is one whole frame: the parser reads its headers and does not look for where
  // frames end.
  parser->flags |= PARSER_FLAG_COMPLETE_FRAMES;
  AVCodecContext* codec = avcodec_alloc_context3(nullptr);
  if (codec == nullptr) {
    av_parser_close(parser);
    return nullptr;
  }
  codec->codec_id = static_cast<AVCodecID>(codecId);
  if (!extradata.empty() && extradata.size() < (1u << 20)) {
    codec->extradata =
        static_cast<uint8_t*>(av_mallocz(extradata.size() + AV_INPUT_BUFFER_PADDING_SIZE));
    if (codec->extradata != nullptr) {
      std::copy(extradata.begin(), extradata.end(), codec->extradata);
      codec->extradata_size = static_cast<int>(extradata.size());
    }
  }
  // The H.264 parser gives the frame rate in fields (two ticks a frame), as the decoder counts.
  if (codecId == AV_CODEC_ID_H264) codec->ticks_per_frame = 2;
  return std::unique_ptr<FrameHeaders>(new FrameHeaders(parser, codec));
}

FrameHeaders::FrameHeaders(AVCodecParserContext* parser, AVCodecContext* codec)
    : parser_(parser), codec_(codec) {}

FrameHeaders::~FrameHeaders() {
  av_parser_close(parser_);
  avcodec_free_context(&codec_);
}

FrameHeaders::Frame FrameHeaders::Read(std::span<const uint8_t> packet) {
  return Read(packet, std::nullopt, std::nullopt, 0, 1);
}

FrameHeaders::Frame FrameHeaders::Read(std::span<const uint8_t> packet,
                                       std::optional<int64_t> pts, std::optional<int64_t> dts,
                                       int timeBaseNumerator, int timeBaseDenominator) {
  codec_->pkt_timebase = AVRational{timeBaseNumerator, timeBaseDenominator};
  const size_t length = std::min(packet.size(), kHeaderBytes);
  // Every MJPEG frame is a picture of its own; its size is all there is to read.
  if (codec_->codec_id == AV_CODEC_ID_MJPEG) {
    Frame frame;
    frame.keyframe = true;
    const auto [width, height] = JpegPictureSize(packet.first(length));
    if (width > 0 && height > 0) {
      frame.width = width;
      frame.height = height;
    }
    return frame;
  }
  // The parser wants its input padded with zero bytes.
  head_.assign(length + AV_INPUT_BUFFER_PADDING_SIZE, 0);
  std::copy_n(packet.begin(), length, head_.begin());
  uint8_t* out = nullptr;
  int outSize = 0;
  parser_->key_frame = -1;
  av_parser_parse2(parser_, codec_, &out, &outSize, head_.data(), static_cast<int>(length),
                   pts.value_or(AV_NOPTS_VALUE), dts.value_or(AV_NOPTS_VALUE), 0);
  Frame frame;
  if (parser_->pts != AV_NOPTS_VALUE) frame.pts = parser_->pts;
  if (parser_->dts != AV_NOPTS_VALUE) frame.dts = parser_->dts;
  if (parser_->key_frame >= 0) frame.keyframe = parser_->key_frame == 1;
  if (parser_->width > 0 && parser_->height > 0) {
    frame.width = parser_->width;
    frame.height = parser_->height;
  }
  frame.repeatPicture = parser_->repeat_pict;
  if (codec_->framerate.num > 0 && codec_->framerate.den > 0) {
    frame.rateNumerator = codec_->framerate.num;
    frame.rateDenominator = codec_->framerate.den;
  }
  return frame;
}

}  // namespace media
