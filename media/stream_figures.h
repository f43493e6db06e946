#pragma once
// The figures of a measured video stream and the audio beside it, from the tallies of their
// packets: one rule for a file, whichever way it was read, and for a camera's live stream.
#include <optional>

#include "media/measure_recording.h"
#include "media/packet_figures.h"
#include "media/recording_figures.h"

struct AVStream;

namespace media {

// Fills figures.video (and figures.audio where audio has packets); the picture size of the
// stream's parameters wins over one a frame header gave. An error when the video holds too few
// timed frames to measure.
std::optional<MeasureError> FiguresFromTallies(const AVStream& video, const AVStream* audio,
                                               PacketTally& videoTally,
                                               std::optional<PacketTally>& audioTally,
                                               RecordingFigures& figures);

}  // namespace media
