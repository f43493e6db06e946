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
    if (!timedPackets_.empty()) untimed_.push_back(bytes);
    return;
  }
  if (!untimed_.empty()) {
    const int64_t before = timedPackets_.back().time;
    const double gap = static_cast<double>(*time) - static_cast<double>(before);
    const double parts = static_cast<double>(untimed_.size() + 1);
    for (size_t i = 0; i < untimed_.size() && gap > 0; ++i) {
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

void PacketTally::SortByTime() {
  const auto earlier = [](const Timed& a, const Timed& b) { return a.time < b.time; };
  if (!std::is_sorted(timedPackets_.begin(), timedPackets_.end(), earlier))
    std::stable_sort(timedPackets_.begin(), timedPackets_.end(), earlier);
}

uint64_t PacketTally::PeakSecondBytes() {
  SortByTime();
  uint64_t peak = 0;
  uint64_t inWindow = 0;
  size_t end = 0;
  for (size_t start = 0; start < timedPackets_.size(); ++start) {
    while (end < timedPackets_.size() &&
           !AtLeastOneSecondApart(timedPackets_[start].time, timedPackets_[end].time)) {
      inWindow += timedPackets_[end++].bytes;
    }
    peak = std::max(peak, inWindow);
    inWindow -= timedPackets_[start].bytes;
  }
  return peak;
}

void PacketTally::Present(int64_t presentation, int64_t duration) {
  if (packets_ > 0) presented_.push_back({presentation, std::max<int64_t>(duration, 0)});
}

void PacketTally::SetTimeBase(int numerator, int denominator) {
  if (numerator > 0 && denominator > 0) {
    numerator_ = numerator;
    denominator_ = denominator;
  }
}

std::optional<double> PacketTally::DurationSeconds() const {
  std::vector<Presented> frames = presented_;
  if (frames.size() < 2) {
    frames.clear();
    for (const Timed& packet : timedPackets_) frames.push_back({packet.time, 0});
  }
  if (frames.size() < 2) return std::nullopt;
  std::sort(frames.begin(), frames.end(),
            [](const Presented& a, const Presented& b) { return a.time < b.time; });
  // In doubles: the difference of two 64-bit times may not fit in 64 bits.
  const auto ticks = [](int64_t time) { return static_cast<double>(time); };
  double step = 0;
  for (size_t i = 1; i < frames.size(); ++i) {
    const double between = ticks(frames[i].time) - ticks(frames[i - 1].time);
    if (between > 0 && (step == 0 || between < step)) step = between;
  }
  if (step == 0) return std::nullopt;
  const Presented& last = frames.back();
  double end = ticks(last.time) + (last.duration > 0 ? ticks(last.duration) : step);
  if (end_ && last.duration == 0 && ticks(*end_) > ticks(last.time)) end = ticks(*end_);
  for (const Presented& frame : frames) {
    if (frame.duration > 0) end = std::max(end, ticks(frame.time) + ticks(frame.duration));
  }
  return (end - ticks(frames.front().time)) * static_cast<double>(numerator_) /
         static_cast<double>(denominator_);
}

double PacketTally::GapSeconds() {
  SortByTime();
  std::vector<double> intervals;
  intervals.reserve(timedPackets_.size());
  const double secondsPerTick = static_cast<double>(numerator_) / static_cast<double>(denominator_);
  for (size_t i = 1; i < timedPackets_.size(); ++i) {
    const double ticks =
        static_cast<double>(timedPackets_[i].time) - static_cast<double>(timedPackets_[i - 1].time);
    if (ticks > 0) intervals.push_back(ticks * secondsPerTick);
  }
  return media::GapSeconds(std::move(intervals));
}

}  // namespace media
