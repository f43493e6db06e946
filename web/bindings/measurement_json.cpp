/*
 * Writes a measurement record as JSON and reads it back all or nothing. Reading goes through
 * Fields, which notes a failure and carries on, so a caller reads every field first and asks Ok()
 * once at the end. One bad field, in the record or in any of its recordings, rejects the whole
 * record. The keys written by MeasurementJson and those read by RecordingOf and MeasurementOfJson
 * must stay the same.
 */
#include "web/bindings/measurement_json.h"

#include <cstdint>
#include <limits>
#include <string>

namespace {

using nlohmann::json;

json OptionalNumber(const std::optional<double>& number) {
  return number ? json(*number) : json(nullptr);
}

// Reads the fields of the expected types without exceptions (the page's module has none):
// a missing field or one of another type marks the reader failed.
class Fields {
 public:
  // A value that is no object fails at once, and Find() then returns null for every key.
  explicit Fields(const json& object) : object_(object) { ok_ = object.is_object(); }
  bool Ok() const { return ok_; }

  void Text(const char* key, std::string& into) {
    if (const json* value = Find(key); value != nullptr && value->is_string()) into = value->get<std::string>();
    else ok_ = false;
  }
  // Whole numbers are taken too, so both 25 and 25.0 read as 25.
  void Number(const char* key, double& into) {
    if (const json* value = Find(key); value != nullptr && value->is_number()) into = value->get<double>();
    else ok_ = false;
  }
  // Null is a valid "none" here, but the key must still be there: a missing one fails the reader.
  void Number(const char* key, std::optional<double>& into) {
    const json* value = Find(key);
    if (value != nullptr && value->is_null()) into.reset();
    else if (value != nullptr && value->is_number()) into = value->get<double>();
    else ok_ = false;
  }
  // Takes only a number held as unsigned, which the parser makes of digits without sign, point or
  // exponent: -1 and 2.0 fail. The range is checked before the cast, so a 16-bit Count takes 65535
  // and refuses 65536 rather than wrapping it to 0.
  template <typename Count>
  void Whole(const char* key, Count& into) {
    const json* value = Find(key);
    if (value != nullptr && value->is_number_unsigned() &&
        value->get<std::uint64_t>() <= std::numeric_limits<Count>::max())
      into = static_cast<Count>(value->get<std::uint64_t>());
    else ok_ = false;
  }
  // The pointer leads into the object given to the constructor and is good only while that object
  // lives unchanged.
  const json* Find(const char* key) const {
    if (!object_.is_object()) return nullptr;
    const auto found = object_.find(key);
    return found == object_.end() ? nullptr : &*found;
  }

 private:
  // Held by reference, so a Fields must not outlive the object it reads.
  const json& object_;
  bool ok_ = true;
};

std::optional<MeasuredRecording> RecordingOf(const json& object) {
  Fields fields(object);
  MeasuredRecording recording;
  fields.Text("fileName", recording.FileName);
  fields.Text("date", recording.Date);
  fields.Number("hours", recording.Hours);
  fields.Text("codec", recording.Codec);
  fields.Whole("width", recording.Width);
  fields.Whole("height", recording.Height);
  fields.Number("frameRate", recording.FrameRate);
  fields.Number("durationSeconds", recording.DurationSeconds);
  fields.Whole("frames", recording.Frames);
  fields.Number("keyframeInterval", recording.KeyframeInterval);
  fields.Number("averageKbps", recording.AverageKbps);
  fields.Number("peakKbps", recording.PeakKbps);
  fields.Number("audioKbps", recording.AudioKbps);
  fields.Text("address", recording.Address);
  // Fields that failed still hold their defaults, so the recording may be used only after this
  // check.
  if (!fields.Ok()) return std::nullopt;
  return recording;
}

}  // namespace

json MeasurementJson(const BitRateMeasurement& measurement) {
  json recordings = json::array();
  for (const MeasuredRecording& r : measurement.Recordings) {
    recordings.push_back({{"fileName", r.FileName},
                          {"date", r.Date},
                          {"hours", r.Hours},
                          {"codec", r.Codec},
                          {"width", r.Width},
                          {"height", r.Height},
                          {"frameRate", r.FrameRate},
                          {"durationSeconds", r.DurationSeconds},
                          {"frames", r.Frames},
                          {"keyframeInterval", r.KeyframeInterval},
                          {"averageKbps", r.AverageKbps},
                          {"peakKbps", r.PeakKbps},
                          {"audioKbps", OptionalNumber(r.AudioKbps)},
                          {"address", r.Address}});
  }
  return {{"recordings", std::move(recordings)},
          {"averageKbps", measurement.AverageKbps},
          {"peakKbps", measurement.PeakKbps},
          {"includedAudioKbps", OptionalNumber(measurement.IncludedAudioKbps)}};
}

std::optional<BitRateMeasurement> MeasurementOfJson(const json& object) {
  Fields fields(object);
  BitRateMeasurement measurement;
  fields.Number("averageKbps", measurement.AverageKbps);
  fields.Number("peakKbps", measurement.PeakKbps);
  fields.Number("includedAudioKbps", measurement.IncludedAudioKbps);
  const json* recordings = fields.Find("recordings");
  // The count is checked before any recording is read, so an oversized list costs no work.
  if (!fields.Ok() || recordings == nullptr || !recordings->is_array() ||
      recordings->size() > kMostMeasuredRecordings)
    return std::nullopt;
  for (const json& each : *recordings) {
    std::optional<MeasuredRecording> recording = RecordingOf(each);
    if (!recording) return std::nullopt;
    measurement.Recordings.push_back(std::move(*recording));
  }
  // An empty record skips the test of plausibility, so that "no measurement" can be read back as
  // well.
  if (!measurement.IsEmpty() && !IsPlausible(measurement)) return std::nullopt;
  return measurement;
}
