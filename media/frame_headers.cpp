#include "media/frame_headers.h"

#include <algorithm>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace media {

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
  // The parser wants its input padded with zero bytes.
  const size_t length = std::min(packet.size(), kHeaderBytes);
  head_.assign(length + AV_INPUT_BUFFER_PADDING_SIZE, 0);
  std::copy_n(packet.begin(), length, head_.begin());
  uint8_t* out = nullptr;
  int outSize = 0;
  parser_->key_frame = -1;
  av_parser_parse2(parser_, codec_, &out, &outSize, head_.data(), static_cast<int>(length),
                   AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
  Frame frame;
  if (parser_->key_frame >= 0) frame.keyframe = parser_->key_frame == 1;
  if (parser_->width > 0 && parser_->height > 0) {
    frame.width = parser_->width;
    frame.height = parser_->height;
  }
  if (codec_->framerate.num > 0 && codec_->framerate.den > 0) {
    frame.rateNumerator = codec_->framerate.num;
    frame.rateDenominator = codec_->framerate.den;
  }
  return frame;
}

}  // namespace media
