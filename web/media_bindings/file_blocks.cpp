#include "web/media_bindings/file_blocks.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// As large as the walks' own blocks, which thus go to the file directly.
constexpr size_t kBlockBytes = 1024 * 1024;

}  // namespace

FileBlocks::FileBlocks(emscripten::val read) : read_(std::move(read)) {}

int64_t FileBlocks::Fetch(int64_t offset, std::span<uint8_t> into) const {
  const emscripten::val bytes =
      read_(static_cast<double>(offset), static_cast<double>(into.size()));
  if (bytes.isNull() || bytes.isUndefined()) return -EIO;
  const auto length = std::min(bytes["length"].as<size_t>(), into.size());
  emscripten::val(emscripten::typed_memory_view(length, into.data()))
      .call<void>("set", bytes.call<emscripten::val>("subarray", 0, length));
  return static_cast<int64_t>(length);
}

bool FileBlocks::Keep(int64_t blockStart) {
  block_.resize(kBlockBytes);
  const int64_t count = Fetch(blockStart, block_);
  if (count < 0) {
    blockStart_ = -1;
    return false;
  }
  blockStart_ = blockStart;
  blockLength_ = static_cast<size_t>(count);
  return true;
}

int64_t FileBlocks::ReadAt(int64_t offset, std::span<uint8_t> buffer) {
  size_t done = 0;
  while (done < buffer.size()) {
    const int64_t at = offset + static_cast<int64_t>(done);
    const std::span<uint8_t> rest = buffer.subspan(done);
    const bool kept = blockStart_ >= 0 && at >= blockStart_ &&
                      at < blockStart_ + static_cast<int64_t>(blockLength_);
    if (!kept && rest.size() >= kBlockBytes) {
      const int64_t count = Fetch(at, rest);
      if (count < 0) return count;
      return static_cast<int64_t>(done) + count;
    }
    if (!kept) {
      const int64_t start = at - at % static_cast<int64_t>(kBlockBytes);
      if (!Keep(start)) return -EIO;
      if (at >= blockStart_ + static_cast<int64_t>(blockLength_)) break;  // the end of the file
    }
    const auto from = static_cast<size_t>(at - blockStart_);
    const size_t count = std::min(rest.size(), blockLength_ - from);
    std::memcpy(rest.data(), block_.data() + from, count);
    done += count;
    if (blockLength_ < kBlockBytes && from + count == blockLength_) break;
  }
  return static_cast<int64_t>(done);
}
