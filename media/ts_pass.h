#pragma once
// The packet pass of a transport stream by our own walk (media/ts_walk.h): the file is read in
// large blocks beside libavformat's reading, and each packet of the video and the audio stream
// goes to the tally as the demultiplexer's packet loop would give it.
#include "media/frame_tally.h"
#include "media/input_bytes.h"
#include "media/ts_walk.h"

namespace media {

enum class WalkEnd {
  Finished,
  GaveUp,   // something the walk does not follow exactly; the tally is to be thrown away
  Stopped,  // the watch said stop
};

WalkEnd WalkTransportStream(const InputBytes& input, MeasureWatch& watch, const TsStreams& streams,
                            FrameTally& tally);

}  // namespace media
