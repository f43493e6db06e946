/*
 * Serves reads at any offset from a single block in memory. ReadAt copies what the block holds and
 * calls Take for the rest, which replaces the block through the worker. A blockStart_ of -1 means
 * that no block is held.
 */
#include "web/media_bindings/file_blocks.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <emscripten/emscripten.h>

namespace {

constexpr size_t kFirstBlockBytes = 256 * 1024;
constexpr size_t kLongestBlockBytes = 8 * 1024 * 1024;

}  // namespace

// The one import that may suspend the module: the worker calls done(count) at once when it
// holds the bytes, or later, when a worker reading ahead sends them.
EM_JS(int, ostrel_take_block, (int file, double offset, int length, uint8_t* into), {
  return Asyncify.handleSleep(function(done) { Module["takeBlock"](file, offset, length, into, done); });
});

FileBlocks::FileBlocks(int file) : file_(file) {}

bool FileBlocks::Take(int64_t offset) {
  const bool inOrder = blockStart_ >= 0 && offset == blockStart_ + static_cast<int64_t>(blockLength_);
  nextLength_ = inOrder ? std::min(nextLength_ * 2, kLongestBlockBytes) : kFirstBlockBytes;
  // The import overwrites the buffer, so the old block is given up first; after a failure none is
  // held and the next one starts small again.
  blockStart_ = -1;
  block_.resize(std::max(block_.size(), nextLength_));
  const int length = ostrel_take_block(file_, static_cast<double>(offset), static_cast<int>(nextLength_),
                                       block_.data());
  if (length < 0) return false;
  blockStart_ = offset;
  // Capped at the length asked for, so that ReadAt never copies from beyond the buffer.
  blockLength_ = std::min(static_cast<size_t>(length), nextLength_);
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
    // A read may span blocks: 100 bytes at 262100 take 44 from a first block of 262144, then 56
    // from the next.
    const size_t count = std::min(buffer.size() - done, blockLength_ - from);
    std::memcpy(buffer.data() + done, block_.data() + from, count);
    done += count;
  }
  return static_cast<int64_t>(done);
}
