#include "cli/measure_command.h"

#include <nlohmann/json.hpp>
#include <utility>
#include <variant>

#include "calc/camera_address.h"
#include "calc/day_average.h"
#include "calc/measure_texts.h"
#include "calc/text_format.h"
#include "media/measure_recording.h"

namespace {

using nlohmann::ordered_json;

struct Measured {
  std::string file;  // as shown: without a user and password (a camera's address, or any text)
  double hours = 0;
  media::MeasureResult result;
  bool camera = false;
  double seconds = 0;                        // a camera's: how long it was read
  std::optional<media::MeasureError> endedEarly;  // a camera's: why it stopped before its time
};

std::string Kbps(double kbps) { return FormatFixed(kbps, 0) + " kbps"; }

void WriteLine(std::ostream& out, const std::string& label, const std::string& value) {
  constexpr size_t kLabelWidth = 20;
  out << "  " << label << ':' << std::string(kLabelWidth - label.size(), ' ') << value << '\n';
}

// Where the rate of a raw stream came from; a container's times need no word.
std::string RateSource(const media::VideoFigures& video) {
  switch (video.frameRateSource) {
    case media::FrameRateSource::StreamTiming:
      return " (from the stream's timing information)";
    case media::FrameRateSource::Given:
      return " (given with --fps)";
    case media::FrameRateSource::Times:
      break;
  }
  return {};
}

void WriteFiguresText(const Measured& measured, const media::RecordingFigures& figures,
                      std::ostream& out) {
  const media::VideoFigures& video = figures.video;
  out << measured.file << '\n';
  WriteLine(out, "Container", figures.container);
  WriteLine(out, "Video stream",
            figures.videoStreams[figures.measuredStream].name + " (of " +
                std::to_string(figures.videoStreams.size()) + ")");
  WriteLine(out, "Codec", video.codec);
  WriteLine(out, "Resolution",
            video.width > 0 ? std::to_string(video.width) + " x " + std::to_string(video.height)
                            : "not given");
  WriteLine(out, "Frame rate", FormatFixed(video.frameRate, 2) + " fps" + RateSource(video));
  // Seconds for scripts, and minutes and hours beside them for people.
  const std::string duration = DurationText(video.durationSeconds);
  WriteLine(out, "Duration",
            FormatFixed(video.durationSeconds, 3) + " s" +
                (video.durationSeconds >= 59.95 ? " (" + duration + ")" : ""));
  WriteLine(out, "Frames", std::to_string(video.frames));
  WriteLine(out, "Keyframe interval",
            video.keyframes == 0
                ? "no keyframes marked"
                : FormatFixed(video.keyframeInterval, 1) + " frames (" +
                      FormatFixed(video.keyframeInterval / video.frameRate, 2) + " s)");
  WriteLine(out, "Average bit-rate", Kbps(video.averageKbps));
  WriteLine(out, "Peak bit-rate", Kbps(video.peakKbps) + " (busiest second)");
  WriteLine(out, "Audio bit-rate",
            figures.audio ? Kbps(figures.audio->averageKbps) + " (" + figures.audio->codec + ")"
                          : "no audio");
  const media::PacketCoverage& coverage = figures.coverage;
  const std::string covered = CoverageText(coverage.fileBytes, coverage.coveredBytes,
                                           coverage.seconds, coverage.coveredSeconds);
  if (!covered.empty()) WriteLine(out, "Covered", covered);
  const std::string cut = CutText(coverage.fileBytes, coverage.describedBytes, coverage.seconds,
                                  coverage.describedSeconds);
  if (!cut.empty()) WriteLine(out, "Cut short", cut);
  const std::string joins = JoinsText(video.jumpsAtSeconds);
  if (!joins.empty()) WriteLine(out, "Parts", joins);
  if (measured.camera) {
    WriteLine(out, "Read for", FormatFixed(measured.seconds, 1) + " s" +
                                   (measured.endedEarly ? " (stopped early)" : ""));
  }
  WriteLine(out, "Hours per day",
            FormatGeneral(measured.hours, 6) + (measured.hours > 0 ? "" : " (not counted)"));
}

std::string AudioText(const DayAverage& day) {
  if (!day.audioKbps) return "no audio";
  if (day.audioHours >= day.hours) return Kbps(*day.audioKbps);
  return Kbps(*day.audioKbps) + " over the day (" + FormatGeneral(day.audioHours, 6) + " of its " +
         FormatGeneral(day.hours, 6) + " hours with audio)";
}

void WriteAverageText(const DayAverage& day, const std::vector<std::string>& files,
                      std::ostream& out) {
  out << "Time-weighted average of " << day.counted
      << (day.counted == 1 ? " recording" : " recordings") << " over "
      << FormatGeneral(day.hours, 6) << " hours:\n";
  WriteLine(out, "Average bit-rate", Kbps(day.averageKbps));
  WriteLine(out, "Peak bit-rate", Kbps(day.peakKbps) + " (busiest second of any recording)");
  WriteLine(out, "Audio bit-rate", AudioText(day));
  if (day.audioKbps) WriteLine(out, "Video + audio", Kbps(day.VideoAndAudioKbps()));
  for (const size_t left : day.notCounted)
    WriteLine(out, "Not counted", files[left] + " (0 hours)");
}

std::string RateSourceName(media::FrameRateSource source) {
  switch (source) {
    case media::FrameRateSource::StreamTiming:
      return "streamTiming";
    case media::FrameRateSource::Given:
      return "given";
    case media::FrameRateSource::Times:
      break;
  }
  return "times";
}

ordered_json FiguresJson(const Measured& measured, const media::RecordingFigures& figures) {
  const media::VideoFigures& video = figures.video;
  ordered_json streams = ordered_json::array();
  for (const media::VideoStreamName& stream : figures.videoStreams) streams.push_back(stream.name);
  ordered_json audio = nullptr;
  if (figures.audio) {
    audio = {{"codec", figures.audio->codec},
             {"codecName", figures.audio->codecName},
             {"bytes", figures.audio->bytes},
             {"averageKbps", figures.audio->averageKbps}};
  }
  ordered_json camera = nullptr;
  if (measured.camera) {
    camera = {{"seconds", measured.seconds},
              {"endedEarly", measured.endedEarly ? ordered_json(measured.endedEarly->reason)
                                                 : ordered_json(nullptr)}};
  }
  const media::PacketCoverage& coverage = figures.coverage;
  return {{"file", measured.file},
          {"hours", measured.hours},
          {"counted", measured.hours > 0},
          {"camera", camera},
          {"container", figures.container},
          {"videoStreams", streams},
          {"measuredStream", figures.measuredStream + 1},
          {"fromIndex", figures.fromIndex},
          {"video",
           {{"codec", video.codec},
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
            {"jumpsAtSeconds", video.jumpsAtSeconds}}},
          {"audio", audio},
          {"coverage",
           {{"whole", coverage.Whole()},
            {"fileBytes", coverage.fileBytes},
            {"coveredBytes", coverage.coveredBytes},
            {"durationSeconds", coverage.seconds},
            {"coveredSeconds", coverage.coveredSeconds},
            {"cut", coverage.Cut() ? ordered_json{{"describedBytes", coverage.describedBytes},
                                                  {"describedSeconds", coverage.describedSeconds}}
                                   : ordered_json(nullptr)}}}};
}

ordered_json AverageJson(const DayAverage& day, const std::vector<std::string>& files) {
  ordered_json notCounted = ordered_json::array();
  for (const size_t left : day.notCounted) notCounted.push_back(files[left]);
  const auto orNull = [&day](double kbps) {
    return day.audioKbps ? ordered_json(kbps) : ordered_json(nullptr);
  };
  return {{"recordings", day.counted},    {"notCounted", notCounted},
          {"hours", day.hours},           {"averageKbps", day.averageKbps},
          {"peakKbps", day.peakKbps},     {"audioKbps", orNull(day.audioKbps.value_or(0))},
          {"audioHours", day.audioHours}, {"videoAndAudioKbps", orNull(day.VideoAndAudioKbps())}};
}

std::string SecondsText(double seconds) { return FormatFixed(seconds, 0) + " s"; }

Measured MeasureOneCamera(const std::string& address, double hours,
                          const MeasureCommandOptions& options, Console& console) {
  media::CameraOptions camera;
  camera.address = address;
  camera.user = options.user;
  camera.password = options.password;
  camera.duration = options.cameraDuration;
  camera.udp = options.udp;
  if (options.videoStream) camera.videoStream = *options.videoStream - 1;
  const std::string shown = WithoutUserInformation(address);
  const double total = std::chrono::duration<double>(options.cameraDuration).count();
  camera.progress = [&options, &console, &shown, total](double done) {
    if (options.showProgress)
      console.err << '\r' << shown << ": " << SecondsText(done * total) << " of "
                  << SecondsText(total) << std::flush;
    return options.stopRequested == nullptr || *options.stopRequested == 0;
  };
  media::CameraResult result = media::MeasureCamera(camera);
  if (options.showProgress) console.err << '\n';
  return {result.shownAddress.empty() ? shown : result.shownAddress, hours,
          std::move(result.result), true, result.seconds, result.endedEarly};
}

}  // namespace

