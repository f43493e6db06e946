#pragma once
// The access units of an H.264 stream in start-code form, fed in pieces. Plain C++.
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace media {

// Finds the access units of an H.264 stream as FFmpeg's H.264 parser does: a unit starts at a
// parameter set, supplemental data or access unit delimiter after a slice, or at a slice whose
// first macroblock does not come after the last slice's.
class H264Units {
 public:
  // A unit starts at `start` (with the zero before its start code), found at byte `found`.
  using Found = std::function<void(uint64_t start, uint64_t found)>;

  // False on a unit the walk does not follow.
  bool Feed(std::span<const uint8_t> bytes, uint64_t offset, const Found& found);

 private:
  bool Unit(uint8_t header, uint64_t offset, const Found& found);
  bool SliceByte(uint8_t byte, uint64_t offset, const Found& found);

  // The last three bytes fed (0xFF before any).
  std::array<uint8_t, 3> last_{0xFF, 0xFF, 0xFF};
  enum class Next { StartCode, Header, Slice } next_ = Next::StartCode;
  uint64_t startCode_ = 0;  // where the unit being read begins
  bool sliceSeen_ = false;
  uint32_t lastMacroblock_ = 0;
  std::vector<uint8_t> sliceBytes_;
};

}  // namespace media
