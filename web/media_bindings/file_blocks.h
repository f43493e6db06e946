#pragma once
// A file of the page read through the worker's takeBlock(file, offset, length, into, done),
// which copies a slice of the user's File into the module's memory (fewer bytes at the end,
// -1 when the browser cannot read it). Each call into the browser costs far more than the
// bytes it brings, so reads are served from one block read ahead of them: a block taken in
// order after the one before is twice as long, up to 8 MiB, and a read elsewhere starts again
// at 256 KiB. The worker may have the longest blocks read ahead by other workers: it then
// suspends the measurement (Asyncify) until the block has come. Nothing more of the file is
// held here.
#include <cstdint>
#include <span>
#include <vector>

class FileBlocks {
 public:
  // file: the index of the file among those of the measurement.
  explicit FileBlocks(int file);
  // As media::ReadBytesAt: the count (fewer only at the end), or -EIO.
  int64_t ReadAt(int64_t offset, std::span<uint8_t> buffer);

 private:
  // The block from offset on, as long as the reads before it ask for.
  bool Take(int64_t offset);

  int file_;
  std::vector<uint8_t> block_;
  int64_t blockStart_ = -1;
  size_t blockLength_ = 0;
  size_t nextLength_ = 0;
};
