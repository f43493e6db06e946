#pragma once
// ostrel-storage measure: the bit-rates of recordings and cameras and their average over a day.
#include <chrono>
#include <csignal>
#include <optional>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "media/measure_camera.h"

enum class MeasureFormat { Text, Json };

struct MeasureCommandOptions {
  std::vector<std::string> files;     // recordings, and cameras by their rtsp:// addresses
  std::vector<double> hours;          // empty: the day divided equally
  std::optional<size_t> videoStream;  // from 1; the first when not given
  std::optional<double> frameRate;    // of raw streams without timing information
  MeasureFormat format = MeasureFormat::Text;
  // For the cameras: how long each is read (the command line takes 10 s to 24 h), RTP over
  // UDP, the user and password in place of any in the address.
  std::chrono::milliseconds cameraDuration = media::kDefaultCameraDuration;
  bool udp = false;
  std::string user;
  std::string password;
  // Set by Ctrl+C: the camera being read stops and gives its figures so far.
  const volatile std::sig_atomic_t* stopRequested = nullptr;
  bool showProgress = false;  // the seconds read so far, on standard error
};

int RunMeasure(const MeasureCommandOptions& options, Console& console);
