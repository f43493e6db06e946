#pragma once
// Measures a camera's live stream, read over RTSP (or RTSPS) for a chosen time, with the same
// figures as a recording: the stream's packets go through the tallies of a file's. Nothing is
// decoded, and nothing but the typed address is opened: the rtsp demultiplexer may use TCP (or
// TLS), and RTP over UDP where asked, and no further connection once the first one is up, so a
// redirect to another address or scheme is refused.
//
// Runs on the caller's thread until the time is up; a window runs it on a worker thread.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "media/camera_frame_times.h"
#include "media/measure_recording.h"

namespace media {

// The range a user chooses from; MeasureCamera itself takes any positive duration.
inline constexpr std::chrono::seconds kShortestCameraDuration{10};
inline constexpr std::chrono::seconds kLongestCameraDuration{24 * 3600};
inline constexpr std::chrono::seconds kDefaultCameraDuration{60};
// How long a camera may take to answer and to send its first frame.
inline constexpr std::chrono::seconds kCameraAnswerLimit{10};
// How long a streaming camera may send nothing before it counts as stopped.
inline constexpr std::chrono::seconds kCameraSilenceLimit{5};

struct CameraOptions {
  std::string address;   // rtsp:// or rtsps://, with or without user and password
  std::string user;      // when given, replaces a user and password in the address
  std::string password;
  std::chrono::milliseconds duration = kDefaultCameraDuration;  // from the first frame
  bool udp = false;      // RTP over UDP; over the RTSP connection (TCP) otherwise
  std::optional<size_t> videoStream;  // the position among the video streams; the first if not
  // The part of the duration done, from the measuring thread; false stops the measurement, and
  // the figures so far are given.
  MeasureProgress progress;
  std::chrono::milliseconds answerLimit = kCameraAnswerLimit;
  std::chrono::milliseconds silenceLimit = kCameraSilenceLimit;
};

struct CameraResult {
  // The figures (also those of a measurement that stopped early), or why there are none.
  MeasureResult result;
  // With figures: why they cover less than the duration (cancelled, the camera stopped sending
  // or closed the stream).
  std::optional<MeasureError> endedEarly;
  // The address as shown and kept: without user and password; empty for an address that is not
  // one.
  std::string shownAddress;
  double seconds = 0;  // how long the stream was read, from its first frame
};

CameraResult MeasureCamera(const CameraOptions& options);

}  // namespace media
