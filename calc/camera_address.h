#pragma once
// A camera's stream address as a user types it, "rtsp://user:password@host:port/path" or with
// rtsps, parsed so that the user and password can be kept apart: they are used to open the
// stream and never shown, written or kept. Plain C++: the plan reader checks a kept address
// with the same rules.
#include <optional>
#include <string>
#include <string_view>

inline constexpr size_t kLongestCameraAddress = 1024;

struct CameraAddress {
  std::string scheme;     // "rtsp" or "rtsps", in lower case
  std::string authority;  // host and port as typed, without user and password
  std::string rest;       // the path and query from the first "/", "?" or "#" after the host
  std::string user;       // percent-decoded; empty when none was given
  std::string password;
  bool hadCredentials = false;  // the address held "user@" or "user:password@"

  // The address as it is shown and kept: without user and password.
  std::string Shown() const { return scheme + "://" + authority + rest; }
  // The address to open, with the user and password percent-encoded into it; without them when
  // the user is empty.
  std::string WithCredentials(const std::string& user, const std::string& password) const;
  bool operator==(const CameraAddress&) const = default;
};

// True for a text that names the rtsp or rtsps scheme ("RTSP://" too), whatever follows.
bool NamesCameraScheme(std::string_view text);

// Why the text is no camera address (another scheme, no host, a port that is no port, a space
// or control character, longer than kLongestCameraAddress); nothing when it is one.
std::optional<std::string> CameraAddressProblem(std::string_view text);

// Nothing when CameraAddressProblem finds one.
std::optional<CameraAddress> ParseCameraAddress(std::string_view text);

// Where a user and password stand in a text that may be an address: from after its scheme's
// "://" (or "rtsp:" and the like without slashes) to the last "@" of the text, whatever they
// hold ("/", "#", "?", "@", "%", control characters) and however long. A path of an address
// cannot hold a raw "@" so (it is written %40): an "@" ends a user and password wherever it is.
struct UserInformationSpan {
  size_t begin = 0;  // the user's first byte
  size_t at = 0;     // the "@" after the password
};
std::optional<UserInformationSpan> FindUserInformation(std::string_view text);

// The text as every output shows it (messages, JSON, the plan's problems): the user and
// password that FindUserInformation finds left out, whether or not the text is an address.
std::string WithoutUserInformation(std::string_view text);
