#include "media/ts_pass.h"

#include "media/read_ahead.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace media {

namespace {

// About 1 MB of whole packets: few reads, and the watch is asked often enough.
constexpr size_t kBlockBytes = TsWalk::kPacketBytes * 5600;

}  // namespace

WalkEnd WalkTransportStream(const InputBytes& input, MeasureWatch& watch, const TsStreams& streams,
                            FrameTally& tally) {
  // libavformat's demultiplexer (FFmpeg 5.1) marks no keyframes in a transport stream, not even
  // at a random access indicator: the frame headers alone say which frames are, as in the
  // packet loop.
  TsWalk walk(streams, [&tally](const TsUnit& unit) {
    tally.Spans().Add(static_cast<int64_t>(unit.end - std::min(unit.end, unit.bytes)), unit.bytes);
    if (unit.video) {
      tally.AddVideo(unit.time, unit.bytes, unit.head, false, unit.presentation);
    } else {
      tally.AddAudio(unit.time, unit.bytes, false);
    }
  });
  ReadAhead reader(input, kBlockBytes);
  if (!reader.Start()) return WalkEnd::GaveUp;
  const double size = static_cast<double>(std::max<int64_t>(input.Size(), 1));
  for (int64_t offset = 0;;) {
    watch.Report(static_cast<double>(offset) / size);
    if (watch.Stopped()) return WalkEnd::Stopped;
    int64_t count = 0;
    const std::span<const uint8_t> block = reader.Next(count);
    if (count < 0 || !walk.Walk(block)) return WalkEnd::GaveUp;
    if (block.size() < kBlockBytes) break;
    offset += count;
  }
  if (watch.Stopped()) return WalkEnd::Stopped;
  walk.Finish();
  return WalkEnd::Finished;
}

}  // namespace media
