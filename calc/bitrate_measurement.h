#pragma once
// Where a configuration's bit-rate came from when it was measured from recordings of the
// camera: each recording's name (without its folder), the date it was measured and its
// figures, and the average over the day that the recordings stand for together.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct MeasuredRecording {
  std::string FileName;  // without its folder; for a camera, its host
  std::string Date;      // "YYYY-MM-DD", the day it was measured
  double Hours = 0;      // the hours of the day it stands for
  std::string Codec;     // "H.264", "H.265", "MJPEG", ...
  uint32_t Width = 0;
  uint32_t Height = 0;
  double FrameRate = 0;
  double DurationSeconds = 0;
  uint64_t Frames = 0;
  double KeyframeInterval = 0;  // frames; 0 when none was marked
  double AverageKbps = 0;
  double PeakKbps = 0;  // the busiest second
  std::optional<double> AudioKbps;
  // The camera's rtsp:// or rtsps:// address without user and password, when the recording was
  // a camera's live stream; empty for a file.
  std::string Address;
  bool operator==(const MeasuredRecording&) const = default;
};

struct BitRateMeasurement {
  std::vector<MeasuredRecording> Recordings;  // none: the bit-rate was not measured
  double AverageKbps = 0;                     // weighted by the recordings' hours
  double PeakKbps = 0;                        // the busiest second of any recording
  // The audio's average over the day, where the bit-rate includes it; none: video alone.
  std::optional<double> IncludedAudioKbps;
  bool IsEmpty() const { return Recordings.empty(); }
  // What the configuration's bit-rate was set from, and its busiest second.
  double AppliedKbps() const { return AverageKbps + IncludedAudioKbps.value_or(0); }
  double AppliedPeakKbps() const { return PeakKbps + IncludedAudioKbps.value_or(0); }
  bool operator==(const BitRateMeasurement&) const = default;
};

// Limits a measurement read from a file must keep; one that breaks any is left out whole.
inline constexpr size_t kMostMeasuredRecordings = 64;
inline constexpr size_t kLongestMeasuredFileName = 255;
inline constexpr size_t kLongestCodecName = 64;
inline constexpr double kMostMeasuredKbps = 10'000'000;  // 10 Gbit/s
inline constexpr double kMostMeasuredSeconds = 10 * 365 * 24 * 3600.0;
inline constexpr uint32_t kMostMeasuredPixels = 65535;   // width or height
inline constexpr double kMostMeasuredFrameRate = 1000;

// True when every figure lies within the limits above and the texts are short, on one line
// and, for the file name, without a folder; an address is a camera's without credentials.
bool IsPlausible(const BitRateMeasurement& measurement);

// An rtsp:// or rtsps:// address that holds no user or password: the only kind a plan keeps.
bool IsKeptCameraAddress(const std::string& text);

// "Bit-rate measured from 2 recordings (day 12 h, night 12 h)": each recording by its file
// name without the extension (a camera by its address), with its hours; "Bit-rate (video +
// audio) measured from ..." where the audio is included.
std::string MeasurementSummaryText(const BitRateMeasurement& measurement);
