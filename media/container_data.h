#pragma once
// Where a container keeps data of its own rather than frames: an MP4 file's header and index,
// which in a long recording of a low rate passes 1 % of the file. It is no stretch without
// frames, so it counts as covered.
#include "media/coverage.h"
#include "media/input_bytes.h"

struct AVInputFormat;

namespace media {

// Notes the file's top-level boxes other than media data in spans, for the MP4/MOV
// demultiplexer; nothing for other formats. Stops at the first box it does not know (a tail of
// zeros, damage), which stays uncovered.
void AddContainerData(const InputBytes& input, const AVInputFormat& format, ByteSpans& spans);

}  // namespace media