int RunMeasure(const MeasureCommandOptions& options, Console& console) {
  const std::vector<double> hours =
      options.hours.empty() ? EqualHours(options.files.size()) : options.hours;
  if (const auto problem = HoursProblem(hours, options.files.size())) {
    console.err << "ostrel-storage: measure: " << *problem << '\n';
    return kExitUsage;
  }
  media::MeasureOptions measureOptions;
  if (options.videoStream) measureOptions.videoStream = *options.videoStream - 1;
  measureOptions.frameRate = options.frameRate;

  std::vector<Measured> measured;
  std::vector<RecordingShare> shares;
  bool allMeasured = true;
  bool allRead = true;  // every camera for its whole time
  for (size_t i = 0; i < options.files.size(); ++i) {
    const std::string& input = options.files[i];
    if (NamesCameraScheme(input)) {
      measured.push_back(MeasureOneCamera(input, hours[i], options, console));
    } else {
      // Named as every output names it: a text that only looks like a file keeps no password.
      measured.push_back({WithoutUserInformation(input), hours[i],
                          media::MeasureFile(input, measureOptions), false, 0, std::nullopt});
    }
  }
  ordered_json recordings = ordered_json::array();
  ordered_json failures = ordered_json::array();
  bool first = true;
  for (const Measured& one : measured) {
    if (const auto* error = std::get_if<media::MeasureError>(&one.result)) {
      console.err << one.file << ": " << error->reason
                  << (error->failure == media::MeasureFailure::NeedsFrameRate ? " with --fps" : "")
                  << '\n';
      failures.push_back({{"file", one.file}, {"reason", error->reason}});
      allMeasured = false;
      continue;
    }
    const auto& figures = std::get<media::RecordingFigures>(one.result);
    if (one.endedEarly) {
      console.err << one.file << ": stopped after " << FormatFixed(one.seconds, 1)
                  << " s: " << one.endedEarly->reason << "; the figures are those so far\n";
      allRead = false;
    }
    shares.push_back({&figures, one.hours});
    if (options.format == MeasureFormat::Json) {
      recordings.push_back(FiguresJson(one, figures));
    } else {
      if (!first) console.out << '\n';
      first = false;
      WriteFiguresText(one, figures, console.out);
    }
  }
  // As the output names them: a camera by its address without user and password.
  std::vector<std::string> names;
  for (const Measured& one : measured) names.push_back(one.file);
  // An average that leaves out a recording would not stand for the day.
  const std::optional<DayAverage> day =
      allMeasured ? std::optional(AverageOverDay(shares)) : std::nullopt;
  if (options.format == MeasureFormat::Json) {
    const ordered_json document = {
        {"recordings", recordings},
        {"failures", failures},
        {"dayAverage", day ? AverageJson(*day, names) : ordered_json(nullptr)}};
    // A file name that is not UTF-8 gets U+FFFD rather than failing the run.
    console.out << document.dump(2, ' ', false, ordered_json::error_handler_t::replace) << '\n';
  } else if (day) {
    console.out << '\n';
    WriteAverageText(*day, names, console.out);
  }
  return allMeasured && allRead ? kExitSuccess : kExitFileError;
}
