// What a live camera measurement costs: the processor time of this process while it reads an
// 8 Mbit/s 1080p H.264 stream for ten seconds from GStreamer's RTSP server on 127.0.0.1
// (tests/media/camera_server.py), as a share of one core. The clip is made by the ffmpeg
// program on the first run and kept in the build folder.
#include <benchmark/benchmark.h>

#include <ctime>
#include <variant>

#include "media/measure_camera.h"
#include "tests/media/camera_server.h"
#include "tests/media/clip_maker.h"

namespace {

using namespace media_test;
using namespace std::chrono_literals;

double ProcessSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

const std::string& Clip8Mbps() {
  static const std::string path =
      Clip("camera_1080p_8M.mkv",
           {"-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=25:duration=14", "-c:v", "libx264",
            "-preset", "ultrafast", "-x264-params", "nal-hrd=cbr", "-g", "50", "-b:v", "8M",
            "-minrate", "8M", "-maxrate", "8M",
            "-bufsize", "4M", "{out}"});
  return path;
}

void BM_CameraTenSecondsAt8Mbps(benchmark::State& state, bool udp) {
  if (!HaveFfmpeg() || !CameraServer::Available() || Clip8Mbps().empty()) {
    state.SkipWithError("ffmpeg or GStreamer's RTSP server is not installed");
    return;
  }
  for (auto _ : state) {
    CameraServer server({"--clip", Clip8Mbps()});
    if (!server.Started()) {
      state.SkipWithError("the camera did not start");
      return;
    }
    media::CameraOptions options;
    options.address = server.Address();
    options.duration = 10s;
    options.udp = udp;
    const double before = ProcessSeconds();
    const media::CameraResult result = media::MeasureCamera(options);
    const double used = ProcessSeconds() - before;
    const auto* figures = std::get_if<media::RecordingFigures>(&result.result);
    if (figures == nullptr || result.seconds < 9) {
      state.SkipWithError("the camera was not read for ten seconds");
      return;
    }
    state.SetIterationTime(result.seconds);
    state.counters["core_percent"] = used / result.seconds * 100;
    state.counters["video_kbps"] = figures->video.averageKbps;
  }
}

BENCHMARK_CAPTURE(BM_CameraTenSecondsAt8Mbps, tcp, false)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_CameraTenSecondsAt8Mbps, udp, true)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
