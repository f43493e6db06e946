// The figures of generated clips against ffprobe's packet lists of the same clips.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "media/measure_recording.h"
#include "media/measure_passes.h"
#include "tests/media/clips.h"
#include "tests/media/walk_figures.h"

namespace {

using media::MeasureError;
using media::MeasureFailure;
using media::MeasureOptions;
using media::RecordingFigures;
using namespace media_test;

// GTEST_SKIP returns from the function it stands in, so this has to be a macro: a helper function
// would return to the test, which would then run on without its clip. It belongs at the start of a
// test body, before anything is made or measured.
#define SKIP_WITHOUT_FFMPEG() \
  if (!HaveFfmpeg()) GTEST_SKIP() << "ffmpeg and ffprobe are not installed"

// One clip to make and what its measurement has to give. The codec points at a shared list of
// encoder arguments, so many rows can use one list; the keyframe interval is counted in frames, 25
// being one second of the 25 fps source.
struct ClipCase {
  const char* name;  // the clip's file name
  const std::vector<std::string>* codec;
  const char* displayName;
  double keyframeInterval;
  double nominalKbps;  // 0: not a constant bit-rate
  // Whether the figures are expected to come from the container's index rather than from reading
  // its packets.
  bool fromIndex;
};
// Named in the test list by its case, not by its bytes.
void PrintTo(const ClipCase& c, std::ostream* out) { *out << c.name; }

// ffmpeg chooses the container by the extension, so the name decides what a row covers. The names
// must stay distinct even with their dots turned into underscores, because the test names are
// built from them. The two last rows are raw streams without a container.
const ClipCase kClips[] = {
    {"h264.mp4", &kH264, "H.264", 25, 400, true},
    {"h264.mkv", &kH264, "H.264", 25, 400, false},
    {"h264.ts", &kH264, "H.264", 25, 400, false},
    {"h264.avi", &kH264, "H.264", 25, 400, true},
    {"h265.mp4", &kH265, "H.265", 25, 400, true},
    {"h265.mkv", &kH265, "H.265", 25, 400, false},
    {"h265.ts", &kH265, "H.265", 25, 400, false},
    {"mjpeg.avi", &kMjpeg, "MJPEG", 1, 0, true},
    {"mjpeg.mkv", &kMjpeg, "MJPEG", 1, 0, false},
    {"h264.mov", &kH264, "H.264", 25, 400, true},
    {"h264.3gp", &kH264, "H.264", 25, 400, true},
    {"h264.m2ts", &kH264, "H.264", 25, 400, false},
    {"h264.mpg", &kH264, "H.264", 25, 400, false},
    {"h264.vob", &kH264, "H.264", 25, 400, false},
    {"h264.flv", &kH264, "H.264", 25, 400, false},
    {"h264.asf", &kH264, "H.264", 25, 400, false},
    {"h264.h264", &kH264, "H.264", 25, 400, false},
    {"h265.h265", &kH265, "H.265", 25, 400, false},
};

class ClipFigures : public testing::TestWithParam<ClipCase> {};

// Makes the clip, lists its packets with ffprobe as the reference, measures the file and compares
// the two, then measures the same bytes from memory. The ASSERT lines guard values that later
// lines divide by or rely on; the EXPECT lines let the remaining comparisons run after a mismatch.
TEST_P(ClipFigures, AgreeWithTheContainersPackets) {
  SKIP_WITHOUT_FFMPEG();
  const ClipCase& clip = GetParam();
  const std::string path = Clip(clip.name, With(With(Source(), *clip.codec), {"{out}"}));
  ASSERT_FALSE(path.empty()) << "ffmpeg could not make " << clip.name;
  const ProbedStream probed = Probe(path, "v:0");
  ASSERT_FALSE(probed.packets.empty());
  // The span is a divisor below, so a zero would make the expected bit-rate meaningless.
  ASSERT_GT(probed.PresentationSpanSeconds(), 0);

  const RecordingFigures figures = Measured(media::MeasureFile(path));
  const media::VideoFigures& video = figures.video;
  EXPECT_EQ(video.codec, clip.displayName);
  EXPECT_EQ(video.width, 320);
  EXPECT_EQ(video.height, 240);
  EXPECT_EQ(video.frames, probed.packets.size());
  EXPECT_EQ(video.bytes, probed.Bytes());
  EXPECT_EQ(video.keyframes, probed.Keyframes());
  EXPECT_DOUBLE_EQ(video.keyframeInterval, clip.keyframeInterval);
  EXPECT_NEAR(video.frameRate, 25, 0.25);
  const double span = probed.PresentationSpanSeconds();
  // The clip has 125 frames at 25 fps, about 5 s, so the tolerance is about 5 ms. One frame lasts
  // 40 ms, so a duration that leaves out the last frame's own time fails here.
  EXPECT_NEAR(video.durationSeconds, span, 0.001 * span);
  // Bytes to kilobits per second: 250,000 bytes over 5 s are 2,000,000 bits, or 400 kbit/s.
  const double probedKbps = static_cast<double>(probed.Bytes()) * 8 / span / 1000;
  EXPECT_NEAR(video.averageKbps, probedKbps, 0.001 * probedKbps);
  // Within a few bytes: where a frame ends in a transport stream, ffprobe's frame parser and
  // the packets may give a zero byte of a start code to neighbouring frames.
  const double probedPeakKbps = static_cast<double>(probed.PeakSecondBytesByBruteForce()) * 8 / 1000;
  // A peak is already the bytes of one second, so there is no division by the span. At 400 kbit/s
  // the tolerance is 0.4 kbit/s, which is 50 bytes.
  EXPECT_NEAR(video.peakKbps, probedPeakKbps, 0.001 * probedPeakKbps);
  // The encoder meets its target only roughly: 15% of 400 allows 340 to 460 kbit/s. The MJPEG rows
  // have no target and skip this.
  if (clip.nominalKbps > 0) {
    EXPECT_NEAR(video.averageKbps, clip.nominalKbps, 0.15 * clip.nominalKbps);
  }
  EXPECT_EQ(figures.fromIndex, clip.fromIndex);
  EXPECT_FALSE(figures.audio);
  ASSERT_EQ(figures.videoStreams.size(), 1u);

  // From memory, through the same reading, the same figures.
  const std::vector<uint8_t> bytes = Bytes(path);
  // No file name goes with the bytes, so the container has to be told from the content alone. The
  // doubles are compared almost exactly, because equal byte and frame counts should go through
  // equal arithmetic.
  const RecordingFigures fromMemory = Measured(media::MeasureBytes(bytes));
  EXPECT_EQ(fromMemory.video.bytes, video.bytes);
  EXPECT_EQ(fromMemory.video.frames, video.frames);
  EXPECT_DOUBLE_EQ(fromMemory.video.peakKbps, video.peakKbps);
  EXPECT_DOUBLE_EQ(fromMemory.video.averageKbps, video.averageKbps);
}

INSTANTIATE_TEST_SUITE_P(Containers, ClipFigures, testing::ValuesIn(kClips),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so
                           // "h264.mp4" becomes "h264_mp4".
                           std::string name = info.param.name;
                           std::replace(name.begin(), name.end(), '.', '_');
                           return name;
                         });

