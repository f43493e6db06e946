#include "calc/bitrate_measurement.h"

#include <algorithm>
#include <cmath>

#include "calc/camera_address.h"
#include "calc/text_format.h"

namespace {

bool Within(double value, double largest) {
  // NaN and infinity fail here, as do negative numbers; both ends of the range are allowed.
  return std::isfinite(value) && value >= 0 && value <= largest;
}

bool OneShortLine(const std::string& text, size_t longest) {
  // The length is counted in bytes, not characters. The cast keeps UTF-8 bytes from 0x80 up from
  // turning negative where char is signed, which would make them look like control characters.
  return text.size() <= longest && std::none_of(text.begin(), text.end(), [](char c) {
           return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
         });
}

// An empty date is accepted. Otherwise only the shape counts, four digits, two and two with dashes
// between; the size is tested first so that the fixed positions exist.
bool IsDate(const std::string& text) {
  if (text.empty()) return true;
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

}  // namespace

bool IsKeptCameraAddress(const std::string& text) {
  const auto address = ParseCameraAddress(text);
  return address && !address->hadCredentials;
}

namespace {

bool IsPlausible(const MeasuredRecording& r) {
  return !r.FileName.empty() && OneShortLine(r.FileName, kLongestMeasuredFileName) &&
         r.FileName.find_first_of("/\\") == std::string::npos && IsDate(r.Date) &&
         Within(r.Hours, 24) && OneShortLine(r.Codec, kLongestCodecName) &&
         r.Width <= kMostMeasuredPixels && r.Height <= kMostMeasuredPixels &&
         Within(r.FrameRate, kMostMeasuredFrameRate) &&
         Within(r.DurationSeconds, kMostMeasuredSeconds) &&
         static_cast<double>(r.Frames) <= kMostMeasuredSeconds * kMostMeasuredFrameRate &&
         Within(r.KeyframeInterval, static_cast<double>(r.Frames)) &&
         Within(r.AverageKbps, kMostMeasuredKbps) && Within(r.PeakKbps, kMostMeasuredKbps) &&
         (!r.AudioKbps || Within(*r.AudioKbps, kMostMeasuredKbps)) &&
         (r.Address.empty() || IsKeptCameraAddress(r.Address));
}

}  // namespace

bool IsPlausible(const BitRateMeasurement& m) {
  if (m.Recordings.empty() || m.Recordings.size() > kMostMeasuredRecordings) return false;
  double hours = 0;
  for (const MeasuredRecording& recording : m.Recordings) {
    if (!IsPlausible(recording)) return false;
    hours += recording.Hours;
  }
  return hours > 0 && hours <= 24.01 && Within(m.AverageKbps, kMostMeasuredKbps) &&
         Within(m.PeakKbps, kMostMeasuredKbps) &&
         (!m.IncludedAudioKbps || Within(*m.IncludedAudioKbps, kMostMeasuredKbps));
}

std::string MeasurementSummaryText(const BitRateMeasurement& m) {
  std::string text = std::string(m.IncludedAudioKbps ? "Bit-rate (video + audio)" : "Bit-rate") +
                     " measured from " + std::to_string(m.Recordings.size()) +
                     (m.Recordings.size() == 1 ? " recording (" : " recordings (");
  for (size_t i = 0; i < m.Recordings.size(); ++i) {
    const MeasuredRecording& recording = m.Recordings[i];
    const size_t dot = recording.FileName.find_last_of('.');
    const std::string stem = !recording.Address.empty() ? recording.Address
                             : dot == std::string::npos || dot == 0
                                 ? recording.FileName
                                 : recording.FileName.substr(0, dot);
    if (i > 0) text += ", ";
    text += stem + " " + FormatGeneral(recording.Hours, 6) + " h";
  }
  return text + ")";
}
