#include "calc/camera_address.h"

#include <algorithm>
#include <cctype>

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           return a == std::tolower(static_cast<unsigned char>(b));
         });
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> PercentDecoded(std::string_view text) {
  std::string decoded;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      decoded += text[i];
      continue;
    }
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = HexValue(text[i + 1]);
    const int low = HexValue(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    decoded += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return decoded;
}

std::string PercentEncoded(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~') {
      encoded += c;
    } else {
      encoded += '%';
      encoded += kHex[byte >> 4];
      encoded += kHex[byte & 0xF];
    }
  }
  return encoded;
}

bool HostCharacter(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_';
}

// "host", "host:port", "[v6]" or "[v6]:port"; the port from 1 to 65535.
bool IsHostAndPort(std::string_view authority) {
  std::string_view host = authority;
  std::string_view port;
  if (!authority.empty() && authority[0] == '[') {
    const size_t close = authority.find(']');
    if (close == std::string_view::npos || close < 2) return false;
    const std::string_view inside = authority.substr(1, close - 1);
    if (!std::all_of(inside.begin(), inside.end(), [](char c) {
          return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.';
        }))
      return false;
    host = {};
    if (close + 1 < authority.size()) {
      if (authority[close + 1] != ':') return false;
      port = authority.substr(close + 2);
      if (port.empty()) return false;
    }
  } else {
    const size_t colon = authority.find(':');
    if (colon != std::string_view::npos) {
      host = authority.substr(0, colon);
      port = authority.substr(colon + 1);
      if (port.empty()) return false;
    }
    if (host.empty() || !std::all_of(host.begin(), host.end(), HostCharacter)) return false;
  }
  if (port.empty()) return true;
  if (port.size() > 5 || !std::all_of(port.begin(), port.end(), [](char c) {
        return c >= '0' && c <= '9';
      }))
    return false;
  const int number = std::stoi(std::string(port));
  return number >= 1 && number <= 65535;
}

struct Parsed {
  std::optional<CameraAddress> address;
  std::string problem;
};

Parsed Parse(std::string_view text) {
  if (text.size() > kLongestCameraAddress)
    return {std::nullopt, "longer than " + std::to_string(kLongestCameraAddress) + " bytes"};
  if (std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte <= 0x20 || byte >= 0x7F;
      }))
    return {std::nullopt, "it holds a space, a control character or a character outside ASCII"};
  CameraAddress address;
  if (StartsWithNoCase(text, "rtsps://")) {
    address.scheme = "rtsps";
  } else if (StartsWithNoCase(text, "rtsp://")) {
    address.scheme = "rtsp";
  } else {
    return {std::nullopt, "a camera is read from an rtsp:// or rtsps:// address only"};
  }
  const auto userInformation = FindUserInformation(text);
  text.remove_prefix(address.scheme.size() + 3);
  if (userInformation) {
    address.hadCredentials = true;
    const std::string_view userInfo =
        text.substr(0, userInformation->at - userInformation->begin);
    const size_t colon = userInfo.find(':');
    const auto user = PercentDecoded(userInfo.substr(0, colon));
    const auto password = PercentDecoded(
        colon == std::string_view::npos ? std::string_view() : userInfo.substr(colon + 1));
    if (!user || !password)
      return {std::nullopt, "its user or password holds a \"%\" that is not followed by two hex digits"};
    address.user = *user;
    address.password = *password;
    text.remove_prefix(userInfo.size() + 1);
  }
  const size_t end = std::min(text.find_first_of("/?#"), text.size());
  const std::string_view authority = text.substr(0, end);
  address.rest = std::string(text.substr(end));
  if (!IsHostAndPort(authority))
    return {std::nullopt, "it names no host, or a port that is not a number from 1 to 65535"};
  address.authority = std::string(authority);
  return {std::move(address), {}};
}

}  // namespace

std::string CameraAddress::WithCredentials(const std::string& withUser,
                                           const std::string& withPassword) const {
  if (withUser.empty()) return Shown();
  std::string userInfo = PercentEncoded(withUser);
  if (!withPassword.empty()) userInfo += ":" + PercentEncoded(withPassword);
  return scheme + "://" + userInfo + "@" + authority + rest;
}

bool NamesCameraScheme(std::string_view text) {
  return StartsWithNoCase(text, "rtsp://") || StartsWithNoCase(text, "rtsps://");
}

std::optional<std::string> CameraAddressProblem(std::string_view text) {
  Parsed parsed = Parse(text);
  if (parsed.address) return std::nullopt;
  return parsed.problem;
}

std::optional<CameraAddress> ParseCameraAddress(std::string_view text) {
  return Parse(text).address;
}

std::optional<UserInformationSpan> FindUserInformation(std::string_view text) {
  size_t begin = std::string_view::npos;
  if (const size_t slashes = text.find("://"); slashes != std::string_view::npos) {
    begin = slashes + 3;
  } else {
    // "rtsp:user:password@host": a scheme of two letters at least (not a drive letter).
    size_t letters = 0;
    while (letters < text.size() && std::isalpha(static_cast<unsigned char>(text[letters])))
      ++letters;
    if (letters >= 2 && letters < text.size() && text[letters] == ':') begin = letters + 1;
  }
  const size_t at = text.rfind('@');
  if (begin == std::string_view::npos || at == std::string_view::npos || at < begin)
    return std::nullopt;
  return UserInformationSpan{begin, at};
}

std::string WithoutUserInformation(std::string_view text) {
  const auto span = FindUserInformation(text);
  if (!span) return std::string(text);
  return std::string(text.substr(0, span->begin)) + std::string(text.substr(span->at + 1));
}
