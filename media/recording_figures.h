#pragma once
// The figures of one recording, as read from its container without decoding a frame.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace media {

// One video stream of a file, as a list of choices names it.
struct VideoStreamName {
  int containerIndex = 0;  // the stream's number in the container
  std::string name;        // "Video 2: H.265, 1920 x 1080 (front door)"
};

// Where the frame rate came from.
enum class FrameRateSource {
  Times,         // the container's times
  StreamTiming,  // a raw stream's own timing information
  Given,         // MeasureOptions::frameRate, for a raw stream without timing information
};

struct VideoFigures {
  std::string codec;      // "H.264", "H.265", "MJPEG", else FFmpeg's long name of the codec
  std::string codecName;  // FFmpeg's short name ("h264", "hevc", "mjpeg", ...)
  int width = 0;          // 0 when the container does not say and no frame header gave it
  int height = 0;
  double frameRate = 0;        // average frames per second over the recording
  FrameRateSource frameRateSource = FrameRateSource::Times;
  double durationSeconds = 0;  // from the earliest presentation to the end of the last frame
  uint64_t frames = 0;
  uint64_t keyframes = 0;
  double keyframeInterval = 0;  // average frames from one keyframe to the next; 0: none marked
  uint64_t bytes = 0;           // the sum of the frames' sizes
  double averageKbps = 0;       // bytes over the duration, kbit/s (1 kbit = 1000 bits)
  double peakKbps = 0;          // the most bytes in any one second, kbit/s
  // Where the times jump (files joined end to end, a clock set anew): the seconds measured
  // before each jump. The figures are those of the parts of continuous time, added up.
  std::vector<double> jumpsAtSeconds;
};

struct AudioFigures {
  std::string codec;  // FFmpeg's long name ("AAC (Advanced Audio Coding)")
  std::string codecName;
  uint64_t bytes = 0;
  double averageKbps = 0;  // over the video's duration
};

// How much of the file and of the time the packets measured cover: less than all where part of
// the file holds none (a tail of zeros, a damaged stretch), the frames pause, or the file ends
// before the media its index describes. The container's own headers and index, and the bytes
// of a raw stream, count as covered.
struct PacketCoverage {
  uint64_t fileBytes = 0;
  uint64_t coveredBytes = 0;  // the file less its stretches without packets
  double seconds = 0;         // the video's duration
  double coveredSeconds = 0;  // the duration less the pauses between frames
  // Where the file ends before the media its index describes (cut short in copying, a recorder
  // that stopped): the bytes and the seconds the index describes; 0 for a file not cut.
  uint64_t describedBytes = 0;
  double describedSeconds = 0;
  bool Cut() const { return describedBytes > fileBytes; }
  bool Whole() const {
    return !Cut() && coveredBytes >= fileBytes && coveredSeconds >= seconds;
  }
};

struct RecordingFigures {
  std::string container;  // FFmpeg's long name of the format ("QuickTime / MOV")
  std::vector<VideoStreamName> videoStreams;
  size_t measuredStream = 0;  // the position in videoStreams of the stream measured
  VideoFigures video;
  std::optional<AudioFigures> audio;  // the first audio stream, when there is one
  bool fromIndex = false;  // the container's index gave the sizes and times; no payload read
  PacketCoverage coverage;
};

}  // namespace media
