#pragma once
// Sums one stream's packets as they come (sizes, keyframes, times) and finds the most bytes
// in any one second. Plain C++: the tests feed it packets directly.
#include <cstdint>
#include <optional>
#include <vector>

namespace media {

class PacketTally {
 public:
  // Times are in ticks of numerator/denominator seconds (the stream's time base).
  PacketTally(int timeBaseNumerator, int timeBaseDenominator);

  // One packet, in any order (presentation times come out of order where frames are reordered).
  // A packet without a time counts for the sizes but not for the duration or the windows.
  void Add(std::optional<int64_t> time, uint64_t bytes, bool keyframe);
  // The rest of the last packet's frame, carried in a packet of its own.
  void AddToLast(uint64_t bytes, bool keyframe);

  uint64_t Packets() const { return packets_; }
  uint64_t Keyframes() const { return keyframes_; }
  uint64_t Bytes() const { return bytes_; }
  // From the first frame's time to the end of the last, taking the last frame to last as long
  // as the average one: the time span × timed frames / (timed frames − 1). Absent with fewer
  // than two timed frames or no time between them.
  std::optional<double> DurationSeconds() const;
  // The most bytes of packets whose times lie in one window [t, t + 1 s), t a packet's time.
  uint64_t PeakSecondBytes();
  // The time within pauses between frames (see GapSeconds in coverage.h).
  double GapSeconds();

 private:
  struct Timed {
    int64_t time;
    uint64_t bytes;
  };
  bool AtLeastOneSecondApart(int64_t earlier, int64_t later) const;
  void SortByTime();

  int64_t numerator_;
  int64_t denominator_;
  uint64_t packets_ = 0;
  uint64_t keyframes_ = 0;
  uint64_t bytes_ = 0;
  int64_t lowest_ = 0;
  int64_t highest_ = 0;
  std::vector<Timed> timedPackets_;
  bool lastKeyframe_ = false;
  bool lastTimed_ = false;
};

}  // namespace media
