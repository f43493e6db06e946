#pragma once
// The clips the media tests measure, each made once by ffmpeg from a synthetic source.
#include <string>
#include <vector>

#include "tests/media/clip_maker.h"

namespace media_test {

// 5 s of 320 × 240 at 25 frames per second, a keyframe every 25 frames.
inline std::vector<std::string> Source() {
  return {"-f", "lavfi", "-i", "testsrc2=size=320x240:rate=25:duration=5"};
}

inline std::vector<std::string> With(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Constant 400 kbit/s, without B-frames, as cameras encode: with frames out of order the
// one-second windows of a Matroska file (presentation times) and of ffprobe's list (decode
// times) would differ. One encoder thread: x264 splits its rate control by thread, so the
// frames would otherwise depend on the machine's number of cores.
inline const std::vector<std::string> kH264 = {
    "-c:v", "libx264", "-threads", "1", "-preset", "ultrafast", "-x264-params",
    "keyint=25:min-keyint=25:scenecut=0:nal-hrd=cbr", "-b:v", "400k", "-minrate", "400k",
    "-maxrate", "400k", "-bufsize", "200k"};
inline const std::vector<std::string> kH265 = {
    "-c:v", "libx265", "-preset", "ultrafast", "-x265-params",
    "keyint=25:min-keyint=25:scenecut=0:bframes=0:log-level=none:vbv-maxrate=400:vbv-bufsize=200",
    "-b:v", "400k"};
inline const std::vector<std::string> kMjpeg = {"-c:v", "mjpeg", "-q:v", "5"};

inline std::string H264Mp4() { return Clip("h264.mp4", With(With(Source(), kH264), {"{out}"})); }

inline std::string H264Ts() { return Clip("h264.ts", With(With(Source(), kH264), {"{out}"})); }

// H.264 with 64 kbit/s AAC beside it, in the container the name's extension says, with more
// options for the output.
inline std::string WithAudio(const std::string& name, const std::vector<std::string>& options = {}) {
  return Clip(name, With(With(With(Source(), {"-f", "lavfi", "-i",
                                              "sine=frequency=440:sample_rate=48000:duration=5"}),
                              kH264),
                         With(With({"-c:a", "aac", "-b:a", "64k"}, options), {"{out}"})));
}

// H.264 with 64 kbit/s MPEG-1 layer II audio, in a program stream unless the name says another.
inline std::string WithMp2(const std::string& name, const std::vector<std::string>& options = {}) {
  return Clip(name,
              With(With(With(Source(), {"-f", "lavfi", "-i",
                                        "sine=frequency=440:sample_rate=48000:duration=5"}),
                        kH264),
                   With(With({"-c:a", "mp2", "-b:a", "64k"}, options), {"{out}"})));
}

// The index written first, as recorders do for files that are read while recorded.
inline std::string FaststartMp4() {
  return Clip("faststart.mp4", With(With(Source(), kH264), {"-movflags", "+faststart", "{out}"}));
}

// Two programs, each a video with its own audio: 320 × 240 at 25 fps with 64 kbit/s, and
// 160 × 120 at 10 fps with 32 kbit/s.
inline std::string TwoProgramsTs() {
  return Clip("two_programs.ts",
              {"-f", "lavfi", "-i", "testsrc2=size=320x240:rate=25:duration=5", "-f", "lavfi",
               "-i", "testsrc2=size=160x120:rate=10:duration=5", "-f", "lavfi", "-i",
               "sine=frequency=440:sample_rate=48000:duration=5", "-f", "lavfi", "-i",
               "sine=frequency=880:sample_rate=48000:duration=5", "-map", "0:v", "-map", "1:v",
               "-map", "2:a", "-map", "3:a", "-c:v", "libx264", "-threads", "1", "-preset",
               "ultrafast", "-b:v", "300k", "-c:a", "aac", "-b:a:0", "64k", "-b:a:1", "32k",
               "-program", "title=front:st=0:st=2", "-program", "title=rear:st=1:st=3", "{out}"});
}

}  // namespace media_test
