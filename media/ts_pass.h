#pragma once
// The packet pass of a transport stream by our own walk (media/ts_walk.h): the file is read in
// large blocks beside libavformat's reading, and each packet of the video and the audio stream
// goes to the tally as the demultiplexer's packet loop would give it.
#include "media/frame_tally.h"
#include "media/input_bytes.h"
#include "media/ts_walk.h"
#include "media/walk_end.h"

namespace media {

WalkEnd WalkTransportStream(const InputBytes& input, MeasureWatch& watch, const TsStreams& streams,
                            FrameTally& tally);

}  // namespace media
