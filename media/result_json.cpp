/*
 * Turns a list of measurement results into JSON text and reads such text back. Writing goes from
 * ResultsJson through FiguresJson and VideoJson; reading goes from ResultsOfJson through ResultOf
 * to FiguresOf, VideoOf and ReadStreams, which share one FieldReader. A bad field does not stop
 * the reading: it clears the reader's ok, and the whole list is dropped at the end. The keys are
 * spelled out once for writing and once for reading, so a key changed on one side has to change on
 * the other.
 */
#include "media/result_json.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

namespace media {

namespace {

using nlohmann::json;

// Upper bounds for the enums, which travel as their integer values. An enumerator added after
// either of these would be written but refused on reading until the bound names it, and one
// inserted before them shifts the numbers, so writer and reader must agree on the order.
constexpr int kLastFailure = static_cast<int>(MeasureFailure::Unavailable);
constexpr int kLastRateSource = static_cast<int>(FrameRateSource::Given);

// The doubles must be finite: the library dumps NaN and infinity as null, which
// FieldReader::Number does not accept.
json VideoJson(const VideoFigures& video) {
  return {{"codec", video.codec},
          {"codecName", video.codecName},
          {"width", video.width},
          {"height", video.height},
          {"frameRate", video.frameRate},
          {"frameRateSource", static_cast<int>(video.frameRateSource)},
          {"durationSeconds", video.durationSeconds},
          {"frames", video.frames},
          {"keyframes", video.keyframes},
          {"keyframeInterval", video.keyframeInterval},
          {"bytes", video.bytes},
          {"averageKbps", video.averageKbps},
          {"peakKbps", video.peakKbps},
          {"jumpsAtSeconds", video.jumpsAtSeconds}};
}

json FiguresJson(const RecordingFigures& figures) {
  json streams = json::array();
  for (const VideoStreamName& stream : figures.videoStreams)
    streams.push_back({{"containerIndex", stream.containerIndex}, {"name", stream.name}});
  // Stays null without an audio stream, which FiguresOf reads back as absent.
  json audio = nullptr;
  if (figures.audio) {
    audio = {{"codec", figures.audio->codec},
             {"codecName", figures.audio->codecName},
             {"bytes", figures.audio->bytes},
             {"averageKbps", figures.audio->averageKbps}};
  }
  const PacketCoverage& coverage = figures.coverage;
  return {{"container", figures.container},
          {"videoStreams", std::move(streams)},
          {"measuredStream", figures.measuredStream},
          {"video", VideoJson(figures.video)},
          {"audio", std::move(audio)},
          {"fromIndex", figures.fromIndex},
          {"coverage",
           {{"fileBytes", coverage.fileBytes},
            {"coveredBytes", coverage.coveredBytes},
            {"seconds", coverage.seconds},
            {"coveredSeconds", coverage.coveredSeconds},
            {"describedBytes", coverage.describedBytes},
            {"describedSeconds", coverage.describedSeconds}}}};
}

// Reads fields of the expected types; the page's module has no exceptions, so a field that is
// missing or of another type marks the reader failed instead of throwing.
class FieldReader {
 public:
  // Cleared by a field that fails and not set again, so it answers for all the reads made through
  // this reader.
  bool ok = true;

  // Gives a usable reference in either case, so callers can go on reading: the fallback is a
  // static empty object, which outlives the call, and lookups in it simply fail in turn.
  const json& Object(const json& object, const char* key) {
    static const json kNone = json::object();
    const auto found = object.is_object() ? object.find(key) : object.end();
    if (found == object.end() || !found->is_object()) return Fail(kNone);
    return *found;
  }
  void Text(const json& object, const char* key, std::string& into) {
    if (const json* value = Field(object, key); value && value->is_string()) into = value->get<std::string>();
    else ok = false;
  }
  void Flag(const json& object, const char* key, bool& into) {
    if (const json* value = Field(object, key); value && value->is_boolean()) into = value->get<bool>();
    else ok = false;
  }
  void Number(const json& object, const char* key, double& into) {
    if (const json* value = Field(object, key); value && value->is_number()) into = value->get<double>();
    else ok = false;
  }
  // Takes whole numbers only. The parser stores 25 as unsigned and -5 as signed, hence the two
  // branches, and 25.0 as floating point, which neither takes. The upper bound belongs to the
  // first branch, the lower to the second: with least 0 and most 2, a 2 is stored, while 3 and -1
  // clear ok and leave the target as it was.
  template <typename Integer>
  void Count(const json& object, const char* key, Integer& into, int64_t least = 0,
             uint64_t most = std::numeric_limits<Integer>::max()) {
    const json* value = Field(object, key);
    if (value != nullptr && value->is_number_unsigned() && value->get<uint64_t>() <= most) {
      into = static_cast<Integer>(value->get<uint64_t>());
    } else if (value != nullptr && value->is_number_integer() && value->get<int64_t>() >= least &&
               value->get<int64_t>() <= 0) {
      into = static_cast<Integer>(value->get<int64_t>());
    } else {
      ok = false;
    }
  }
  // Appends to the target. An element that is no number clears ok, but the others are still
  // gathered.
  void Numbers(const json& object, const char* key, std::vector<double>& into) {
    const json* value = Field(object, key);
    if (value == nullptr || !value->is_array()) {
      ok = false;
      return;
    }
    for (const json& each : *value) {
      if (each.is_number()) into.push_back(each.get<double>());
      else ok = false;
    }
  }

