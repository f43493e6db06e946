#include "calc/text_format.h"

#include <array>
#include <charconv>

std::string FormatFixed(double value, int decimals) {
  // Large enough for the widest double in fixed notation (309 digits) and the decimals.
  std::array<char, 400> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                    std::chars_format::fixed, decimals);
  if (result.ec != std::errc()) return std::string();
  return std::string(buffer.data(), result.ptr);
}

std::string FormatStorageTB(double terabytes) {
  constexpr double kOneOver1024 = 0.0009765625;
  if (terabytes < kOneOver1024) return FormatFixed(terabytes * 1024 * 1024, 3) + " MB";
  if (terabytes < 1) return FormatFixed(terabytes * 1024, 3) + " GB";
  return FormatFixed(terabytes, 3) + " TB";
}

std::string FormatGeneral(double value, int precision) {
  std::array<char, 400> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                    std::chars_format::general, precision);
  if (result.ec != std::errc()) return std::string();
  return std::string(buffer.data(), result.ptr);
}