// Mostly a still grey picture; from second 3 to 4 it is noise, which costs many times the bytes.
TEST(PeakBitRate, IsTheBusiestSecond) {
  SKIP_WITHOUT_FFMPEG();
  // The noise covers the frames from 3.00 to 3.96 s, both included: at 0.04 s a frame, that is 25
  // frames, exactly one second. A constant quality (-crf) rather than a target bit-rate lets the
  // bytes follow the picture, so the burst stands out.
  const std::string path = Clip(
      "burst.mkv", {"-f", "lavfi", "-i",
                    "color=gray:size=320x240:rate=25:duration=8,noise=alls=80:allf=t+u:enable="
                    "'between(t,3,3.96)'",
                    "-c:v", "libx264", "-preset", "ultrafast", "-crf", "20", "{out}"});
  ASSERT_FALSE(path.empty());
  const ProbedStream probed = Probe(path, "v:0");
  const RecordingFigures figures = Measured(media::MeasureFile(path));
  const uint64_t peakBytes = probed.PeakSecondBytesByBruteForce();
  EXPECT_DOUBLE_EQ(figures.video.peakKbps, static_cast<double>(peakBytes) * 8 / 1000);
  // Over 8 s, a peak above four times the average means that the busiest second holds more than
  // half of the clip's bytes. Eight times would be the limit, with all bytes in one second.
  EXPECT_GT(figures.video.peakKbps, 4 * figures.video.averageKbps);
}

