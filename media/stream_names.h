#pragma once
// The names a person reads for codecs, containers and streams.
#include <string>

struct AVStream;

namespace media {

// "H.264", "H.265", "MJPEG", ... for the common video codecs, else FFmpeg's long name.
std::string CodecDisplayName(int codecId);
std::string CodecShortName(int codecId);

// "Video 2: H.265, 1920 x 1080 (front door)": the position among the video streams (from 1),
// the codec, the size when known and the stream's title or language when it has one.
std::string VideoStreamDisplayName(const AVStream& stream, size_t position);

}  // namespace media
