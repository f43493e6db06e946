#pragma once
// What a camera answers, as libavformat's RTSP demultiplexer reads it: the rules an answer must
// keep (its size, the host its RTP comes from, one redirect within the camera), checked while it
// arrives.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/camera_address.h"
#include "media/measure_recording.h"

namespace media {

// The most a camera's answer may hold in its header, or in its body (the session description);
// a larger one is refused as soon as it passes the limit, and never held.
inline constexpr uint64_t kLargestCameraAnswer = 1024 * 1024;

// The host of an authority ("host", "host:port", "[v6]:port") and its port, 0 when none.
std::pair<std::string, int> HostAndPort(const std::string& authority);
// The numeric addresses a host stands for, as the demultiplexer connects to them.
std::vector<std::string> NumericAddresses(const std::string& host, int flags);

// What the camera answers, as the RTSP demultiplexer reads it (its notes name every byte and
// line of an answer's header): the rules an answer must keep, checked while it arrives, so
// that the measurement stops before the demultiplexer acts on one that breaks them.
class CameraAnswers {
 public:
  // udp: the RTP packets come over UDP, from the host the answer to SETUP names.
  CameraAnswers(const CameraAddress& address, bool udp)
      : address_(address), place_(HostAndPort(address.authority)), udp_(udp) {
    if (udp_) cameraHosts_ = NumericAddresses(place_.first, 0);
  }

  void HeardByte() {
    if (++headerBytes_ > kLargestCameraAnswer && !refusal_)
      Refuse("the camera's answer has a header longer than " + Limit() + ", which is not read");
  }

  void HeardLine(std::string_view line);

  // True when the redirect goes to the same scheme, host and port, and is the first.
  bool HeardRedirect(std::string_view target) {
    redirected_ = true;
    const auto to = ParseCameraAddress(target);
    if (followed_ || !to || to->scheme != address_.scheme ||
        HostAndPort(to->authority) != place_)
      return false;
    followed_ = true;
    return true;
  }

  bool Redirected() const { return redirected_; }
  bool Followed() const { return followed_; }
  const std::optional<MeasureError>& Refusal() const { return refusal_; }

 private:
  static std::string Limit() { return std::to_string(kLargestCameraAnswer / (1024 * 1024)) + " MB"; }
  void Refuse(std::string reason) {
    if (!refusal_) refusal_ = MeasureError{MeasureFailure::CannotOpen, std::move(reason)};
  }

  // A "source=" naming another host than the camera's would have the RTP and RTCP packets
  // sent to it and taken from it.
  void CheckSource(std::string_view line);

  bool IsCameraHost(const std::string& source) const;

  const CameraAddress& address_;
  std::pair<std::string, int> place_;
  bool udp_;
  std::vector<std::string> cameraHosts_;
  uint64_t headerBytes_ = 0;
  bool redirected_ = false;
  bool followed_ = false;
  std::optional<MeasureError> refusal_;
};

}  // namespace media
