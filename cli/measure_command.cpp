/*
 * Measures each recording or camera in turn, then writes the figures and their average over the
 * day. RunMeasure first settles the hours, then collects one Measured per input in the order
 * given, and only then writes, so the output of a long run comes at its end. Hours, results and
 * names are matched by position, which is why failed inputs keep their place in the list. Figures
 * go to standard output; errors and the camera progress go to standard error. A failed input does
 * not stop the others, but it decides the exit status.
 */
#include "cli/measure_command.h"

#include <utility>
#include <variant>

#include "calc/camera_address.h"
#include "calc/day_average.h"
#include "calc/measure_texts.h"
#include "calc/text_format.h"
#include "media/measure_json.h"
#include "media/measure_recording.h"

namespace {

using Measured = media::MeasuredInput;

std::string Kbps(double kbps) { return FormatFixed(kbps, 0) + " kbps"; }

// Pads so that the values line up: "Codec" gets 15 spaces, "Keyframe interval" 3. A label must not
// exceed 20 characters, as the unsigned subtraction would wrap and the string of spaces could not
// be built.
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

// The figures must be those held in measured.result; the caller has already ruled out an error.
// Lines that do not apply to the input are left out.
void WriteFiguresText(const Measured& measured, const media::RecordingFigures& figures,
                      std::ostream& out) {
  const media::VideoFigures& video = figures.video;
  out << measured.name << '\n';
  WriteLine(out, "Container", figures.container);
  // measuredStream indexes videoStreams from 0 and must lie within it.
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
  // Below 59.95 s the seconds stand alone; from there on the readable form follows in brackets.
  WriteLine(out, "Duration",
            FormatFixed(video.durationSeconds, 3) + " s" +
                (video.durationSeconds >= 59.95 ? " (" + duration + ")" : ""));
  WriteLine(out, "Frames", std::to_string(video.frames));
  // Without keyframes there is no interval to show, so that case comes first. An interval of 50
  // frames at 25 fps reads "50.0 frames (2.00 s)".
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
  // An empty text from this helper or the next two means there is nothing to report, and the line
  // is dropped.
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

// The rate is spread over the whole day, so partial audio has to be explained: 96 kbps for 16
// hours and none for 8 gives "64 kbps over the day (16 of its 24 hours with audio)".
std::string AudioText(const DayAverage& day) {
  if (!day.audioKbps) return "no audio";
  if (day.audioHours >= day.hours) return Kbps(*day.audioKbps);
  return Kbps(*day.audioKbps) + " over the day (" + FormatGeneral(day.audioHours, 6) + " of its " +
         FormatGeneral(day.hours, 6) + " hours with audio)";
}

// The entries of day.notCounted are used as indices into files, so files needs one name per
// measured input in the same order.
void WriteAverageText(const DayAverage& day, const std::vector<std::string>& files,
                      std::ostream& out) {
  out << "Time-weighted average of " << day.counted
      << (day.counted == 1 ? " recording" : " recordings") << " over "
      << FormatGeneral(day.hours, 6) << " hours:\n";
  WriteLine(out, "Average bit-rate", Kbps(day.averageKbps));
  WriteLine(out, "Peak bit-rate", Kbps(day.peakKbps) + " (busiest second of any recording)");
  WriteLine(out, "Audio bit-rate", AudioText(day));
  // Without audio the sum would only repeat the average above.
  if (day.audioKbps) WriteLine(out, "Video + audio", Kbps(day.VideoAndAudioKbps()));
  for (const size_t left : day.notCounted)
    WriteLine(out, "Not counted", files[left] + " (0 hours)");
}

std::string SecondsText(double seconds) { return FormatFixed(seconds, 0) + " s"; }

// Builds the camera's options, reads it, and packs the outcome as a Measured like that of a file,
// with camera set.
Measured MeasureOneCamera(const std::string& address, double hours,
                          const MeasureCommandOptions& options, Console& console) {
  media::CameraOptions camera;
  camera.address = address;
  camera.user = options.user;
  camera.password = options.password;
  camera.duration = options.cameraDuration;
  camera.udp = options.udp;
  // From the user's count, which starts at 1, to an index; NumberIn has kept 0 out.
  if (options.videoStream) camera.videoStream = *options.videoStream - 1;
  const std::string shown = WithoutUserInformation(address);
  const double total = std::chrono::duration<double>(options.cameraDuration).count();
  // Called with the share done: 0.25 of 60 s shows "15 s of 60 s". Returning false asks the reader
  // to stop. A null stopRequested means that nobody can ask. The captured references point to
  // locals and parameters, so the function must not be used after this call returns.
  camera.progress = [&options, &console, &shown, total](double done) {
    if (options.showProgress)
      console.err << '\r' << shown << ": " << SecondsText(done * total) << " of "
                  << SecondsText(total) << std::flush;
    return options.stopRequested == nullptr || *options.stopRequested == 0;
  };
  media::CameraResult result = media::MeasureCamera(camera);
  // Ends the line that the carriage returns kept rewriting, so the next message starts on its own.
  if (options.showProgress) console.err << '\n';
  // Only result.result is moved from; the members read after it are untouched.
  return {result.shownAddress.empty() ? shown : result.shownAddress, hours,
          std::move(result.result), true, result.seconds, result.endedEarly};
}

}  // namespace

int RunMeasure(const MeasureCommandOptions& options, Console& console) {
  const std::vector<double> hours =
      options.hours.empty() ? EqualHours(options.files.size()) : options.hours;
  // Must come before the loop below, which reads hours[i] for each file.
  if (const auto problem = HoursProblem(hours, options.files.size())) {
    console.err << "ostrel-storage: measure: " << *problem << '\n';
    return kExitUsage;
  }
  media::MeasureOptions measureOptions;
  if (options.videoStream) measureOptions.videoStream = *options.videoStream - 1;
  measureOptions.frameRate = options.frameRate;

  std::vector<Measured> measured;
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
  bool allMeasured = true;
  bool allRead = true;  // every camera for its whole time
  bool first = true;
  for (const Measured& one : measured) {
    // An error is reported and the loop moves on, since std::get below would throw for a result
    // without figures.
    if (const auto* error = std::get_if<media::MeasureError>(&one.result)) {
      console.err << one.name << ": " << error->reason
                  << (error->failure == media::MeasureFailure::NeedsFrameRate ? " with --fps" : "")
                  << '\n';
      allMeasured = false;
      continue;
    }
    // A camera cut short still has its figures written, but the status becomes kExitFileError.
    if (one.endedEarly) {
      console.err << one.name << ": stopped after " << FormatFixed(one.seconds, 1)
                  << " s: " << one.endedEarly->reason << "; the figures are those so far\n";
      allRead = false;
    }
    if (options.format == MeasureFormat::Text) {
      if (!first) console.out << '\n';
      first = false;
      WriteFiguresText(one, std::get<media::RecordingFigures>(one.result), console.out);
    }
  }
  // JSON gets the whole list, failed inputs included, as one document.
  if (options.format == MeasureFormat::Json) {
    console.out << media::MeasurementJson(measured) << '\n';
  } else if (const std::optional<DayAverage> day = media::DayAverageOf(measured)) {
    // As the output names them: a camera by its address without user and password.
    std::vector<std::string> names;
    // Failed inputs are named too, so that the indices in notCounted still fit.
    for (const Measured& one : measured) names.push_back(one.name);
    console.out << '\n';
    WriteAverageText(*day, names, console.out);
  }
  return allMeasured && allRead ? kExitSuccess : kExitFileError;
}