TEST(AudioBitRate, IsMeasuredBesideTheVideo) {
  SKIP_WITHOUT_FFMPEG();
  for (const char* name : {"audio.mp4", "audio.ts", "audio.m2ts", "audio.avi", "audio.flv",
                           "audio.asf", "audio.mkv"}) {
    // Failures inside the loop carry the container's name. A failed ASSERT still ends the whole
    // test, so the containers after it are not tried.
    SCOPED_TRACE(name);
    const std::string path = WithAudio(name);
    ASSERT_FALSE(path.empty());
    const ProbedStream video = Probe(path, "v:0");
    const ProbedStream audio = Probe(path, "a:0");
    const RecordingFigures figures = Measured(media::MeasureFile(path));
    EXPECT_EQ(figures.video.bytes, video.Bytes());
    // The audio figures are optional and are dereferenced below, so their absence has to stop the
    // test here.
    ASSERT_TRUE(figures.audio);
    EXPECT_EQ(figures.audio->bytes, audio.Bytes());
    EXPECT_EQ(figures.audio->codecName, "aac");
    // Over the recording's duration (ffprobe's own audio duration of a transport stream leaves
    // out the last packet).
    const double probedKbps = static_cast<double>(audio.Bytes()) * 8 / video.durationSeconds / 1000;
    EXPECT_NEAR(figures.audio->averageKbps, probedKbps, 0.02 * probedKbps);
    EXPECT_NEAR(figures.audio->averageKbps, 64, 10);
    // An AVI file's index lists the audio chunks as well.
    EXPECT_EQ(figures.fromIndex, std::string(name) == "audio.mp4" || std::string(name) == "audio.avi");
  }
}

// Frames out of order (B-frames) at a rate that halves after 4 s: the presentation span, not
// the decode-time span, whatever the container.
TEST(Duration, IsThePresentationSpanWithBFramesAndAVariableRate) {
  SKIP_WITHOUT_FFMPEG();
  // Frames 0 to 99 stand 0.04 s apart and fill 4 s; the other 100 stand 0.08 s apart, so frame 199
  // is at 4 + 99 / 12.5 = 11.92 s and the span is about 12 s. "-vsync vfr" keeps ffmpeg from
  // repeating frames to even out the rate.
  const std::string source =
      Clip("vfr_bframes.mp4",
           {"-f", "lavfi", "-i", "testsrc2=size=320x240:rate=25:duration=8", "-vf",
            "setpts='if(lt(N,100),N/25/TB,(4+(N-100)/12.5)/TB)'", "-vsync", "vfr", "-c:v",
            "libx264", "-preset", "veryfast", "-bf", "3", "-b:v", "400k", "{out}"});
  ASSERT_FALSE(source.empty());
  for (const char* container : {"mp4", "ts", "mkv", "flv", "mov"}) {
    SCOPED_TRACE(container);
    // The other containers are copied from the MP4 without encoding again, so they hold the same
    // frames and differ in how they store times. The name is compared as a std::string because two
    // char pointers would compare by address.
    const std::string path =
        container == std::string("mp4")
            ? source
            : Clip(std::string("vfr_bframes.") + container, {"-i", source, "-c", "copy", "{out}"});
    ASSERT_FALSE(path.empty());
    const ProbedStream probed = Probe(path, "v:0");
    const RecordingFigures figures = Measured(media::MeasureFile(path));
    EXPECT_EQ(figures.video.frames, probed.packets.size());
    EXPECT_EQ(figures.video.bytes, probed.Bytes());
    const double span = probed.PresentationSpanSeconds();
    EXPECT_NEAR(figures.video.durationSeconds, span, 0.001 * span);
    // An index holds decode times only.
    EXPECT_FALSE(figures.fromIndex);
  }
}

// A raw stream's frames carry no times: its own timing information gives the rate, else the
// one given.
TEST(ElementaryStream, TakesItsFrameRateFromItsTimingElseAsksForIt) {
  SKIP_WITHOUT_FFMPEG();
  const std::string h264 = Clip("h264.h264", With(With(Source(), kH264), {"{out}"}));
  const RecordingFigures own = Measured(media::MeasureFile(h264));
  EXPECT_EQ(own.video.frameRateSource, media::FrameRateSource::StreamTiming);
  EXPECT_DOUBLE_EQ(own.video.frameRate, 25);
  MeasureOptions given;
  // Deliberately not the stream's own 25: the unchanged result below shows that the stream's
  // timing goes before the given rate.
  given.frameRate = 10;
  EXPECT_DOUBLE_EQ(Measured(media::MeasureFile(h264, given)).video.frameRate, 25);

  const std::string mjpeg = Clip("mjpeg.mjpeg", With(With(Source(), kMjpeg), {"{out}"}));
  const auto asked = media::MeasureFile(mjpeg);
  // The pointer refers into the result, so the result is kept in a named variable. It is null
  // where the measurement succeeded, which the next line rules out before the error is read.
  const auto* error = std::get_if<MeasureError>(&asked);
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->failure, MeasureFailure::NeedsFrameRate);
  EXPECT_EQ(error->reason,
            "the raw MJPEG stream carries no times and no frame rate of its own; give its frame "
            "rate");
  // A raw MJPEG file and a camera's MJPEG over HTTP, saved: the size from the pictures' headers.
  const std::string multipart =
      Clip("mjpeg_http.mjpg", With(With(Source(), kMjpeg), {"-f", "mpjpeg", "{out}"}));
  for (const std::string& path : {mjpeg, multipart}) {
    SCOPED_TRACE(path);
    const RecordingFigures timed = Measured(media::MeasureFile(path, given));
    EXPECT_EQ(timed.video.frameRateSource, media::FrameRateSource::Given);
    EXPECT_EQ(timed.video.frames, 125u);
    // Every MJPEG picture is complete in itself, so all 125 count as keyframes.
    EXPECT_EQ(timed.video.keyframes, 125u);
    EXPECT_EQ(timed.video.width, 320);
    EXPECT_EQ(timed.video.height, 240);
    // The given rate sets the duration: 125 frames / 10 fps = 12.5 s, although the source ran for
    // 5 s at 25 fps.
    EXPECT_DOUBLE_EQ(timed.video.durationSeconds, 12.5);
    EXPECT_EQ(timed.video.bytes, Probe(path, "v:0").Bytes());
  }
}

