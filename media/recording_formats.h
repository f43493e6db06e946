#pragma once
// Which of libavformat's demultiplexers a measurement uses: those of the containers cameras and
// recorders write. Every other format is refused with what it is, and those that read other
// files or addresses named in their content with that reason.
#include <optional>
#include <span>
#include <string_view>

#include "media/input_bytes.h"
#include "media/measure_recording.h"

struct AVInputFormat;

namespace media {

// Whether a comma-separated list of names (a demultiplexer's "mov,mp4,m4a") holds the name.
bool NameListHas(const char* names, std::string_view wanted);

// The first names of the demultiplexers the allow-list holds.
std::span<const std::string_view> RecordingFormatNames();

// Absent for the format of a recording.
std::optional<MeasureError> RefusalOf(const AVInputFormat& format);

// Whether the bytes alone, without the file's name, point at the format probing found (a
// weak guess may rest on the name alone: a text renamed .mp4 is no MP4).
bool ContentAloneFits(const InputBytes& input, const AVInputFormat& found);

// A raw H.264, H.265 or MJPEG stream: its frames carry no times.
bool IsElementaryStream(const AVInputFormat& format);

}  // namespace media
