#include "media/ts_pass.h"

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

// Reads the blocks of the input in order on a thread of its own, one ahead of the walk, so
// that the kernel's copy of the next block overlaps the walk of this one.
class ReadAhead {
 public:
  explicit ReadAhead(const InputBytes& input) : input_(input) {
    for (Slot& slot : slots_) slot.bytes.resize(kBlockBytes);
  }
  ~ReadAhead() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
    if (reader_.joinable()) reader_.join();
  }
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  // False when no thread could be started.
  bool Start() {
    try {
      reader_ = std::thread([this] { Read(); });
    } catch (const std::system_error&) {
      return false;
    }
    return true;
  }

  // The next block: shorter than a full one at the end of the input, empty after it. A
  // negative count is a read error. Valid until the next call.
  std::span<const uint8_t> Next(int64_t& count) {
    std::unique_lock lock(mutex_);
    if (taken_ > 0) {
      slots_[(taken_ - 1) % slots_.size()].full = false;
      changed_.notify_all();
    }
    Slot& slot = slots_[taken_ % slots_.size()];
    changed_.wait(lock, [&] { return slot.full; });
    ++taken_;
    count = slot.count;
    return {slot.bytes.data(), static_cast<size_t>(std::max<int64_t>(slot.count, 0))};
  }

 private:
  struct Slot {
    std::vector<uint8_t> bytes;
    int64_t count = 0;
    bool full = false;
  };

  void Read() {
    int64_t offset = 0;
    for (size_t block = 0;; ++block) {
      Slot& slot = slots_[block % slots_.size()];
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return stopping_ || !slot.full; });
        if (stopping_) return;
      }
      const int64_t count = input_.ReadAt(offset, slot.bytes);
      {
        std::lock_guard lock(mutex_);
        slot.count = count;
        slot.full = true;
      }
      changed_.notify_all();
      if (count < static_cast<int64_t>(kBlockBytes)) return;
      offset += count;
    }
  }

  const InputBytes& input_;
  std::array<Slot, 2> slots_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool stopping_ = false;
  size_t taken_ = 0;
  std::thread reader_;
};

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
  ReadAhead reader(input);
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