// Makes a file whose two videos differ in size and rate, so that a test can tell from the figures
// which one was measured. A skip or a failed ASSERT in SetUp keeps the test body from running.
class TwoVideoStreams : public testing::Test {
 protected:
  void SetUp() override {
    if (!HaveFfmpeg()) GTEST_SKIP() << "ffmpeg and ffprobe are not installed";
    path_ = Clip("two_streams.mkv",
                 {"-f", "lavfi", "-i", "testsrc2=size=320x240:rate=25:duration=3", "-f", "lavfi",
                  "-i", "testsrc2=size=160x120:rate=10:duration=3", "-map", "0:v", "-map", "1:v",
                  "-c:v", "mjpeg", "-metadata:s:v:1", "title=rear door", "{out}"});
    ASSERT_FALSE(path_.empty());
  }
  std::string path_;
};

TEST_F(TwoVideoStreams, AreNamedAndTheFirstIsMeasured) {
  const RecordingFigures figures = Measured(media::MeasureFile(path_));
  ASSERT_EQ(figures.videoStreams.size(), 2u);
  // Names count the streams from 1, while measuredStream and the videoStream option count from 0.
  // The title is added in brackets where a stream has one.
  EXPECT_EQ(figures.videoStreams[0].name, "Video 1: MJPEG, 320 x 240");
  EXPECT_EQ(figures.videoStreams[1].name, "Video 2: MJPEG, 160 x 120 (rear door)");
  EXPECT_EQ(figures.measuredStream, 0u);
  EXPECT_EQ(figures.video.width, 320);
}

TEST_F(TwoVideoStreams, TheChosenOneIsMeasured) {
  MeasureOptions options;
  options.videoStream = 1;
  const RecordingFigures figures = Measured(media::MeasureFile(path_, options));
  EXPECT_EQ(figures.measuredStream, 1u);
  EXPECT_EQ(figures.video.width, 160);
  EXPECT_NEAR(figures.video.frameRate, 10, 0.1);
}

TEST_F(TwoVideoStreams, ANumberBeyondThemIsRefused) {
  MeasureOptions options;
  // The first number past the end: the streams are 0 and 1. The message gives it as 3, counted
  // from 1.
  options.videoStream = 2;
  const auto result = media::MeasureFile(path_, options);
  const auto* error = std::get_if<MeasureError>(&result);
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->failure, MeasureFailure::NoVideo);
  EXPECT_EQ(error->reason, "there is no video stream 3; the file has 2");
}

// Both ways of reading: the index of an MP4 and the packets of a transport stream.
class ProgressAndStop : public testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    if (!HaveFfmpeg()) GTEST_SKIP() << "ffmpeg and ffprobe are not installed";
    // Any parameter other than "index" takes the transport stream.
    path_ = std::string(GetParam()) == "index" ? H264Mp4() : H264Ts();
    ASSERT_FALSE(path_.empty());
  }
  std::string path_;
};

TEST_P(ProgressAndStop, ProgressRisesToOne) {
  std::vector<double> reports;
  MeasureOptions options;
  // Returning true lets the measurement go on; returning false cancels it, as the next test does.
  options.progress = [&](double done) {
    reports.push_back(done);
    return true;
  };
  Measured(media::MeasureFile(path_, options));
  ASSERT_GE(reports.size(), 2u);
  // Equal reports in a row are allowed; a fall is not.
  EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
  EXPECT_EQ(reports.back(), 1.0);
}

