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
  if (!time) return;
  if (timedPackets_.empty()) lowest_ = highest_ = *time;
  lowest_ = std::min(lowest_, *time);
  highest_ = std::max(highest_, *time);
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
  if (lastTimed_) timedPackets_.back().bytes += bytes;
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

std::optional<double> PacketTally::DurationSeconds() const {
  const uint64_t timed = timedPackets_.size();
  if (timed < 2 || highest_ <= lowest_) return std::nullopt;
  // In doubles: the difference of two 64-bit times may not fit in 64 bits.
  const double span = (static_cast<double>(highest_) - static_cast<double>(lowest_)) *
                      static_cast<double>(numerator_) / static_cast<double>(denominator_);
  return span * static_cast<double>(timed) / static_cast<double>(timed - 1);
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
