/*
 * Builds display texts from numbers and flattens file texts to one line. The number functions
 * print into a local buffer through the DoubleToChars helpers and give an empty text if that
 * fails; FormatStorageTB picks a unit and leaves the digits to FormatFixed.
 */
#include "calc/text_format.h"

#include <array>

#include "calc/float_chars.h"

std::string FormatFixed(double value, int decimals) {
  // Large enough for the widest double in fixed notation (309 digits) and the decimals.
  std::array<char, 400> buffer{};
  const auto result = DoubleToCharsFixed(buffer.data(), buffer.data() + buffer.size(), value, decimals);
  if (result.ec != std::errc()) return std::string();
  return std::string(buffer.data(), result.end);
}

std::string FormatStorageTB(double terabytes) {
  constexpr double kOneOver1024 = 0.0009765625;
  // The unit is chosen before rounding: 0.0005 gives "524.288 MB" and 0.5 gives "512.000 GB", but
  // 0.9999999 is still below 1 and gives "1024.000 GB".
  if (terabytes < kOneOver1024) return FormatFixed(terabytes * 1024 * 1024, 3) + " MB";
  if (terabytes < 1) return FormatFixed(terabytes * 1024, 3) + " GB";
  return FormatFixed(terabytes, 3) + " TB";
}

std::string FormatCount(uint32_t value) { return std::to_string(value); }

std::string FormatGeneral(double value, int precision) {
  std::array<char, 400> buffer{};
  const auto result =
      DoubleToCharsGeneral(buffer.data(), buffer.data() + buffer.size(), value, precision);
  if (result.ec != std::errc()) return std::string();
  return std::string(buffer.data(), result.end);
}

std::string OnOneLine(std::string text) {
  // Most texts hold none of these bytes: one pass to find out, and the text back unchanged.
  constexpr std::string_view kFirstBytes = "\t\r\n\xC2\xE2";
  // C2 and E2 only begin the UTF-8 forms of NEL, U+2028 and U+2029; other characters begin with
  // them too, so a hit here is a candidate and not yet a break.
  size_t at = text.find_first_of(kFirstBytes);
  if (at == std::string::npos) return text;
  std::string shown = text.substr(0, at);
  while (at < text.size()) {
    const std::string_view rest = std::string_view(text).substr(at);
    size_t breakLength = 0;
    // Tested before the single CR, so that a CR LF pair becomes one space and not two.
    if (rest.starts_with("\r\n")) {
      breakLength = 2;
    } else if (rest[0] == '\t' || rest[0] == '\r' || rest[0] == '\n') {
      breakLength = 1;
    } else if (rest.starts_with("\xC2\x85")) {
      breakLength = 2;
    } else if (rest.starts_with("\xE2\x80\xA8") || rest.starts_with("\xE2\x80\xA9")) {
      breakLength = 3;
    }
    if (breakLength > 0) {
      shown += ' ';
      at += breakLength;
    } else {
      // A candidate that is no break, such as the E2 of a dash, is copied as it is; its remaining
      // bytes follow with the append below. Both branches move at least one byte on, so the loop
      // ends.
      shown += rest[0];
      ++at;
    }
    const size_t next = text.find_first_of(kFirstBytes, at);
    const size_t end = next == std::string::npos ? text.size() : next;
    shown.append(text, at, end - at);
    at = end;
  }
  return shown;
}
