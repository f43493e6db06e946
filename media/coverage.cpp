/*
 * Turns packet positions into the bytes of a file they cover, and frame intervals into the time
 * lost in pauses. Add merges a packet only with the last span, so spans may overlap or lie out of
 * order until Covered sorts a copy and sums the large holes.
 */
#include "media/coverage.h"

#include <algorithm>
#include <cmath>

namespace media {

void ByteSpans::Add(int64_t position, uint64_t bytes) {
  if (position < 0) return;
  const auto begin = static_cast<uint64_t>(position);
  const uint64_t end = begin + bytes < begin ? UINT64_MAX : begin + bytes;
  // Packets mostly come in the file's order; a stretch too short to count is bridged at once.
  if (!spans_.empty()) {
    Span& last = spans_.back();
    if (begin + kLeastUncoveredBytes >= last.begin && begin <= last.end + kLeastUncoveredBytes) {
      last.begin = std::min(last.begin, begin);
      last.end = std::max(last.end, end);
      return;
    }
  }
  spans_.push_back({begin, end});
}

uint64_t ByteSpans::Covered(uint64_t fileBytes) const {
  if (spans_.empty()) return fileBytes;
  // In a 500 MiB file the threshold is 5 MiB: a 3 MiB hole still counts as covered, an 8 MiB one
  // leaves 492 MiB.
  const auto least = std::max<uint64_t>(
      kLeastUncoveredBytes,
      static_cast<uint64_t>(std::ceil(static_cast<double>(fileBytes) * kLeastUncoveredPart)));
  std::vector<Span> spans = spans_;
  std::sort(spans.begin(), spans.end(),
            [](const Span& a, const Span& b) { return a.begin < b.begin; });
  uint64_t uncovered = 0;
  uint64_t reached = 0;  // the end of the packets so far
  for (const Span& span : spans) {
    if (span.begin > reached && span.begin - reached >= least) uncovered += span.begin - reached;
    reached = std::max(reached, span.end);
  }
  if (fileBytes > reached && fileBytes - reached >= least) uncovered += fileBytes - reached;
  // Spans past the file's end can make the holes exceed its size; the cap keeps the subtraction
  // from wrapping.
  return fileBytes - std::min(uncovered, fileBytes);
}

double GapSeconds(std::vector<double> intervals) {
  if (intervals.empty()) return 0;
  const auto middle = intervals.begin() + static_cast<std::ptrdiff_t>(intervals.size() / 2);
  std::nth_element(intervals.begin(), middle, intervals.end());
  const double usual = *middle;
  // With frames usually 0.04 s apart the threshold is 2 s, and a 5 s pause adds 4.96 s; at 0.5 s
  // apart it is 12.5 s, and that pause adds nothing.
  const double least = std::max(kLeastGapSeconds, usual * kLeastGapFrames);
  double gaps = 0;
  for (const double interval : intervals) {
    if (interval > least) gaps += interval - usual;
  }
  return gaps;
}

}  // namespace media
