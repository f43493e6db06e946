#pragma once
// What the walk tests share: a file's bytes, the figures of a measurement that must succeed, and
// the comparison of a walk's figures with the packet loop's.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <variant>
#include <vector>

#include "media/flv_walk.h"
#include "media/input_bytes.h"
#include "media/measure_passes.h"
#include "media/measure_recording.h"
#include "media/ps_walk.h"
#include "media/ts_walk.h"

namespace media_test {

inline std::vector<uint8_t> Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline media::RecordingFigures Measured(const media::MeasureResult& result) {
  if (const auto* error = std::get_if<media::MeasureError>(&result)) {
    ADD_FAILURE() << "not measured: " << error->reason;
    return {};
  }
  return std::get<media::RecordingFigures>(result);
}

inline void ExpectSameFigures(const media::RecordingFigures& a, const media::RecordingFigures& b) {
  EXPECT_EQ(a.container, b.container);
  EXPECT_EQ(a.video.codec, b.video.codec);
  EXPECT_EQ(a.video.width, b.video.width);
  EXPECT_EQ(a.video.height, b.video.height);
  EXPECT_EQ(a.video.frames, b.video.frames);
  EXPECT_EQ(a.video.keyframes, b.video.keyframes);
  EXPECT_EQ(a.video.bytes, b.video.bytes);
  EXPECT_EQ(a.video.durationSeconds, b.video.durationSeconds);
  EXPECT_EQ(a.video.peakKbps, b.video.peakKbps);
  EXPECT_EQ(a.coverage.coveredBytes, b.coverage.coveredBytes);
  EXPECT_EQ(a.coverage.coveredSeconds, b.coverage.coveredSeconds);
  EXPECT_EQ(a.video.jumpsAtSeconds, b.video.jumpsAtSeconds);
  ASSERT_EQ(a.audio.has_value(), b.audio.has_value());
  if (a.audio) {
    EXPECT_EQ(a.audio->codec, b.audio->codec);
    EXPECT_EQ(a.audio->bytes, b.audio->bytes);
    EXPECT_EQ(a.audio->averageKbps, b.audio->averageKbps);
  }
}

// Reads of the bytes fail from this offset on; none by default.
constexpr int64_t kAllReadable = INT64_MAX;

// The bytes measured with the walks allowed, which take the given pass, and by the packet loop
// alone: the same figures.
inline media::RecordingFigures ExpectWalkedAsThePacketLoop(
    const std::vector<uint8_t>& bytes, media::PacketPass pass,
    const media::MeasureOptions& options = {}, int64_t unreadableFrom = kAllReadable) {
  const auto measured = [&](media::PassChoice& choice) {
    const auto input = media::InputBytes::FromMemory(bytes, unreadableFrom);
    return Measured(media::MeasureInput(*input, options, choice));
  };
  media::PassChoice walk;
  const media::RecordingFigures walked = measured(walk);
  EXPECT_EQ(walk.taken, pass);
  media::PassChoice loop{.walkAllowed = false};
  const media::RecordingFigures looped = measured(loop);
  EXPECT_EQ(loop.taken, media::PacketPass::PacketLoop);
  ExpectSameFigures(walked, looped);
  EXPECT_GT(walked.video.frames, 2u);
  return walked;
}

// Why each walk gives up on the bytes, fed to it directly; empty where it reads them to the end.
inline std::string TsTrouble(const std::vector<uint8_t>& bytes, int videoPid, int audioPid) {
  media::TsWalk walk({.videoPid = videoPid, .audioPid = audioPid}, [](const media::TsUnit&) {});
  // A copy of their size: a read past the bytes is one past the allocation, which the
  // sanitizer sees.
  const std::vector<uint8_t> exact(bytes);
  walk.Walk(exact);
  walk.Finish();
  return walk.Trouble();
}

inline media::FrameTally EmptyTally() {
  return media::FrameTally(media::PacketTally(1, 90000), media::PacketTally(1, 90000), nullptr);
}

inline std::string PsTrouble(const std::vector<uint8_t>& bytes, const media::PsStreams& streams,
                             int64_t unreadableFrom = kAllReadable) {
  const auto input = media::InputBytes::FromMemory(bytes, unreadableFrom);
  media::MeasureWatch watch(std::chrono::seconds(60), {});
  media::FrameTally tally = EmptyTally();
  return media::WalkPs(*input, watch, streams, tally).trouble;
}

inline std::string FlvTrouble(const std::vector<uint8_t>& bytes,
                              int64_t unreadableFrom = kAllReadable) {
  const auto input = media::InputBytes::FromMemory(bytes, unreadableFrom);
  media::MeasureWatch watch(std::chrono::seconds(60), {});
  media::FrameTally tally = EmptyTally();
  return media::WalkFlv(*input, watch, true, 8192, tally).trouble;
}

}  // namespace media_test
