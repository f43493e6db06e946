#include "web/media_bindings/file_blocks.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

constexpr size_t kFirstBlockBytes = 256 * 1024;
constexpr size_t kLongestBlockBytes = 8 * 1024 * 1024;

}  // namespace

FileBlocks::FileBlocks(emscripten::val read) : read_(std::move(read)) {}

bool FileBlocks::Take(int64_t offset) {
  const bool inOrder = blockStart_ >= 0 && offset == blockStart_ + static_cast<int64_t>(blockLength_);
  nextLength_ = inOrder ? std::min(nextLength_ * 2, kLongestBlockBytes) : kFirstBlockBytes;
  blockStart_ = -1;
  const emscripten::val bytes =
      read_(static_cast<double>(offset), static_cast<double>(nextLength_));
  if (bytes.isNull() || bytes.isUndefined()) return false;
  const auto length = std::min(bytes["length"].as<size_t>(), nextLength_);
  block_.resize(std::max(block_.size(), length));
  emscripten::val(emscripten::typed_memory_view(length, block_.data()))
      .call<void>("set", bytes.call<emscripten::val>("subarray", 0, length));
  blockStart_ = offset;
  blockLength_ = length;
  return true;
}

int64_t FileBlocks::ReadAt(int64_t offset, std::span<uint8_t> buffer) {
  size_t done = 0;
  while (done < buffer.size()) {
    const int64_t at = offset + static_cast<int64_t>(done);
    const bool held = blockStart_ >= 0 && at >= blockStart_ &&
                      at < blockStart_ + static_cast<int64_t>(blockLength_);
    if (!held) {
      if (!Take(at)) return -EIO;
      if (blockLength_ == 0) break;  // the end of the file
    }
    const auto from = static_cast<size_t>(at - blockStart_);
    const size_t count = std::min(buffer.size() - done, blockLength_ - from);
    std::memcpy(buffer.data() + done, block_.data() + from, count);
    done += count;
  }
  return static_cast<int64_t>(done);
}
