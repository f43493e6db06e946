#pragma once
// Walks the packs of an MPEG program stream and gives the frames of its H.264 video and its
// MPEG audio as libavformat's demultiplexer and frame parsers (FFmpeg 5.1) give them, timed
// the same way: a frame takes the times of the PES packet in which the parser finds its start,
// where that packet began after the frame before started; otherwise it has none (the tally's
// frame headers then fill in what the parser derives from the picture timing). The video
// payload is scanned for start codes only; of each frame the first bytes go to the tally.
// What the walk does not follow exactly (bytes between packets, a start code the demultiplexer
// does not know, a PES header it would resynchronise on, NAL units other than slices,
// parameter sets and supplemental data, an audio header that changes, times near the 33-bit
// wrap, a file cut off mid-packet) makes it give up, and the caller reads the file the
// demultiplexer's way instead.
#include <cstdint>
#include <string>

#include "media/frame_tally.h"
#include "media/input_bytes.h"
#include "media/walk_end.h"

namespace media {

struct PsStreams {
  int videoId = 0xE0;  // the PES stream id
  int audioId = -1;    // -1: no audio
  size_t headBytes = 8 * 1024;
};

struct PsWalkResult {
  WalkEnd end = WalkEnd::GaveUp;
  std::string trouble;  // why it gave up
};

PsWalkResult WalkPs(const InputBytes& input, MeasureWatch& watch, const PsStreams& streams,
                    FrameTally& tally);

}  // namespace media
