// The media module for JavaScript: measures the files a worker names, each read through the
// worker's takeBlock in blocks, and answers with the JSON of `ostrel-storage measure --format
// json`. A measurement may suspend while it waits for a block (Asyncify), so it is a plain
// export that the worker calls with ccall's async option; embind's functions cannot wait.
#include <emscripten/bind.h>
#include <emscripten/emscripten.h>
#include <emscripten/val.h>

#include <cerrno>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "calc/day_average.h"
#include "media/measure_json.h"
#include "media/measure_recording.h"
#include "media/recording_formats.h"
#include "media/result_json.h"
#include "web/media_bindings/file_blocks.h"

extern "C" {
#include <libavformat/avformat.h>
}

namespace {

using emscripten::val;
using nlohmann::json;

// The choices of one measurement, as `measure` takes them: {"hours": [...] (the day divided
// equally when empty or absent), "videoStream": from 1, "frameRate": of raw streams,
// "results": true for each file's result as media::ResultsJson gives it, which the measuring
// dialog's model reads, in place of the command line's document}.
struct Request {
  std::vector<double> hours;
  media::MeasureOptions options;
  bool results = false;
  std::string problem;
};

Request ParseRequest(const std::string& text, size_t files) {
  Request request;
  const json parsed = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!parsed.is_object()) {
    request.problem = "the request is no JSON object";
    return request;
  }
  if (const auto hours = parsed.find("hours"); hours != parsed.end() && hours->is_array()) {
    for (const json& each : *hours) request.hours.push_back(each.is_number() ? each.get<double>() : -1);
  }
  if (request.hours.empty()) request.hours = EqualHours(files);
  if (const auto problem = HoursProblem(request.hours, files)) request.problem = *problem;
  if (const auto stream = parsed.find("videoStream"); stream != parsed.end() && stream->is_number_unsigned()) {
    if (stream->get<size_t>() == 0) request.problem = "the video streams count from 1";
    else request.options.videoStream = stream->get<size_t>() - 1;
  }
  if (const auto rate = parsed.find("frameRate"); rate != parsed.end() && rate->is_number())
    request.options.frameRate = rate->get<double>();
  if (const auto results = parsed.find("results"); results != parsed.end() && results->is_boolean())
    request.results = results->get<bool>();
  return request;
}

// files: [{name, size, readable}] (readable: false for a file the browser can no longer read,
// whose size it gives as 0), read through the worker's takeBlock by their index; progress(done)
// is called with the part of all files done and answers whether to go on. The document, or
// {"problem": text} for a request that cannot be measured as it is.
std::string Measure(val files, const std::string& requestJson, val progress) {
  const auto count = files["length"].as<size_t>();
  Request request = ParseRequest(requestJson, count);
  if (!request.problem.empty()) return json{{"problem", request.problem}}.dump();
  std::vector<media::MeasuredInput> measured;
  for (size_t i = 0; i < count; ++i) {
    const val file = files[i];
    const auto name = file["name"].as<std::string>();
    if (!file["readable"].as<bool>()) {
      measured.push_back({name, request.hours[i], media::ReadFailedError(EIO), false, 0, std::nullopt});
      continue;
    }
    FileBlocks blocks(static_cast<int>(i));
    media::MeasureOptions options = request.options;
    options.progress = [&progress, i, count](double done) {
      return progress((static_cast<double>(i) + done) / static_cast<double>(count)).as<bool>();
    };
    media::MeasureResult result = media::MeasureReader(
        name, static_cast<int64_t>(file["size"].as<double>()),
        [&blocks](int64_t offset, std::span<uint8_t> buffer) { return blocks.ReadAt(offset, buffer); },
        options);
    measured.push_back({name, request.hours[i], std::move(result), false, 0, std::nullopt});
  }
  if (request.results) {
    std::vector<media::MeasureResult> results;
    for (media::MeasuredInput& input : measured) results.push_back(std::move(input.result));
    return media::ResultsJson(results);
  }
  return media::MeasurementJson(measured);
}

std::string CancelledReason() { return media::CancelledError().reason; }

// The allow-list's formats that this build of libavformat lacks: none, unless its configure
// line and the list went apart.
// Empty for a build whose FFmpeg reads every format of the allow-list, else what it lacks.
std::string FormatsProblem() {
  std::string missing;
  for (const std::string_view name : media::RecordingFormatNames()) {
    if (av_find_input_format(std::string(name).c_str()) != nullptr) continue;
    missing += (missing.empty() ? "" : ", ") + std::string(name);
  }
  return missing.empty() ? "" : "the measuring module lacks the formats " + missing;
}

}  // namespace

// Measures Module.measuring's {files, progress} as Measure does; the text stays until the next
// measurement.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ostrel_measure(const char* requestJson) {
  static std::string document;
  const val measuring = val::module_property("measuring");
  document = Measure(measuring["files"], requestJson, measuring["progress"]);
  return document.c_str();
}

EMSCRIPTEN_BINDINGS(ostrel_media) {
  emscripten::function("cancelledReason", &CancelledReason);
  emscripten::function("formatsProblem", &FormatsProblem);
}
