#include "media/h264_units.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace media {

namespace {

// The place of the 01 of the first 00 00 01 whose 01 lies in [from, n), from >= 2; n if none.
size_t NextStartCode(const uint8_t* p, size_t from, size_t n) {
  size_t at = from;
#if defined(__SSE2__)
  // Sixteen places at once: most of the stream's bytes are looked at here.
  const __m128i zero = _mm_setzero_si128();
  const __m128i one = _mm_set1_epi8(1);
  for (; at + 16 <= n; at += 16) {
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
    const __m128i back1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at - 1));
    const __m128i back2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at - 2));
    const int mask = _mm_movemask_epi8(_mm_and_si128(
        _mm_cmpeq_epi8(here, one),
        _mm_and_si128(_mm_cmpeq_epi8(back1, zero), _mm_cmpeq_epi8(back2, zero))));
    if (mask != 0) return at + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
  }
#endif
  for (; at < n; ++at) {
    if (p[at] > 1) {
      // Neither a 00 nor the 01: no start code ends here or in the next two bytes.
      at += 2;
      continue;
    }
    if (p[at] == 1 && p[at - 1] == 0 && p[at - 2] == 0) return at;
  }
  return n;
}

}  // namespace

bool H264Units::Feed(std::span<const uint8_t> bytes, uint64_t offset, const Found& found) {
  const uint8_t* p = bytes.data();
  const size_t n = bytes.size();
  size_t i = 0;
  auto before = [&](size_t at, size_t back) -> uint8_t {
    return at >= back ? p[at - back] : last_[3 - (back - at)];
  };
  while (i < n) {
    if (next_ == Next::Header) {
      if (!Unit(p[i], offset + i, found)) return false;
      ++i;
      continue;
    }
    if (next_ == Next::Slice) {
      if (!SliceByte(p[i], offset + i, found)) return false;
      ++i;
      continue;
    }
    // The next 00 00 01: the first two places with the bytes before, then within these bytes.
    size_t at = i;
    bool hit = false;
    for (; at < n && at < 2; ++at) {
      if (p[at] == 1 && before(at, 1) == 0 && before(at, 2) == 0) {
        hit = true;
        break;
      }
    }
    if (!hit) {
      at = std::max<size_t>(at, 2);
      at = NextStartCode(p, at, n);
      hit = at < n;
    }
    if (!hit) break;
    const uint64_t one = offset + at;
    startCode_ = one - 2 - (before(at, 3) == 0 ? 1 : 0);
    next_ = Next::Header;
    i = at + 1;
  }
  for (size_t k = 0; k < std::min<size_t>(n, 3); ++k) {
    last_[0] = last_[1];
    last_[1] = last_[2];
    last_[2] = p[n - std::min<size_t>(n, 3) + k];
  }
  return true;
}

bool H264Units::Unit(uint8_t header, uint64_t offset, const Found& found) {
  const int type = header & 0x1F;
  next_ = Next::StartCode;
  switch (type) {
    case 1:
    case 5:
      sliceBytes_.clear();
      next_ = Next::Slice;
      return true;
    case 6:
    case 7:
    case 8:
    case 9:
      if (sliceSeen_) {
        found(startCode_, offset);
        sliceSeen_ = false;
      }
      return true;
    case 10:
    case 11:
    case 12:
      return true;
    default:
      return false;
  }
}

// first_mb_in_slice, an unsigned Exp-Golomb number, from the slice header's first bytes.
bool H264Units::SliceByte(uint8_t byte, uint64_t offset, const Found& found) {
  sliceBytes_.push_back(byte);
  const size_t bits = sliceBytes_.size() * 8;
  size_t zeros = 0;
  while (zeros < bits && ((sliceBytes_[zeros / 8] >> (7 - zeros % 8)) & 1) == 0) ++zeros;
  if (2 * zeros + 1 >= bits) {
    // Not complete within these bytes: five are more than any picture needs.
    if (sliceBytes_.size() >= 5) return false;
    return true;
  }
  uint32_t value = 0;
  for (size_t bit = zeros + 1; bit <= 2 * zeros; ++bit)
    value = value << 1 | ((sliceBytes_[bit / 8] >> (7 - bit % 8)) & 1);
  const uint32_t macroblock = (uint32_t{1} << zeros) - 1 + value;
  if (sliceSeen_ && macroblock <= lastMacroblock_) found(startCode_, offset);
  sliceSeen_ = true;
  lastMacroblock_ = macroblock;
  next_ = Next::StartCode;
  return true;
}

}  // namespace media
