#pragma once
// What a container's header and index tell before its packets are read: where the media its
// index lists ends, how long it says the video lasts, and whether one of our walks can follow
// its demultiplexer.
#include <cstdint>
#include <optional>

#include "media/ts_walk.h"

extern "C" {
#include <libavformat/avformat.h>
}

namespace media {

// Where the media the container's index lists ends: beyond the file's end in a file cut short.
int64_t IndexedEnd(AVStream& stream);
// The seconds the container says the video lasts; 0 where it does not.
double DescribedSeconds(const AVFormatContext& format, const AVStream& video);
// The walk follows the "flv" demultiplexer where the file has one video stream, of H.264, and
// at most one audio stream.
bool FlvWalkable(const AVFormatContext& format);
// The transport stream walk's streams for the chosen video and audio (-1: none), where it can
// follow the "mpegts" demultiplexer's times and programs; none where it cannot.
std::optional<TsStreams> TsWalkableStreams(AVFormatContext& format, int videoIndex, int audioIndex);

}  // namespace media