 private:
  // Null for a missing key as well as for a value that is no object, so callers need a single
  // check. The pointer leads into the parsed document and lasts no longer than that.
  const json* Field(const json& object, const char* key) {
    const auto found = object.is_object() ? object.find(key) : object.end();
    return found == object.end() ? nullptr : &*found;
  }
  const json& Fail(const json& none) {
    ok = false;
    return none;
  }
};

// Lets Count take negative values for the fields held as plain int, so that a negative one written
// from such a field reads back.
constexpr int64_t kLeastInt = std::numeric_limits<int>::min();

VideoFigures VideoOf(FieldReader& read, const json& object) {
  VideoFigures video;
  read.Text(object, "codec", video.codec);
  read.Text(object, "codecName", video.codecName);
  read.Count(object, "width", video.width, kLeastInt);
  read.Count(object, "height", video.height, kLeastInt);
  read.Number(object, "frameRate", video.frameRate);
  // Read as an int first: Count stores it only from 0 to kLastRateSource, so the cast yields a
  // named enumerator. After a failure it is still 0, FrameRateSource::Times.
  int source = 0;
  read.Count(object, "frameRateSource", source, 0, kLastRateSource);
  video.frameRateSource = static_cast<FrameRateSource>(source);
  read.Number(object, "durationSeconds", video.durationSeconds);
  read.Count(object, "frames", video.frames);
  read.Count(object, "keyframes", video.keyframes);
  read.Number(object, "keyframeInterval", video.keyframeInterval);
  read.Count(object, "bytes", video.bytes);
  read.Number(object, "averageKbps", video.averageKbps);
  read.Number(object, "peakKbps", video.peakKbps);
  read.Numbers(object, "jumpsAtSeconds", video.jumpsAtSeconds);
  return video;
}

void ReadStreams(FieldReader& read, const json& object, std::vector<VideoStreamName>& into) {
  const auto streams = object.find("videoStreams");
  if (streams == object.end() || !streams->is_array()) {
    read.ok = false;
    return;
  }
  // An element that is no object still adds a default entry; its two failed fields clear ok.
  for (const json& stream : *streams) {
    VideoStreamName name;
    read.Count(stream, "containerIndex", name.containerIndex, kLeastInt);
    read.Text(stream, "name", name.name);
    into.push_back(std::move(name));
  }
}

RecordingFigures FiguresOf(FieldReader& read, const json& object) {
  RecordingFigures figures;
  read.Text(object, "container", figures.container);
  ReadStreams(read, object, figures.videoStreams);
  read.Count(object, "measuredStream", figures.measuredStream);
  // The position must name an entry: with three streams, 0 to 2 pass and 3 fails. An empty list
  // offers nothing to check against, so there the position is left as read.
  if (!figures.videoStreams.empty() && figures.measuredStream >= figures.videoStreams.size())
    read.ok = false;
  figures.video = VideoOf(read, read.Object(object, "video"));
  // A missing key and null both mean no audio. Any other value must be an object with the four
  // fields, or the reads below clear ok.
  if (const auto audio = object.find("audio"); audio != object.end() && !audio->is_null()) {
    AudioFigures heard;
    read.Text(*audio, "codec", heard.codec);
    read.Text(*audio, "codecName", heard.codecName);
    read.Count(*audio, "bytes", heard.bytes);
    read.Number(*audio, "averageKbps", heard.averageKbps);
    figures.audio = std::move(heard);
  }
  read.Flag(object, "fromIndex", figures.fromIndex);
  const json& coverage = read.Object(object, "coverage");
  read.Count(coverage, "fileBytes", figures.coverage.fileBytes);
  read.Count(coverage, "coveredBytes", figures.coverage.coveredBytes);
  read.Number(coverage, "seconds", figures.coverage.seconds);
  read.Number(coverage, "coveredSeconds", figures.coverage.coveredSeconds);
  read.Count(coverage, "describedBytes", figures.coverage.describedBytes);
  read.Number(coverage, "describedSeconds", figures.coverage.describedSeconds);
  return figures;
}

MeasureResult ResultOf(FieldReader& read, const json& object) {
  // The error key decides: where it is present, figures are not looked at. A value with neither
  // key, or one that is no object, goes on to FiguresOf with the empty fallback, where the
  // required fields fail.
  if (object.is_object() && object.contains("error")) {
    const json& error = read.Object(object, "error");
    MeasureError failed;
    int failure = 0;
    read.Count(error, "failure", failure, 0, kLastFailure);
    failed.failure = static_cast<MeasureFailure>(failure);
    read.Text(error, "reason", failed.reason);
    return failed;
  }
  return FiguresOf(read, read.Object(object, "figures"));
}

}  // namespace

std::string ResultsJson(const std::vector<MeasureResult>& results) {
  json list = json::array();
  for (const MeasureResult& result : results) {
    if (const auto* figures = std::get_if<RecordingFigures>(&result)) {
      list.push_back({{"figures", FiguresJson(*figures)}});
    } else {
      const auto& error = std::get<MeasureError>(result);
      list.push_back({{"error", {{"failure", static_cast<int>(error.failure)}, {"reason", error.reason}}}});
    }
  }
  // A name that is not UTF-8 is given with U+FFFD rather than failing.
  return list.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::optional<std::vector<MeasureResult>> ResultsOfJson(std::string_view text) {
  // With exceptions off, malformed text gives a discarded value, which is no array and so ends at
  // the next check.
  const json parsed = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!parsed.is_array()) return std::nullopt;
  std::vector<MeasureResult> results;
  FieldReader read;
  // One reader serves the whole list, so a single bad field gives up all the results. An empty
  // array passes and gives an empty list.
  for (const json& each : parsed) results.push_back(ResultOf(read, each));
  if (!read.ok) return std::nullopt;
  return results;
}

}  // namespace media
