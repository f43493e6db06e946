#pragma once
// What a demultiplexer's header leaves open about the streams, and the reading that finds out.
#include "media/input_bytes.h"

struct AVFormatContext;

namespace media {

// Where streams appear with their packets (MPEG-PS, FLV, a second program of a transport
// stream), or a stream's codec is known only from its packets (audio in private PES packets of
// an M2TS file), the header does not tell.
bool StreamsStillToCome(const AVFormatContext& format);

// Reads packets until the streams are known: 5 MB once a video stream is there (as much as
// ffprobe looks at), up to 50 MB while none is, or the end. 0, or libavformat's error where
// nothing named a stream. The packets are dropped: the caller starts again from the start.
int ReadUntilStreamsKnown(AVFormatContext& format, MeasureWatch& watch);

// Whether the first frames' presentation times are their decode times. Where frames are
// reordered (B-frames), an index, which holds decode times only, cannot give the presentation
// span. Reads a few packets.
bool PresentedInDecodeOrder(AVFormatContext& format, int videoIndex);

}  // namespace media
