// Measuring recordings beside the bare tools doing the same reading, in the same run:
// a one-hour 1080p MP4 (its index only) against ffprobe -show_packets, and a 1 GB MPEG-TS
// from the page cache (every packet) against cat, and the same for 1 GB of MPEG-PS and of FLV. The recordings are made by the ffmpeg
// program on the first run (stream copies of a ten-second clip) and kept in the build folder.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <variant>

#include "media/measure_passes.h"
#include "tests/media/clip_maker.h"

namespace {

using namespace media_test;

std::vector<std::string> Source1080(const char* seconds) {
  return {"-f", "lavfi", "-i", std::string("testsrc2=size=1920x1080:rate=25:duration=") + seconds};
}

std::vector<std::string> With(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// 2 Mbit/s H.264, a keyframe every two seconds, looped to one hour: about 900 MB.
const std::string& HourMp4() {
  static const std::string path = [] {
    const std::string segment =
        Clip("segment_1080p.mp4",
             With(Source1080("10"), {"-c:v", "libx264", "-preset", "ultrafast", "-g", "50",
                                     "-b:v", "2M", "-maxrate", "2M", "-bufsize", "2M", "{out}"}));
    return Clip("hour_1080p.mp4",
                {"-stream_loop", "359", "-i", segment, "-c", "copy", "-t", "3600", "{out}"});
  }();
  return path;
}

// 20 Mbit/s H.264 in a transport stream, looped to about 1 GB.
const std::string& GigabyteTs() {
  static const std::string path = [] {
    const std::string segment =
        Clip("segment_1080p.ts",
             With(Source1080("10"), {"-c:v", "libx264", "-preset", "ultrafast", "-b:v", "20M",
                                     "-maxrate", "20M", "-bufsize", "20M", "{out}"}));
    return Clip("gigabyte_1080p.ts", {"-stream_loop", "39", "-i", segment, "-c", "copy", "{out}"});
  }();
  return path;
}

// The same 20 Mbit/s pictures in an MPEG program stream (with MPEG audio, which it carries)
// and in FLV (with AAC), 64 kbit/s of sound beside them.
const std::string& GigabyteOf(const char* container) {
  static std::map<std::string, std::string> paths;
  std::string& path = paths[container];
  if (path.empty()) {
    const std::string segment =
        Clip(std::string("segment_1080p_aac.") + container,
             With(With(Source1080("10"),
                       {"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=10"}),
                  {"-c:v", "libx264", "-preset", "ultrafast", "-b:v", "20M", "-maxrate", "20M",
                   "-bufsize", "20M", "-c:a", container == std::string("mpg") ? "mp2" : "aac",
                   "-b:a", "64k", "{out}"}));
    path = Clip(std::string("gigabyte_1080p.") + container,
                {"-stream_loop", "39", "-i", segment, "-c", "copy", "{out}"});
  }
  return path;
}

int64_t FileBytes(const std::string& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  return error ? 0 : static_cast<int64_t>(size);
}

void PutInPageCache(const std::string& path) { RunTool({"cat", path}, false); }

// The figures of a measurement equal ffprobe's packet list: frames, bytes, keyframes and the
// average over its duration.
std::string DifferenceFromFfprobe(const std::string& path, const media::RecordingFigures& figures) {
  static std::map<std::string, ProbedStream> probed;
  if (!probed.contains(path)) probed[path] = Probe(path, "v:0");
  const ProbedStream& stream = probed[path];
  const double kbps = static_cast<double>(stream.Bytes()) * 8 / stream.durationSeconds / 1000;
  if (figures.video.frames != stream.packets.size()) return "frames differ from ffprobe's";
  if (figures.video.bytes != stream.Bytes()) return "bytes differ from ffprobe's";
  if (figures.video.keyframes != stream.Keyframes()) return "keyframes differ from ffprobe's";
  if (std::abs(figures.video.averageKbps - kbps) > 0.005 * kbps) return "average differs";
  return {};
}

void MeasureAndCheck(benchmark::State& state, const std::string& path, media::PacketPass way) {
  if (!HaveFfmpeg() || path.empty()) {
    state.SkipWithError("ffmpeg could not make the recording");
    return;
  }
  PutInPageCache(path);
  media::MeasureResult result;
  media::PassChoice pass;
  for (auto _ : state) {
    result = media::MeasureFile(path, {}, pass);
    benchmark::DoNotOptimize(result);
  }
  const auto* figures = std::get_if<media::RecordingFigures>(&result);
  if (figures == nullptr) {
    state.SkipWithError(std::get<media::MeasureError>(result).reason.c_str());
    return;
  }
  if (pass.taken != way) state.SkipWithError("read another way than expected");
  const std::string difference = DifferenceFromFfprobe(path, *figures);
  if (!difference.empty()) state.SkipWithError(difference.c_str());
  state.SetBytesProcessed(state.iterations() * FileBytes(path));
}

void BM_Measure_HourMp4(benchmark::State& state) { MeasureAndCheck(state, HourMp4(), media::PacketPass::Index); }

void BM_Measure_HourMp4_BareFfprobeShowPackets(benchmark::State& state) {
  const std::string& path = HourMp4();
  PutInPageCache(path);
  for (auto _ : state) {
    if (RunTool({"ffprobe", "-v", "error", "-show_packets", path}, false).status != 0) {
      state.SkipWithError("ffprobe failed");
      break;
    }
  }
  state.SetBytesProcessed(state.iterations() * FileBytes(path));
}

void BM_Measure_GigabyteTs(benchmark::State& state) { MeasureAndCheck(state, GigabyteTs(), media::PacketPass::TransportStreamWalk);
}

void BM_Measure_GigabyteTs_BareCat(benchmark::State& state) {
  const std::string& path = GigabyteTs();
  PutInPageCache(path);
  for (auto _ : state) {
    if (RunTool({"cat", path}, false).status != 0) {
      state.SkipWithError("cat failed");
      break;
    }
  }
  state.SetBytesProcessed(state.iterations() * FileBytes(path));
}

void BM_Measure_GigabytePs(benchmark::State& state) {
  MeasureAndCheck(state, GigabyteOf("mpg"), media::PacketPass::ProgramStreamWalk);
}

void BM_Measure_GigabyteFlv(benchmark::State& state) {
  MeasureAndCheck(state, GigabyteOf("flv"), media::PacketPass::FlvWalk);
}

void BareCat(benchmark::State& state, const std::string& path) {
  PutInPageCache(path);
  for (auto _ : state) {
    if (RunTool({"cat", path}, false).status != 0) {
      state.SkipWithError("cat failed");
      break;
    }
  }
  state.SetBytesProcessed(state.iterations() * FileBytes(path));
}

void BM_Measure_GigabytePs_BareCat(benchmark::State& state) { BareCat(state, GigabyteOf("mpg")); }
void BM_Measure_GigabyteFlv_BareCat(benchmark::State& state) { BareCat(state, GigabyteOf("flv")); }

}  // namespace

BENCHMARK(BM_Measure_HourMp4)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_Measure_HourMp4_BareFfprobeShowPackets)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(BM_Measure_GigabyteTs)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Measure_GigabyteTs_BareCat)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

BENCHMARK(BM_Measure_GigabytePs)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Measure_GigabytePs_BareCat)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Measure_GigabyteFlv)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Measure_GigabyteFlv_BareCat)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

BENCHMARK_MAIN();
