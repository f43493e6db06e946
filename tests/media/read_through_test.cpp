// A file kept elsewhere (the page's File objects) and read through a function: the same figures
// as the file on disk, by the same way of reading, in bounded reads; a read that fails is a
// reason, not a crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "tests/media/clips.h"
#include "tests/media/walk_figures.h"

namespace {

using media::MeasureError;
using media::MeasureFailure;
using media::PacketPass;
using media::PassChoice;
using media::RecordingFigures;
using namespace media_test;

#define SKIP_WITHOUT_FFMPEG() \
  if (!HaveFfmpeg()) GTEST_SKIP() << "ffmpeg and ffprobe are not installed"

// The reads a measurement asked for, served from bytes in memory.
struct CountedReads {
  std::vector<uint8_t> bytes;
  size_t largestRead = 0;
  int64_t failFrom = -1;  // reads from here on fail, as a file the browser can no longer read

  media::ReadBytesAt Reader() {
    return [this](int64_t offset, std::span<uint8_t> buffer) -> int64_t {
      largestRead = std::max(largestRead, buffer.size());
      if (failFrom >= 0 && offset + static_cast<int64_t>(buffer.size()) > failFrom) return -EIO;
      const auto count = std::min<int64_t>(static_cast<int64_t>(bytes.size()) - offset,
                                           static_cast<int64_t>(buffer.size()));
      if (count <= 0) return 0;
      std::memcpy(buffer.data(), bytes.data() + offset, static_cast<size_t>(count));
      return count;
    };
  }
};

struct ReadCase {
  const char* name;
  std::string (*clip)();
  PacketPass pass;
};
// Named in the test list by its case, not by its bytes.
void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

const ReadCase kReads[] = {
    {"mp4_index", [] { return WithAudio("audio.mp4"); }, PacketPass::Index},
    {"ts_walk", [] { return WithAudio("audio.ts"); }, PacketPass::TransportStreamWalk},
    {"ps_walk", [] { return WithMp2("mp2.mpg"); }, PacketPass::ProgramStreamWalk},
    {"flv_walk", [] { return WithAudio("audio.flv"); }, PacketPass::FlvWalk},
    {"matroska_packets", [] { return WithAudio("audio.mkv"); }, PacketPass::PacketLoop},
    {"raw_h265", [] { return Clip("h265.h265", With(With(Source(), kH265), {"{out}"})); },
     PacketPass::PacketLoop},
};

class ReadThrough : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadThrough, MeasuresAsTheFileInBoundedReads) {
  SKIP_WITHOUT_FFMPEG();
  const std::string path = GetParam().clip();
  ASSERT_FALSE(path.empty());
  PassChoice filePass;
  const RecordingFigures file = Measured(media::MeasureFile(path, {}, filePass));
  CountedReads reads{Bytes(path)};
  PassChoice readerPass;
  const RecordingFigures read = Measured(media::MeasureReader(
      std::filesystem::path(path).filename(), static_cast<int64_t>(reads.bytes.size()),
      reads.Reader(), {}, readerPass));
  EXPECT_EQ(filePass.taken, GetParam().pass);
  EXPECT_EQ(readerPass.taken, filePass.taken);
  ExpectSameFigures(read, file);
  EXPECT_EQ(read.coverage.fileBytes, file.coverage.fileBytes);
  // The walks' blocks, libavformat's buffer or the probe's first megabyte: never the file whole.
  EXPECT_LE(reads.largestRead, size_t{1} << 20) << "bytes in one read";
}

TEST_P(ReadThrough, AReadThatFailsIsAReason) {
  SKIP_WITHOUT_FFMPEG();
  CountedReads reads{Bytes(GetParam().clip())};
  reads.failFrom = static_cast<int64_t>(reads.bytes.size() / 2);
  const auto result = media::MeasureReader("recording", static_cast<int64_t>(reads.bytes.size()),
                                           reads.Reader());
  const auto* error = std::get_if<MeasureError>(&result);
  ASSERT_NE(error, nullptr) << "the half read passed for the file";
  EXPECT_EQ(error->failure, MeasureFailure::CannotOpen);
  EXPECT_EQ(error->reason, "the file could not be read (Input/output error)");
}

INSTANTIATE_TEST_SUITE_P(Passes, ReadThrough, testing::ValuesIn(kReads),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
