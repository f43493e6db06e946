#pragma once
// Walks the tags of an FLV file and gives the packets of its H.264 video and its AAC or MP3
// audio as libavformat's demultiplexer (FFmpeg 5.1) gives them, reading only the tag headers
// and the first bytes of each frame: an FLV tag holds one frame, so its payload need not be
// copied. What the walk does not follow exactly (another codec, a codec that changes, a tag
// whose trailing size does not match, encrypted tags, negative composition offsets, times past
// 31 bits or that go back by more than a minute) makes it give up, and the caller reads the
// file the demultiplexer's way instead.
#include <cstdint>
#include <string>

#include "media/frame_tally.h"
#include "media/input_bytes.h"
#include "media/walk_end.h"

namespace media {

struct FlvWalkResult {
  WalkEnd end = WalkEnd::GaveUp;
  std::string trouble;  // why it gave up
};

// headBytes: how many of a video frame's first bytes go to the tally.
FlvWalkResult WalkFlv(const InputBytes& input, MeasureWatch& watch, bool withAudio,
                      size_t headBytes, FrameTally& tally);

}  // namespace media
