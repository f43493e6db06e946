/*
 * Turns a bit-rate measurement into the lines of its XML element and reads such an element back
 * under strict rules. Writing gives group tags and leaves in a fixed order, and an optional leaf
 * only when it has a value. Reading passes one MeasurementReader through the element and its
 * recordings; each check yields no value on a broken rule, and the reader remembers that it
 * failed. One broken rule empties the whole measurement, so callers get a complete one or none.
 * The two sides must stay in step: a leaf that reading requires but writing omits would lose the
 * measurement of every plan written.
 */
#include "config_file/measurement_element.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include "calc/camera_address.h"
#include "calc/text_format.h"
#include "calc/text_number.h"
#include "config_file/project_element.h"

namespace {

// The hours a recording stands for, and those of all recordings, as IsPlausible allows them.
constexpr double kMostHoursOfARecording = 24;
// The slack above 24 lets a sum of rounded hours pass, such as 24.00001; the message for a larger
// sum still names 24.
constexpr double kMostMeasuredHoursInAll = 24.01;

// Three decimals: 1234.56789 is written as 1234.568, and that is what a later reading gives.
std::string Kbps(double kbps) { return FormatFixed(kbps, 3); }

// Address and AudioKbps alone may be left out, as ReadRecording requires the others. An unknown
// date is therefore still written, as an empty leaf.
void AddRecording(std::vector<MeasurementLine>& lines, const MeasuredRecording& r) {
  lines.push_back({"<Recording>", {}, false});
  // Takes content as it will stand in the file, so texts must be escaped beforehand; numbers hold
  // no markup and go in directly.
  const auto leaf = [&lines](const char* name, std::string content) {
    lines.push_back({name, std::move(content), true});
  };
  leaf("FileName", ProjectLeafContent(r.FileName));
  if (!r.Address.empty()) leaf("Address", ProjectLeafContent(r.Address));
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

// In quotes, a control character as \xNN so that the message stays on its line.
std::string Quoted(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string quoted = "\"";
  for (const char c : text) {
    // Where char is signed, a UTF-8 byte from 0x80 up would be negative, pass for a control
    // character and index kHex out of range.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      quoted += "\\x";
      // The high half, then the low half, so there are two digits each time: a tab (9) becomes
      // \x09.
      quoted += kHex[byte >> 4];
      quoted += kHex[byte & 0xF];
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

// Reads the element leaf by leaf and keeps the first rule broken: where (the leaves under
// the element, as "Recording 2 Width"), the value as written, and the rule.
class MeasurementReader {
 public:
  // fault may be null: failures then still count, but no message is kept.
  explicit MeasurementReader(std::optional<PlanValueProblem>* fault) : fault_(fault) {}

  bool Failed() const { return failed_; }

  // False, with the rule kept, when anything is wrong; the first rule broken is kept.
  bool Fail(std::string where, std::string value, std::string rule) {
    // Later failures leave the message alone, so the reader may go on through several leaves and
    // still report the first broken one.
    if (!failed_ && fault_ != nullptr) {
      // A value that may be an address is shown without a user and password.
      *fault_ = PlanValueProblem{{},
                                 "Measurement " + where,
                                 WithoutUserInformation(value),
                                 std::move(rule) + " (the measurement is left out)",
                                 {}};
    }
    // Set even without a place for the message, since ReadRecording relies on Failed() before it
    // uses any value.
    failed_ = true;
    return false;
  }

  // A missing leaf is a failure here, so optional leaves must be looked up before they are read.
  // An empty leaf is returned as empty text for the caller to judge.
  std::optional<std::string> Text(const CXmlNodeWrapper& parent, const char* name,
                                  const std::string& where) {
    const CXmlNodeWrapper leaf(parent.FindChild(name));
    if (leaf.IsNull()) {
      Fail(Where(where, name), "missing", "a value");
      return std::nullopt;
    }
    return leaf.ReadText();
  }

  // The leaf's whole text as a finite number from 0 to largest.
  std::optional<double> Number(const CXmlNodeWrapper& parent, const char* name,
                               const std::string& where, double largest) {
    const auto text = Text(parent, name, where);
    if (!text) return std::nullopt;
    const auto value = ParseWholeDouble(*text);
    // The isfinite test is needed beside the limits: NaN compares false with both and would slip
    // through.
    if (!value || !std::isfinite(*value) || *value < 0 || *value > largest) {
      Fail(Where(where, name), Shown(*text), "a number from 0 to " + FormatGeneral(largest, 15));
      return std::nullopt;
    }
    return value;
  }

  // Like Number, but a fraction such as 2.5 fails too, as its floor is 2. The value passes through
  // a double and is then cast, so largest must lie within uint64_t, and below 2^53 for each whole
  // number to be held exactly.
  std::optional<uint64_t> Count(const CXmlNodeWrapper& parent, const char* name,
                                const std::string& where, double largest) {
    const auto text = Text(parent, name, where);
    if (!text) return std::nullopt;
    const auto value = ParseWholeDouble(*text);
    if (!value || !std::isfinite(*value) || *value < 0 || *value > largest ||
        std::floor(*value) != *value) {
      Fail(Where(where, name), Shown(*text),
           "a whole number from 0 to " + FormatGeneral(largest, 15));
      return std::nullopt;
    }
    return static_cast<uint64_t>(*value);
  }

  // A text of one line of at most longest bytes; a file name also non-empty, without folders.
  std::optional<std::string> Line(const CXmlNodeWrapper& parent, const char* name,
                                  const std::string& where, size_t longest, bool fileName) {
    auto text = Text(parent, name, where);
    if (!text) return std::nullopt;
    // Line breaks and tabs count as control characters, which keeps the text to one line; the cast
    // keeps UTF-8 bytes from 0x80 up out of the test.
    const bool control = std::any_of(text->begin(), text->end(), [](char c) {
      return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    });
    // Both separators are refused on every platform, so "cam1/a.mp4" and "cam1\a.mp4" fail alike.
    const bool folder = fileName && text->find_first_of("/\\") != std::string::npos;
    if (control || text->size() > longest || folder || (fileName && text->empty())) {
      Fail(Where(where, name), Quoted(*text),
           std::string(fileName ? "a file name without a folder, " : "") + "one line of at most " +
               std::to_string(longest) + " bytes");
      return std::nullopt;
    }
    return text;
  }

  // Checks the form alone: digits with "-" at positions 4 and 7. Empty text passes as a date not
  // known, but the leaf must be there.
  std::optional<std::string> Date(const CXmlNodeWrapper& parent, const std::string& where) {
    auto text = Text(parent, "Date", where);
    if (!text) return std::nullopt;
    bool date = text->empty();
    // The length is tested first, as the positions read below exist only in a text of ten
    // characters.
    if (text->size() == 10 && (*text)[4] == '-' && (*text)[7] == '-') {
      date = true;
      for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        date = date && (*text)[i] >= '0' && (*text)[i] <= '9';
    }
    if (!date) {
      Fail(Where(where, "Date"), Quoted(*text), "a date as YYYY-MM-DD, or nothing");
      return std::nullopt;
    }
    return text;
  }

 private:
  static std::string Where(const std::string& where, const char* name) {
    return where.empty() ? std::string(name) : where + " " + name;
  }
  static std::string Shown(const std::string& text) { return text.empty() ? "empty" : text; }

  // Not owned; it must outlive the reader.
  std::optional<PlanValueProblem>* fault_;
  bool failed_ = false;
};

// Reads the required leaves in two groups and tests Failed() after each, rather than after every
// leaf. The order of the reads decides which of several broken leaves is reported. number counts
// from 1 and serves the messages only.
std::optional<MeasuredRecording> ReadRecording(MeasurementReader& reader,
                                               const CXmlNodeWrapper& node, size_t number) {
  const std::string where = "Recording " + std::to_string(number);
  MeasuredRecording r;
  const auto fileName = reader.Line(node, "FileName", where, kLongestMeasuredFileName, true);
  const auto date = reader.Date(node, where);
  const auto hours = reader.Number(node, "Hours", where, kMostHoursOfARecording);
  const auto codec = reader.Line(node, "Codec", where, kLongestCodecName, false);
  const auto width = reader.Count(node, "Width", where, kMostMeasuredPixels);
  const auto height = reader.Count(node, "Height", where, kMostMeasuredPixels);
  const auto frameRate = reader.Number(node, "FrameRate", where, kMostMeasuredFrameRate);
  const auto duration = reader.Number(node, "DurationSeconds", where, kMostMeasuredSeconds);
  const auto frames =
      reader.Count(node, "Frames", where, kMostMeasuredSeconds * kMostMeasuredFrameRate);
  // Must come before the next read, which dereferences frames for its limit.
  if (reader.Failed()) return std::nullopt;
  // A keyframe interval cannot exceed the recording's own frame count: with 250 frames, 251 is
  // refused.
  const auto keyframeInterval =
      reader.Number(node, "KeyframeInterval", where, static_cast<double>(*frames));
  const auto average = reader.Number(node, "AverageKbps", where, kMostMeasuredKbps);
  const auto peak = reader.Number(node, "PeakKbps", where, kMostMeasuredKbps);
  // Past this point each optional above holds a value, so the dereferences below are valid.
  if (reader.Failed()) return std::nullopt;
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
  if (!CXmlNodeWrapper(node.FindChild("Address")).IsNull()) {
    const auto address = reader.Line(node, "Address", where, kLongestCameraAddress, false);
    if (!address) return std::nullopt;
    // A user or password in a plan would be one written by hand or by another program: the
    // measurement is refused rather than keep it or open it.
    if (!IsKeptCameraAddress(*address)) {
      reader.Fail(where + " Address", Quoted(WithoutUserInformation(*address)),
                  "an rtsp:// or rtsps:// address without user or password");
      return std::nullopt;
    }
    r.Address = *address;
  }
  // A present but broken leaf refuses the recording, so that it does not pass for one without
  // audio.
  if (!CXmlNodeWrapper(node.FindChild("AudioKbps")).IsNull()) {
    r.AudioKbps = reader.Number(node, "AudioKbps", where, kMostMeasuredKbps);
    if (!r.AudioKbps) return std::nullopt;
  }
  return r;
}

}  // namespace

// An empty measurement gives no lines at all, not an empty element, which ReadMeasurement would
// refuse.
std::vector<MeasurementLine> MeasurementLines(const BitRateMeasurement& measurement) {
  std::vector<MeasurementLine> lines;
  if (measurement.IsEmpty()) return lines;
  lines.push_back({"<Measurement>", {}, false});
  lines.push_back({"AverageKbps", Kbps(measurement.AverageKbps), true});
  lines.push_back({"PeakKbps", Kbps(measurement.PeakKbps), true});
  if (measurement.IncludedAudioKbps)
    lines.push_back({"IncludedAudioKbps", Kbps(*measurement.IncludedAudioKbps), true});
  for (const MeasuredRecording& recording : measurement.Recordings) AddRecording(lines, recording);
  lines.push_back({"</Measurement>", {}, false});
  return lines;
}

BitRateMeasurement ReadMeasurement(const CXmlNodeWrapper& element,
                                   std::optional<PlanValueProblem>* leftOut) {
  // Clears what an earlier call may have left, so a message afterwards belongs to this element. An
  // absent element is no fault and leaves it empty.
  if (leftOut != nullptr) leftOut->reset();
  if (element.IsNull()) return {};
  MeasurementReader reader(leftOut);
  BitRateMeasurement measurement;
  const auto average = reader.Number(element, "AverageKbps", {}, kMostMeasuredKbps);
  const auto peak = reader.Number(element, "PeakKbps", {}, kMostMeasuredKbps);
  if (!average || !peak) return {};
  measurement.AverageKbps = *average;
  measurement.PeakKbps = *peak;
  if (!CXmlNodeWrapper(element.FindChild("IncludedAudioKbps")).IsNull()) {
    measurement.IncludedAudioKbps =
        reader.Number(element, "IncludedAudioKbps", {}, kMostMeasuredKbps);
    if (!measurement.IncludedAudioKbps) return {};
  }
  CXmlNodeListWrapper recordings = element.FindChildren("Recording");
  const int32_t count = recordings.GetLength();
  // The sign is tested before the cast, as a negative length would wrap to a huge size. An element
  // without recordings is refused too.
  if (count <= 0 || static_cast<size_t>(count) > kMostMeasuredRecordings) {
    reader.Fail("Recording", std::to_string(std::max(count, 0)) + " recordings",
                "1 to " + std::to_string(kMostMeasuredRecordings) + " recordings");
    return {};
  }
  double hours = 0;
  for (int32_t i = 0; i < count; ++i) {
    // NextItem moves on through the list, so it must be called exactly once per pass to keep i in
    // step with the recording.
    const auto recording =
        ReadRecording(reader, CXmlNodeWrapper(recordings.NextItem()), static_cast<size_t>(i) + 1);
    if (!recording) return {};
    hours += recording->Hours;
    measurement.Recordings.push_back(*recording);
  }
  // One recording may have 0 hours, but not all of them. Recordings of 12 and 12.5 hours each pass
  // alone and fail here with 24.5. Written as a negation, the test also refuses NaN.
  if (!(hours > 0 && hours <= kMostMeasuredHoursInAll)) {
    reader.Fail("Hours", FormatGeneral(hours, 15) + " in all", "more than 0 and at most 24 in all");
    return {};
  }
  if (!IsPlausible(measurement)) {  // a rule of the measurement not named above
    reader.Fail({}, "implausible", "the rules of a measurement");
    return {};
  }
  return measurement;
}
