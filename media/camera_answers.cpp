/*
 * Checks the header lines of a camera's answer and records a refusal when the body announced is
 * too large or, over UDP, when the transport source is not the camera. HeardLine sorts the lines,
 * CheckSource cuts the host out of a Transport line, and IsCameraHost compares it by name, then by
 * numeric address, with what the constructor stored. Nothing here stops the reading: the first
 * refusal is kept, and the caller has to look at Refusal().
 */
#include "media/camera_answers.h"

#include <netdb.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace media {

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) ==
                  std::tolower(static_cast<unsigned char>(b));
         });
}

}  // namespace

// The host of an authority ("host", "host:port", "[v6]:port") and its port, 0 when none.
std::pair<std::string, int> HostAndPort(const std::string& authority) {
  std::string host = authority;
  std::string port;
  if (!authority.empty() && authority[0] == '[') {
    // In "[::1]:554" the bracket closes at index 4, so the host is "::1" and the port starts at
    // index 6, past "]:".
    const size_t close = authority.find(']');
    host = authority.substr(1, close - 1);
    if (close + 1 < authority.size()) port = authority.substr(close + 2);
  } else if (const size_t colon = authority.find(':'); colon != std::string::npos) {
    host = authority.substr(0, colon);
    port = authority.substr(colon + 1);
  }
  // Lower case lets callers compare hosts with a plain ==.
  std::transform(host.begin(), host.end(), host.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return {host, port.empty() ? 0 : std::stoi(port)};
}

// The numeric addresses a host stands for ("127.0.0.1" for itself, a name's from the
// resolver, as the demultiplexer connects to them).
std::vector<std::string> NumericAddresses(const std::string& host, int flags) {
  std::vector<std::string> numeric;
  addrinfo hints{};
  hints.ai_flags = flags;
  // One socket type, or the resolver could list an address once for each type.
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0) return numeric;
  for (const addrinfo* one = found; one != nullptr; one = one->ai_next) {
    char text[NI_MAXHOST];
    if (getnameinfo(one->ai_addr, one->ai_addrlen, text, sizeof text, nullptr, 0,
                    NI_NUMERICHOST) == 0)
      numeric.emplace_back(text);
  }
  freeaddrinfo(found);
  return numeric;
}

void CameraAnswers::HeardLine(std::string_view line) {
  if (line.empty()) {
    headerBytes_ = 0;  // the header ends here
  } else if (StartsWithNoCase(line, "Content-Length:")) {
    const std::string value(line.substr(15));
    // strtoull skips blanks after the colon, gives 0 without digits and its largest value on
    // overflow, which the limit then refuses.
    const unsigned long long length = std::strtoull(value.c_str(), nullptr, 10);
    if (length > kLargestCameraAnswer) {
      Refuse("the camera's answer announces " + std::to_string(length) +
             " bytes, more than the " + Limit() + " read from a camera");
    }
  } else if (udp_ && StartsWithNoCase(line, "Transport:")) {
    CheckSource(line);
  }
}

void CameraAnswers::CheckSource(std::string_view line) {
  std::string lower(line);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const size_t at = lower.find(";source=");
  if (at == std::string::npos) return;
  const size_t begin = at + 8;
  // The value ends at the next parameter or transport, or with the line, where npos gives way to
  // the line's size.
  const size_t end = std::min(lower.find_first_of(";,", begin), lower.size());
  std::string source(line.substr(begin, end - begin));
  while (!source.empty() && std::isspace(static_cast<unsigned char>(source.back())))
    source.pop_back();
  if (IsCameraHost(source)) return;
  Refuse("the camera named another host (" + source +
         ") to send its video from, and only the camera's own host is contacted");
}

bool CameraAnswers::IsCameraHost(const std::string& source) const {
  if (HostAndPort(source).first == place_.first) return true;
  // AI_NUMERICHOST prevents a lookup, so a name other than the camera's yields no addresses and is
  // refused. The test for an empty list is needed because all_of holds for one.
  const std::vector<std::string> numeric = NumericAddresses(source, AI_NUMERICHOST);
  return !numeric.empty() &&
         std::all_of(numeric.begin(), numeric.end(), [this](const std::string& one) {
           return std::find(cameraHosts_.begin(), cameraHosts_.end(), one) !=
                  cameraHosts_.end();
         });
}

}  // namespace media
