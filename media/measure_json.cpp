/*
 * Turns measured inputs into one indented JSON document. MeasurementJson sorts each input by what
 * its result holds, an error or figures, and the small builders above it shape the nested objects.
 * DayAverageOf lends the day average pointers to the figures, and its answer is written beside the
 * two lists, or null when there is none. The ordered JSON type keeps keys in the order they are
 * written here, so moving a line in a builder changes the output.
 */
#include "media/measure_json.h"

#include <nlohmann/json.hpp>
#include <variant>

namespace media {

namespace {

using nlohmann::ordered_json;

// The switch has no default and Times leaves it by break, so the return at the end also covers a
// value outside the enumeration.
std::string RateSourceName(FrameRateSource source) {
  switch (source) {
    case FrameRateSource::StreamTiming:
      return "streamTiming";
    case FrameRateSource::Given:
      return "given";
    case FrameRateSource::Times:
      break;
  }
  return "times";
}

// Jumps separate parts, so there is one part more than jumps: none gives 1, two give 3.
ordered_json VideoJson(const VideoFigures& video) {
  return {{"codec", video.codec},
          {"codecName", video.codecName},
          {"width", video.width},
          {"height", video.height},
          {"frameRate", video.frameRate},
          {"frameRateSource", RateSourceName(video.frameRateSource)},
          {"durationSeconds", video.durationSeconds},
          {"frames", video.frames},
          {"keyframes", video.keyframes},
          {"keyframeInterval", video.keyframeInterval},
          {"bytes", video.bytes},
          {"averageKbps", video.averageKbps},
          {"peakKbps", video.peakKbps},
          {"parts", video.jumpsAtSeconds.size() + 1},
          {"jumpsAtSeconds", video.jumpsAtSeconds}};
}

// The described size and length appear only for a cut file; otherwise "cut" is null, so a reader
// can test that one key.
ordered_json CoverageJson(const PacketCoverage& coverage) {
  return {{"whole", coverage.Whole()},
          {"fileBytes", coverage.fileBytes},
          {"coveredBytes", coverage.coveredBytes},
          {"durationSeconds", coverage.seconds},
          {"coveredSeconds", coverage.coveredSeconds},
          {"cut", coverage.Cut() ? ordered_json{{"describedBytes", coverage.describedBytes},
                                                {"describedSeconds", coverage.describedSeconds}}
                                 : ordered_json(nullptr)}};
}

ordered_json FiguresJson(const MeasuredInput& input, const RecordingFigures& figures) {
  ordered_json streams = ordered_json::array();
  for (const VideoStreamName& stream : figures.videoStreams) streams.push_back(stream.name);
  ordered_json audio = nullptr;
  if (figures.audio) {
    audio = {{"codec", figures.audio->codec},
             {"codecName", figures.audio->codecName},
             {"bytes", figures.audio->bytes},
             {"averageKbps", figures.audio->averageKbps}};
  }
  ordered_json camera = nullptr;
  if (input.camera) {
    camera = {{"seconds", input.seconds},
              {"endedEarly", input.endedEarly ? ordered_json(input.endedEarly->reason)
                                              : ordered_json(nullptr)}};
  }
  // The stream position counts from 0 inside and from 1 in the output: position 0 is written as 1.
  // An input with zero hours is still listed, with "counted" false.
  return {{"file", input.name},
          {"hours", input.hours},
          {"counted", input.hours > 0},
          {"camera", camera},
          {"container", figures.container},
          {"videoStreams", streams},
          {"measuredStream", figures.measuredStream + 1},
          {"fromIndex", figures.fromIndex},
          {"video", VideoJson(figures.video)},
          {"audio", audio},
          {"coverage", CoverageJson(figures.coverage)}};
}

// The positions in day.notCounted index inputs directly, which holds because DayAverageOf adds one
// share per input, in the same order. Pass the same list to both.
ordered_json AverageJson(const DayAverage& day, const std::vector<MeasuredInput>& inputs) {
  ordered_json notCounted = ordered_json::array();
  for (const size_t left : day.notCounted) notCounted.push_back(inputs[left].name);
  // Whether null is written depends on the day having audio, not on the argument. Both arguments
  // are computed beforehand either way, hence the value_or(0).
  const auto orNull = [&day](double kbps) {
    return day.audioKbps ? ordered_json(kbps) : ordered_json(nullptr);
  };
  return {{"recordings", day.counted},    {"notCounted", notCounted},
          {"hours", day.hours},           {"averageKbps", day.averageKbps},
          {"peakKbps", day.peakKbps},     {"audioKbps", orNull(day.audioKbps.value_or(0))},
          {"audioHours", day.audioHours}, {"videoAndAudioKbps", orNull(day.VideoAndAudioKbps())}};
}

}  // namespace

std::optional<DayAverage> DayAverageOf(const std::vector<MeasuredInput>& inputs) {
  std::vector<RecordingShare> shares;
  for (const MeasuredInput& input : inputs) {
    const auto* figures = std::get_if<RecordingFigures>(&input.result);
    if (figures == nullptr) return std::nullopt;
    // The share points into inputs rather than copying the figures, so inputs must stay unchanged
    // until the average is made.
    shares.push_back({figures, input.hours});
  }
  return AverageOverDay(shares);
}

std::string MeasurementJson(const std::vector<MeasuredInput>& inputs) {
  ordered_json recordings = ordered_json::array();
  ordered_json failures = ordered_json::array();
  for (const MeasuredInput& input : inputs) {
    if (const auto* error = std::get_if<MeasureError>(&input.result)) {
      failures.push_back({{"file", input.name}, {"reason", error->reason}});
    } else {
      recordings.push_back(FiguresJson(input, std::get<RecordingFigures>(input.result)));
    }
  }
  const std::optional<DayAverage> day = DayAverageOf(inputs);
  const ordered_json document = {{"recordings", recordings},
                                 {"failures", failures},
                                 {"dayAverage", day ? AverageJson(*day, inputs) : ordered_json(nullptr)}};
  return document.dump(2, ' ', false, ordered_json::error_handler_t::replace);
}

}  // namespace media
