#pragma once
// What a configuration takes from recordings of its camera: a resolution of the list, a whole
// frame rate, the encoding and the bit-rate, each within the editor's limits, with a note
// wherever a recording's own figure had to give way to them. A codec other than H.264 or
// H.265 is refused with its name.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// One measured recording, as far as a configuration cares.
struct MeasuredVideo {
  std::string name;   // the file's name, used in notes
  std::string codec;  // "H.264", "H.265", "MJPEG", ...
  uint32_t width = 0;  // 0 when the recording does not say
  uint32_t height = 0;
  double frameRate = 0;
  double hours = 0;  // the hours of the day it stands for
};

struct MeasuredSettings {
  std::optional<std::string> refusal;     // why nothing can be applied
  std::optional<std::string> resolution;  // the list's text; absent: left as it is
  std::optional<uint32_t> frameRate;      // absent: left as it is
  std::string encoding;                   // "H.264" or "H.265"
  uint32_t bitRateKbps = 0;
  std::vector<std::string> notes;  // sentences, each where a figure was not taken as it is
};

// The bit-rate a measured average gives the editor: whole kbit/s from 1 to the largest the
// editor takes.
uint32_t BitRateFromAverage(double averageKbps);

// A measurement still says where the bit-rate came from while the automatic bit-rate is off and
// the bit-rate is still the one its average gave; a bit-rate typed afterwards makes it stale.
bool MeasurementStillHolds(double measuredAverageKbps, bool autoBitRate, uint32_t bitRateKbps);

struct ConfigData;
// A record as the editor's OK keeps it: its measurement left out once it no longer holds.
void DropStaleMeasurement(ConfigData& record);

// The resolution, frame rate and encoding come from the recording that stands for the most
// hours (the first of equals, and a note names the tie); the bit-rate is the given average over the
// day. A current resolution with the measured width and height is kept (the list names some sizes
// twice).
MeasuredSettings SettingsFromMeasurement(std::span<const MeasuredVideo> recordings,
                                         double averageKbps, std::string_view currentResolution);
