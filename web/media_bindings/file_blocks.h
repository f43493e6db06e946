#pragma once
// A file of the page read through the worker's function read(offset, length) → Uint8Array (or
// null when the browser cannot read it), which takes a slice of the user's File. Each call
// into the browser costs far more than the bytes it brings, so reads are served from one block
// read ahead of them: a block taken in order after the one before is twice as long, up to
// 8 MiB, and a read elsewhere starts again at 256 KiB. Nothing more of the file is held.
#include <emscripten/val.h>

#include <cstdint>
#include <span>
#include <vector>

class FileBlocks {
 public:
  explicit FileBlocks(emscripten::val read);
  // As media::ReadBytesAt: the count (fewer only at the end), or -EIO.
  int64_t ReadAt(int64_t offset, std::span<uint8_t> buffer);

 private:
  // The block from offset on, as long as the reads before it ask for.
  bool Take(int64_t offset);

  emscripten::val read_;
  std::vector<uint8_t> block_;
  int64_t blockStart_ = -1;
  size_t blockLength_ = 0;
  size_t nextLength_ = 0;
};
