#pragma once
// Sums one stream's packets as they come (sizes, keyframes, times) and finds the most bytes
// in any one second. A recording is taken as runs of continuous time: files joined end to end
// (or a clock that is set anew) make the times jump back, or forward by more than a pause, and
// each jump ends a run; the duration, the one-second windows and the pauses are those of the
// runs. Plain C++: the tests feed it packets directly.
#include <cstdint>
#include <optional>
#include <vector>

namespace media {

// A step back by more than this many frame intervals (more than reordered frames go back), or
// forward by more than the longest pause and as many intervals, is a jump that ends a run.
inline constexpr double kJumpFrames = 16;
// Longer than this the stream has not paused: its times jump (a file of an hour later joined on).
inline constexpr double kLongestPauseSeconds = 60;

class PacketTally {
 public:
  // Times are in ticks of numerator/denominator seconds (the stream's time base).
  PacketTally(int timeBaseNumerator, int timeBaseDenominator);

  // One packet, in any order (presentation times come out of order where frames are reordered).
  // The time places it in the one-second windows (the decode time where the container gives
  // one).
  void Add(std::optional<int64_t> time, uint64_t bytes, bool keyframe);
  // The presentation time and duration (0: not given) of the packet just added, where the
  // container gives them apart from its time.
  void Present(int64_t presentation, int64_t duration);
  // Where the stream ends by the container (the index of an MP4 or AVI file says so): the end
  // of the last frame, in place of a frame duration taken from the times.
  void SetEnd(int64_t end) { end_ = end; }
  // Times counted in frames of a stream without times of its own, once its rate is known.
  void SetTimeBase(int numerator, int denominator);
  // The rest of the last packet's frame, carried in a packet of its own.
  void AddToLast(uint64_t bytes, bool keyframe);

  uint64_t Packets() const { return packets_; }
  uint64_t Keyframes() const { return keyframes_; }
  uint64_t Bytes() const { return bytes_; }
  // The sum of the runs' presentation spans: each from its earliest presentation time to the
  // end of its latest frame, each frame lasting its given duration, else the smallest step
  // between two presentation times (the frame interval of any stream, also one of variable
  // rate). Without presentation times the packets' times stand for them. Absent with fewer than
  // two timed frames or no time between them.
  std::optional<double> DurationSeconds();
  // The seconds of each run, in the order they came; empty where DurationSeconds is absent.
  std::vector<double> RunSeconds();
  // The most bytes of packets of one run whose times lie in one window [t, t + 1 s), t a
  // packet's time.
  uint64_t PeakSecondBytes();
  // The time within pauses between frames of a run (see GapSeconds in coverage.h).
  double GapSeconds();

 private:
  struct Timed {
    int64_t time;
    uint64_t bytes;
  };
  struct Presented {
    int64_t time;
    int64_t duration;
    size_t packet = 0;  // the timed packet it came with, in timedPackets_
  };
  // Timed packets [begin, end) in the order they came, sorted by time within the run.
  struct Run {
    size_t begin;
    size_t end;
  };
  bool AtLeastOneSecondApart(int64_t earlier, int64_t later) const;
  double SecondsPerTick() const {
    return static_cast<double>(numerator_) / static_cast<double>(denominator_);
  }
  const std::vector<Run>& Runs();

  int64_t numerator_;
  int64_t denominator_;
  uint64_t packets_ = 0;
  uint64_t keyframes_ = 0;
  uint64_t bytes_ = 0;
  std::vector<Timed> timedPackets_;
  std::vector<Presented> presented_;
  std::vector<uint64_t> untimed_;  // the sizes of untimed packets since the last timed one
  std::optional<int64_t> end_;
  std::vector<Run> runs_;
  size_t runsOf_ = 0;  // how many timed packets runs_ holds; runs_ is stale when fewer
  bool lastKeyframe_ = false;
  bool lastTimed_ = false;
};

}  // namespace media
