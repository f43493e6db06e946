#pragma once
// How much of a file and of its time the measured packets cover. A stretch of the file that
// holds none of them (a tail of zeros a recorder set aside, a damaged middle the demultiplexer
// skipped) and a pause between frames are measured as nothing, so the figures say so.
#include <cstdint>
#include <span>
#include <vector>

namespace media {

// A stretch without packets counts when it is at least this long and this part of the file:
// shorter ones are the container's own headers and indexes.
inline constexpr uint64_t kLeastUncoveredBytes = 1024 * 1024;
inline constexpr double kLeastUncoveredPart = 0.01;
// A pause between frames counts when it is longer than both of these.
inline constexpr double kLeastGapSeconds = 2;
inline constexpr double kLeastGapFrames = 25;  // times the usual time between frames

// Where the packets lie in the file, in any order.
class ByteSpans {
 public:
  // A packet of bytes from position on; a negative position (not known) is left out.
  void Add(int64_t position, uint64_t bytes);
  // The file's bytes less its stretches without packets; all of them when no position is known.
  uint64_t Covered(uint64_t fileBytes) const;

 private:
  struct Span {
    uint64_t begin;
    uint64_t end;
  };
  std::vector<Span> spans_;  // merged as they come where they touch or nearly do
};

// The time within pauses between frames, each less the usual time between frames (the median).
// intervals: the seconds from each frame to the next, in any order.
double GapSeconds(std::vector<double> intervals);

}  // namespace media
