#pragma once
// A file of the page read through the worker's function read(offset, length) → Uint8Array (or
// null when the browser cannot read it), which takes a slice of the user's File. The last
// block read is kept, so that libavformat's small reads do not each cross into JavaScript;
// nothing more of the file is ever held.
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
  // Straight from the file into the buffer.
  int64_t Fetch(int64_t offset, std::span<uint8_t> into) const;
  bool Keep(int64_t blockStart);

  emscripten::val read_;
  std::vector<uint8_t> block_;
  int64_t blockStart_ = -1;
  size_t blockLength_ = 0;
};
