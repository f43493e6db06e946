/*
 * Collects packet times, sizes and keyframe marks as they arrive, then derives the peak bytes in
 * one second, the playing time and a figure for the gaps between packets. Add() fills a timeline
 * in arrival order, and Present() ties each presentation time to the latest timed packet. Runs()
 * cuts that timeline where time jumps and sorts it inside each piece; the three results work run
 * by run, so a jump counts neither as playing time nor as a gap. Queries reorder the shared
 * timeline, so they belong after the last packet.
 */
#include "media/packet_figures.h"

#include <algorithm>

#include "media/coverage.h"

namespace media {

PacketTally::PacketTally(int timeBaseNumerator, int timeBaseDenominator)
    : numerator_(timeBaseNumerator > 0 ? timeBaseNumerator : 1),
      denominator_(timeBaseDenominator > 0 ? timeBaseDenominator : 1) {}

bool PacketTally::AtLeastOneSecondApart(int64_t earlier, int64_t later) const {
  // (later − earlier) × numerator ≥ denominator, without overflow for any times a file holds.
  int64_t ticks = 0;
  // A difference too large for 64 bits is surely over a second if it points forward. In a 1/90000
  // time base, 90000 ticks pass the test below and 89999 do not.
  if (__builtin_sub_overflow(later, earlier, &ticks)) return later > earlier;
  if (ticks <= 0) return false;
  int64_t scaled = 0;
  if (__builtin_mul_overflow(ticks, numerator_, &scaled)) return true;
  return scaled >= denominator_;
}

void PacketTally::Add(std::optional<int64_t> time, uint64_t bytes, bool keyframe) {
  ++packets_;
  bytes_ += bytes;
  if (keyframe) ++keyframes_;
  lastKeyframe_ = keyframe;
  lastTimed_ = time.has_value();
  if (!time) {
    // Packets before the first timed one have no anchor, so they count in the totals but stay off
    // the timeline.
    if (!timedPackets_.empty()) untimed_.push_back(bytes);
    return;
  }
  if (!untimed_.empty()) {
    const int64_t before = timedPackets_.back().time;
    double gap = static_cast<double>(*time) - static_cast<double>(before);
    // Across a jump the frames without times belong to the run before it.
    const bool acrossJump = gap * SecondsPerTick() > kLongestPauseSeconds;
    if (acrossJump) gap = 0;
    const double parts = static_cast<double>(untimed_.size() + 1);
    // Spreads the held packets evenly: two of them between times 100 and 400 get 200 and 300.
    // Across a jump they share the earlier time. If time stands still or steps back without a
    // jump, none is placed and only the totals keep them.
    for (size_t i = 0; i < untimed_.size() && (gap > 0 || acrossJump); ++i) {
      const double at = static_cast<double>(before) + gap * static_cast<double>(i + 1) / parts;
      timedPackets_.push_back({static_cast<int64_t>(at), untimed_[i]});
    }
    untimed_.clear();
  }
  timedPackets_.push_back({*time, bytes});
}

void PacketTally::AddToLast(uint64_t bytes, bool keyframe) {
  if (packets_ == 0) {
    Add(std::nullopt, bytes, keyframe);
    return;
  }
  bytes_ += bytes;
  // A packet that arrives in several parts counts as one keyframe, whichever part carries the
  // mark.
  if (keyframe && !lastKeyframe_) {
    ++keyframes_;
    lastKeyframe_ = true;
  }
  if (lastTimed_) {
    timedPackets_.back().bytes += bytes;
  } else if (!untimed_.empty()) {
    untimed_.back() += bytes;
  }
}

const std::vector<PacketTally::Run>& PacketTally::Runs() {
  // The cache is keyed on the packet count alone; AddToLast() changes bytes but no times, so it
  // leaves the runs valid.
  if (runsOf_ == timedPackets_.size() && !runs_.empty()) return runs_;
  runs_.clear();
  runsOf_ = timedPackets_.size();
  if (timedPackets_.empty()) return runs_;
  // In doubles: the difference of two 64-bit times may not fit in 64 bits.
  const auto step = [this](size_t i) {
    return static_cast<double>(timedPackets_[i].time) -
           static_cast<double>(timedPackets_[i - 1].time);
  };
  std::vector<double> forward;
  for (size_t i = 1; i < timedPackets_.size(); ++i)
    if (step(i) > 0) forward.push_back(step(i));
  double usual = 0;  // the median step, in ticks
  if (!forward.empty()) {
    const auto middle = forward.begin() + static_cast<std::ptrdiff_t>(forward.size() / 2);
    // Only forward steps enter the median, so reordered packets do not pull it down; for an even
    // count this is the upper of the two middle steps.
    std::nth_element(forward.begin(), middle, forward.end());
    usual = *middle;
  }
  const double back = kJumpFrames * usual;
  const double ahead = std::max(kLongestPauseSeconds / SecondsPerTick(), kJumpFrames * usual);
  size_t begin = 0;
  for (size_t i = 1; i < timedPackets_.size(); ++i) {
    // Small steps back stay within a run, since packets may come out of presentation order. With
    // no forward step at all, the backward limit is 0 and any step back starts a new run.
    if (step(i) < -back || step(i) > ahead) {
      runs_.push_back({begin, i});
      begin = i;
    }
  }
  runs_.push_back({begin, timedPackets_.size()});
  const auto earlier = [](const Timed& a, const Timed& b) { return a.time < b.time; };
  for (const Run& run : runs_) {
    const auto first = timedPackets_.begin() + static_cast<std::ptrdiff_t>(run.begin);
    const auto last = timedPackets_.begin() + static_cast<std::ptrdiff_t>(run.end);
    // Sorting inside a run keeps each packet within its run's index range, so the indexes stored
    // by Present() still lead to the right run.
    if (!std::is_sorted(first, last, earlier)) std::stable_sort(first, last, earlier);
  }
  return runs_;
}

uint64_t PacketTally::PeakSecondBytes() {
  uint64_t peak = 0;
  for (const Run& run : Runs()) {
    uint64_t inWindow = 0;
    size_t end = run.begin;
    for (size_t start = run.begin; start < run.end; ++start) {
      // The window excludes a packet exactly one second later: 10, 20 and 30 bytes at 0, 0.5 and 1
      // s peak at 50, not 60. The starting packet is always inside, so the subtraction below
      // cannot go under zero.
      while (end < run.end &&
             !AtLeastOneSecondApart(timedPackets_[start].time, timedPackets_[end].time)) {
        inWindow += timedPackets_[end++].bytes;
      }
      peak = std::max(peak, inWindow);
      inWindow -= timedPackets_[start].bytes;
    }
  }
  return peak;
}

void PacketTally::Present(int64_t presentation, int64_t duration) {
  if (packets_ == 0) return;
  // With no timed packet yet, index 0 assigns the frame to the first run. A negative duration is
  // stored as 0, which later means unknown.
  const size_t packet = timedPackets_.empty() ? 0 : timedPackets_.size() - 1;
  presented_.push_back({presentation, std::max<int64_t>(duration, 0), packet});
}

void PacketTally::SetTimeBase(int numerator, int denominator) {
  // Stored times are not rescaled, only read in the new unit, and cached runs are kept, so this
  // belongs before the first query.
  if (numerator > 0 && denominator > 0) {
    numerator_ = numerator;
    denominator_ = denominator;
  }
}

std::vector<double> PacketTally::RunSeconds() {
  const std::vector<Run>& runs = Runs();
  // The frames of each run: those with presentation times, else the timed packets.
  std::vector<std::vector<Presented>> frames(std::max<size_t>(runs.size(), 1));
  if (presented_.size() >= 2) {
    for (const Presented& frame : presented_) {
      // Finds the first run that begins after the packet, then takes the one before: with runs
      // beginning at 0 and 50, packet 49 goes to the first and packet 60 to the second.
      const auto after = std::upper_bound(runs.begin(), runs.end(), frame.packet,
                                          [](size_t packet, const Run& run) {
                                            return packet < run.begin;
                                          });
      frames[after == runs.begin() ? 0 : static_cast<size_t>(after - runs.begin()) - 1].push_back(
          frame);
    }
  } else {
    for (size_t run = 0; run < runs.size(); ++run)
      for (size_t i = runs[run].begin; i < runs[run].end; ++i)
        frames[run].push_back({timedPackets_[i].time, 0});
  }
  const auto ticks = [](int64_t time) { return static_cast<double>(time); };
  // Each run's smallest step between presentations; a run of one frame takes the smallest of
  // any run.
  std::vector<double> steps(frames.size(), 0);
  double anyStep = 0;
  size_t timedFrames = 0;
  for (size_t run = 0; run < frames.size(); ++run) {
    std::vector<Presented>& own = frames[run];
    timedFrames += own.size();
    std::sort(own.begin(), own.end(),
              [](const Presented& a, const Presented& b) { return a.time < b.time; });
    for (size_t i = 1; i < own.size(); ++i) {
      const double between = ticks(own[i].time) - ticks(own[i - 1].time);
      if (between > 0 && (steps[run] == 0 || between < steps[run])) steps[run] = between;
    }
    if (steps[run] > 0 && (anyStep == 0 || steps[run] < anyStep)) anyStep = steps[run];
  }
  if (timedFrames < 2 || anyStep == 0) return {};
  std::vector<double> seconds;
  for (size_t run = 0; run < frames.size(); ++run) {
    const std::vector<Presented>& own = frames[run];
    // A run without frames keeps a zero entry, so the results stay aligned with Runs().
    if (own.empty()) {
      seconds.push_back(0);
      continue;
    }
    const double step = steps[run] > 0 ? steps[run] : anyStep;
    const Presented& last = own.back();
    // The last frame needs a length too: frames at 0, 40 and 80 ms without durations end at 120
    // ms, not 80.
    double end = ticks(last.time) + (last.duration > 0 ? ticks(last.duration) : step);
    // The container's end of the stream closes its last run.
    if (run + 1 == frames.size() && end_ && last.duration == 0 && ticks(*end_) > ticks(last.time))
      end = ticks(*end_);
    // An earlier frame with a long duration may outlast the last one.
    for (const Presented& frame : own) {
      if (frame.duration > 0) end = std::max(end, ticks(frame.time) + ticks(frame.duration));
    }
    seconds.push_back((end - ticks(own.front().time)) * static_cast<double>(numerator_) /
                      static_cast<double>(denominator_));
  }
  return seconds;
}

std::optional<double> PacketTally::DurationSeconds() {
  const std::vector<double> runs = RunSeconds();
  if (runs.empty()) return std::nullopt;
  double total = 0;
  for (const double seconds : runs) total += seconds;
  return total;
}

double PacketTally::GapSeconds() {
  std::vector<double> intervals;
  intervals.reserve(timedPackets_.size());
  for (const Run& run : Runs()) {
    for (size_t i = run.begin + 1; i < run.end; ++i) {
      const double ticks = static_cast<double>(timedPackets_[i].time) -
                           static_cast<double>(timedPackets_[i - 1].time);
      if (ticks > 0) intervals.push_back(ticks * SecondsPerTick());
    }
  }
  // Qualified because the member of the same name would otherwise hide the shared function.
  return media::GapSeconds(std::move(intervals));
}

}  // namespace media