TEST_P(ProgressAndStop, ACancelStopsIt) {
  int calls = 0;
  MeasureOptions options;
  options.progress = [&](double) {
    ++calls;
    return false;
  };
  const auto result = media::MeasureFile(path_, options);
  const auto* error = std::get_if<MeasureError>(&result);
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->failure, MeasureFailure::Cancelled);
  EXPECT_EQ(error->reason, "the measurement was cancelled");
  // After the first refusal the callback must not be called again.
  EXPECT_EQ(calls, 1);
}

TEST_P(ProgressAndStop, TheTimeLimitStopsIt) {
  MeasureOptions options;
  // A limit of zero has run out from the start, so the test does not depend on the machine's
  // speed. Zero is a real limit here, not a way to switch it off.
  options.timeLimit = std::chrono::milliseconds(0);
  const auto result = media::MeasureFile(path_, options);
  const auto* error = std::get_if<MeasureError>(&result);
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->failure, MeasureFailure::TimeLimit);
  EXPECT_EQ(error->reason, "the measurement took longer than its limit of 0 s");
}

INSTANTIATE_TEST_SUITE_P(Readings, ProgressAndStop, testing::Values("index", "packets"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace

namespace {

// A transport stream of two programs: the video of each is offered and measured, with the
// audio of its own program, by the walk as by the packet loop.
TEST(TwoPrograms, EveryProgramsVideoIsOfferedWithItsOwnAudio) {
  SKIP_WITHOUT_FFMPEG();
  const std::string path = TwoProgramsTs();
  ASSERT_FALSE(path.empty());
  const std::vector<uint8_t> bytes = Bytes(path);
  // The stream number chooses the video to measure, and the width shows that the right one was
  // taken. The two ffprobe names pair that video with the audio of its own program.
  struct Expected {
    size_t stream;
    const char* probed;       // ffprobe's name of the video and of its audio
    const char* probedAudio;
    int width;
  };
  for (const Expected& expected :
       {Expected{0, "v:0", "a:0", 320}, Expected{1, "v:1", "a:1", 160}}) {
    SCOPED_TRACE(expected.probed);
    MeasureOptions options;
    options.videoStream = expected.stream;
    // Checks the walk against the packet loop with the same stream chosen, and hands back the
    // figures for the comparison with ffprobe.
    const RecordingFigures figures =
        ExpectWalkedAsThePacketLoop(bytes, media::PacketPass::TransportStreamWalk, options);
    ASSERT_EQ(figures.videoStreams.size(), 2u);
    EXPECT_EQ(figures.measuredStream, expected.stream);
    EXPECT_EQ(figures.video.width, expected.width);
    const ProbedStream video = Probe(path, expected.probed);
    EXPECT_EQ(figures.video.frames, video.packets.size());
    EXPECT_EQ(figures.video.bytes, video.Bytes());
    ASSERT_TRUE(figures.audio);
    EXPECT_EQ(figures.audio->bytes, Probe(path, expected.probedAudio).Bytes());
  }
}

// A video whose program has no audio is measured beside another program's, whose times may wrap
// apart from its own: the walk leaves it to the packet loop.
TEST(TwoPrograms, AudioOfAnotherProgramIsLeftToThePacketLoop) {
  SKIP_WITHOUT_FFMPEG();
  // The maps number the streams 0 and 1 for the videos and 2 for the audio. The front program gets
  // stream 0 alone and the rear one streams 1 and 2, so the first video, measured by default, has
  // no audio in its own program.
  const std::string path = Clip(
      "programs_apart.ts",
      {"-f", "lavfi", "-i", "testsrc2=size=320x240:rate=25:duration=5", "-f", "lavfi", "-i",
       "testsrc2=size=160x120:rate=10:duration=5", "-f", "lavfi", "-i",
       "sine=frequency=440:sample_rate=48000:duration=5", "-map", "0:v", "-map", "1:v", "-map",
       "2:a", "-c:v", "libx264", "-threads", "1", "-preset", "ultrafast", "-b:v", "300k", "-c:a",
       "aac", "-b:a", "64k", "-program", "title=front:st=0", "-program", "title=rear:st=1:st=2",
       "{out}"});
  ASSERT_FALSE(path.empty());
  const RecordingFigures figures =
      ExpectWalkedAsThePacketLoop(Bytes(path), media::PacketPass::PacketLoop);
  EXPECT_EQ(figures.video.width, 320);
  ASSERT_TRUE(figures.audio);
  EXPECT_EQ(figures.audio->bytes, Probe(path, "a:0").Bytes());
}

}  // namespace
