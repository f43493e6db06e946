#include "config_file/measurement_element.h"

#include <cmath>
#include <optional>

#include "calc/text_format.h"
#include "calc/text_number.h"
#include "config_file/project_element.h"

namespace {

std::string Kbps(double kbps) { return FormatFixed(kbps, 3); }

void AddRecording(std::vector<MeasurementLine>& lines, const MeasuredRecording& r) {
  lines.push_back({"<Recording>", {}, false});
  const auto leaf = [&lines](const char* name, std::string content) {
    lines.push_back({name, std::move(content), true});
  };
  leaf("FileName", ProjectLeafContent(r.FileName));
  leaf("Date", ProjectLeafContent(r.Date));
  leaf("Hours", FormatGeneral(r.Hours, 6));
  leaf("Codec", ProjectLeafContent(r.Codec));
  leaf("Width", std::to_string(r.Width));
  leaf("Height", std::to_string(r.Height));
  leaf("FrameRate", FormatFixed(r.FrameRate, 3));
  leaf("DurationSeconds", FormatFixed(r.DurationSeconds, 3));
  leaf("Frames", std::to_string(r.Frames));
  leaf("KeyframeInterval", FormatFixed(r.KeyframeInterval, 3));
  leaf("AverageKbps", Kbps(r.AverageKbps));
  leaf("PeakKbps", Kbps(r.PeakKbps));
  if (r.AudioKbps) leaf("AudioKbps", Kbps(*r.AudioKbps));
  lines.push_back({"</Recording>", {}, false});
}

// The leaf's whole text as a number; nothing when it is absent or holds anything else.
std::optional<double> Number(const CXmlNodeWrapper& parent, const char* name) {
  const CXmlNodeWrapper leaf(parent.FindChild(name));
  if (leaf.IsNull()) return std::nullopt;
  const auto value = ParseWholeDouble(leaf.ReadText());
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

std::optional<uint64_t> Count(const CXmlNodeWrapper& parent, const char* name, double largest) {
  const auto value = Number(parent, name);
  if (!value || *value < 0 || *value > largest || std::floor(*value) != *value) return std::nullopt;
  return static_cast<uint64_t>(*value);
}

std::optional<std::string> Text(const CXmlNodeWrapper& parent, const char* name) {
  const CXmlNodeWrapper leaf(parent.FindChild(name));
  if (leaf.IsNull()) return std::nullopt;
  return leaf.ReadText();
}

std::optional<MeasuredRecording> ReadRecording(const CXmlNodeWrapper& node) {
  MeasuredRecording r;
  const auto fileName = Text(node, "FileName");
  const auto date = Text(node, "Date");
  const auto hours = Number(node, "Hours");
  const auto codec = Text(node, "Codec");
  const auto width = Count(node, "Width", kMostMeasuredPixels);
  const auto height = Count(node, "Height", kMostMeasuredPixels);
  const auto frameRate = Number(node, "FrameRate");
  const auto duration = Number(node, "DurationSeconds");
  const auto frames = Count(node, "Frames", kMostMeasuredSeconds * kMostMeasuredFrameRate);
  const auto keyframeInterval = Number(node, "KeyframeInterval");
  const auto average = Number(node, "AverageKbps");
  const auto peak = Number(node, "PeakKbps");
  if (!fileName || !date || !hours || !codec || !width || !height || !frameRate || !duration ||
      !frames || !keyframeInterval || !average || !peak)
    return std::nullopt;
  r.FileName = *fileName;
  r.Date = *date;
  r.Hours = *hours;
  r.Codec = *codec;
  r.Width = static_cast<uint32_t>(*width);
  r.Height = static_cast<uint32_t>(*height);
  r.FrameRate = *frameRate;
  r.DurationSeconds = *duration;
  r.Frames = *frames;
  r.KeyframeInterval = *keyframeInterval;
  r.AverageKbps = *average;
  r.PeakKbps = *peak;
  if (!CXmlNodeWrapper(node.FindChild("AudioKbps")).IsNull()) {
    r.AudioKbps = Number(node, "AudioKbps");
    if (!r.AudioKbps) return std::nullopt;
  }
  return r;
}

}  // namespace

std::vector<MeasurementLine> MeasurementLines(const BitRateMeasurement& measurement) {
  std::vector<MeasurementLine> lines;
  if (measurement.IsEmpty()) return lines;
  lines.push_back({"<Measurement>", {}, false});
  lines.push_back({"AverageKbps", Kbps(measurement.AverageKbps), true});
  lines.push_back({"PeakKbps", Kbps(measurement.PeakKbps), true});
  for (const MeasuredRecording& recording : measurement.Recordings) AddRecording(lines, recording);
  lines.push_back({"</Measurement>", {}, false});
  return lines;
}

BitRateMeasurement ReadMeasurement(const CXmlNodeWrapper& configNode) {
  const CXmlNodeWrapper element(configNode.FindChild("Measurement"));
  if (element.IsNull()) return {};
  BitRateMeasurement measurement;
  const auto average = Number(element, "AverageKbps");
  const auto peak = Number(element, "PeakKbps");
  if (!average || !peak) return {};
  measurement.AverageKbps = *average;
  measurement.PeakKbps = *peak;
  CXmlNodeListWrapper recordings = element.FindChildren("Recording");
  const int32_t count = recordings.GetLength();
  if (count <= 0 || static_cast<size_t>(count) > kMostMeasuredRecordings) return {};
  for (int32_t i = 0; i < count; ++i) {
    const auto recording = ReadRecording(CXmlNodeWrapper(recordings.NextItem()));
    if (!recording) return {};
    measurement.Recordings.push_back(*recording);
  }
  return IsPlausible(measurement) ? measurement : BitRateMeasurement{};
}
