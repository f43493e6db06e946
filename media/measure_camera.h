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
#include <span>
#include <string>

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

// The times of a camera's H.264 or H.265 packets as the RTSP demultiplexer gives them (one
// packet per NAL unit or fragment of one, as the RTP payload carries them), made steady: on a
// stream's first RTCP sender report libavformat moves that stream's times onto the other
// stream's clock, so that a frame can change its time halfway through its packets. A packet that
// cannot begin a frame (a later fragment, a later slice, or what follows a parameter set or SEI)
// keeps its frame's time, and the shift is carried over to the packets after it.
class CameraFrameTimes {
 public:
  enum class Codec { H264, H265, Other };
  explicit CameraFrameTimes(Codec codec) : codec_(codec) {}

  // The time to count the packet at; data is the packet's start. afterLoss: packets were lost
  // just before this one, which may then begin a frame whatever it holds.
  std::optional<int64_t> Steady(std::optional<int64_t> time, std::span<const uint8_t> data,
                                bool afterLoss = false);

 private:
  enum class Unit { Continuation, FirstOfFrame, PartOfFrame, Prefix };
  Unit Classify(std::span<const uint8_t> data) const;

  Codec codec_;
  int64_t shift_ = 0;
  std::optional<int64_t> frameTime_;
  bool prefixBefore_ = false;  // the packet before was a parameter set, SEI or delimiter
  bool anyBefore_ = false;
};

}  // namespace media
