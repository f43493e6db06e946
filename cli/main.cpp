// ostrel-storage: the calculator's figures, reports and checks without a display.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <map>
#include <optional>
#include <string_view>

#include "calc/camera_address.h"
#include "calc/day_average.h"
#include "calc/editor_rules.h"
#include "calc/input_ranges.h"
#include "calc/text_format.h"
#include "calc/text_number.h"
#include "cli/commands.h"
#include "cli/measure_command.h"
#include "file_io/descriptor_output.h"
#include "file_io/output_target.h"
#include "media/measure_camera.h"
#include "ostrel_version.h"

namespace {

// The keys are the spellings that --format's IsMember list admits. Its transform turns "JSON" into
// "json" before the option's function calls kFormats.at(), which throws std::out_of_range for a
// key it lacks; Run catches only CLI11's errors, so a format added to one of the two must be added
// to the other.
const std::map<std::string, SummaryFormat> kFormats = {
    {"text", SummaryFormat::Text}, {"csv", SummaryFormat::Csv}, {"json", SummaryFormat::Json}};
// Tied to the --paper list in the same way: at() relies on IsMember having let through nothing but
// these keys.
const std::map<std::string, PaperSize> kPapers = {{"a4", PaperSize::A4},
                                                  {"letter", PaperSize::USLetter}};

// A number of the option's range in plain decimal digits (a fraction only where the option
// takes one). NaN, infinities, a sign, hexadecimal and values outside the range are refused
// with the range; CLI11's own checks would take "nan" and "0x10" as numbers. With
// rangeOfCommand the command checks the range itself, in its own words.
CLI::Validator NumberIn(double smallest, double largest, bool whole, bool rangeOfCommand = false) {
  // The lambda copies range and the bounds, since the validator is kept by the option long after
  // this call has returned.
  const std::string range = FormatGeneral(smallest, 15) + " to " + FormatGeneral(largest, 15);
  return CLI::Validator(
      [=](const std::string& value) -> std::string {
        // A first character that must be a digit turns away "-1", "+5", ".5", "nan" and "inf" at
        // once. "0x10" does start with a digit, so refusing it is left to the parsing below.
        const bool digitsFirst = !value.empty() && value[0] >= '0' && value[0] <= '9';
        std::optional<double> number = ParseWholeDouble(value);
        // For a whole number only the unsigned parse counts: its result replaces that of the
        // double parse, and a failure there leaves number empty, which fails the range test.
        if (whole) {
          const auto count = ParseWholeUnsigned(value);
          number = count ? std::optional<double>(*count) : std::nullopt;
        }
        // With rangeOfCommand the text must still parse, but its value is not compared: for
        // --hours, 30 passes here and "abc" does not.
        const bool inRange =
            number && (rangeOfCommand || (*number >= smallest && *number <= largest));
        // CLI11 takes a non-empty text from a validator as the error message and an empty one as
        // acceptance.
        if (!digitsFirst || !inRange) return "Value " + value + " not in range " + range;
        return {};
      },
      "in " + range);
}

// The input's range with its decimals: a value with more is refused, never rounded.
CLI::Validator NumberIn(const NumberRange& range) {
  // Zero decimals means whole numbers only. A negative count is passed on as whole = false, so
  // fractions are taken with no limit on their decimals.
  if (range.decimals <= 0) return NumberIn(range.minimum, range.maximum, range.decimals == 0);
  const std::string text = RangeText(range);
  return CLI::Validator(
      [range, text](const std::string& value) -> std::string {
        const bool digitsFirst = !value.empty() && value[0] >= '0' && value[0] <= '9';
        const std::optional<double> number = ParseWholeDouble(value);
        // Holds is asked about the unrounded number, so for a range of one decimal 7.5 can pass
        // while 7.25 is refused with the range's text.
        if (!digitsFirst || !number || !range.Holds(*number))
          return "Value " + value + " not in range " + text;
        return {};
      },
      "in " + text);
}

// Any level's disks per array; the level's own range is checked once the level is known.
NumberRange AnyLevelsDisksPerArray() {
  // Starts from the first level and widens from there, so kRaidLevels must not be empty. By the
  // ranges in the option's help the result is 1 to 64: 40 disks pass here even beside RAID 5,
  // which takes 3 to 32. Only the bounds are widened; the other fields stay those of the first
  // level.
  NumberRange any = DisksPerArrayInputRange(kRaidLevels.front());
  for (RaidLevel level : kRaidLevels) {
    const NumberRange range = DisksPerArrayInputRange(level);
    any.minimum = std::min(any.minimum, range.minimum);
    any.maximum = std::max(any.maximum, range.maximum);
  }
  return any;
}

// Built from kRaidLevels, so the spellings --raid accepts follow the list of levels; only the help
// text names them by hand.
std::vector<std::string> RaidLevelTexts() {
  std::vector<std::string> texts;
  for (RaidLevel level : kRaidLevels) texts.emplace_back(RaidLevelText(level));
  return texts;
}

// The functions keep a reference to overrides and run during app.parse, so the object must outlive
// the parsing. CLI11 calls the function of an option only when the option is given; an override
// left alone keeps the plan's value.
void AddDiskOptions(CLI::App& summary, PlanningOverrides& overrides) {
  summary
      .add_option_function<double>(
          "--disk-size", [&overrides](double size) { overrides.diskSizeTB = size; },
          "Disk size in decimal TB, one decimal (default 8)")
      ->check(NumberIn(kDiskSizeRange));
  summary
      .add_option_function<std::string>(
          "--raid",
          [&overrides](const std::string& level) {
            // The transform has already run here, so level is the listed spelling: "raid5" and
            // "RAID5" both arrive as "RAID 5", the text RaidLevelFromText is given to read.
            overrides.raidLevel = RaidLevelFromText(level);
          },
          "RAID level: JBOD, \"RAID 0\", \"RAID 1\", \"RAID 5\" (default), \"RAID 6\" or "
          "\"RAID 10\"; RAID5 and raid5 name it too")
      ->transform(CLI::IsMember(RaidLevelTexts(), CLI::ignore_case, CLI::ignore_space));
  // The level may come later on the command line or from the plan itself, so this check can only
  // refuse what no level takes.
  summary
      .add_option_function<uint32_t>(
          "--disks-per-array", [&overrides](uint32_t disks) { overrides.disksPerArray = disks; },
          "Disks per array (RAID 1: 2; RAID 5: 3 to 32, default 8; RAID 6: 4 to 32, default 12; "
          "RAID 10: even, 4 to 32, default 8; JBOD and RAID 0: 1 to 64, default 16)")
      ->check(NumberIn(AnyLevelsDisksPerArray()));
  summary
      .add_option_function<uint32_t>(
          "--hot-spares", [&overrides](uint32_t spares) { overrides.hotSpares = spares; },
          "Hot spare disks (default 0)")
      ->check(NumberIn(kHotSparesRange));
  summary
      .add_option_function<uint32_t>(
          "--reserve", [&overrides](uint32_t percent) { overrides.reservePercent = percent; },
          "Percent of each disk kept free for the file system and the recorder (default 5)")
      ->check(NumberIn(kReserveRange));
}

// Shared by summary and report so that both describe the rule in the same words. footer() replaces
// a command's footer, so a second call on the same command would drop this text.
void AddAcceptProblems(CLI::App& command, bool& accept) {
  command.footer(
      "A plan with values that give wrong figures (outside their inputs' ranges or choices, as "
      "check lists them) is listed on standard error and nothing is written (exit status 1), "
      "unless --accept-problems is given: then it is written and the exit status is 0.\n");
  command.add_flag("--accept-problems", accept,
                   "Write a plan whose values lie outside their inputs' ranges or choices all "
                   "the same (they are listed on standard error)");
}

// The functions write into options through references, as in AddDiskOptions, so options has to
// stay alive until parsing is over.
void AddSummary(CLI::App& app, SummaryOptions& options) {
  CLI::App* summary = app.add_subcommand(
      "summary",
      "Print every configuration of a plan with the totals and the planning results. Options "
      "replace the plan's values for this run only.");
  summary->add_option("PLAN", options.plan, "Configuration file")->required();
  summary
      ->add_option_function<double>(
          "--days",
          [&options](double days) { options.overrides.expectedRecordDurationDays = days; },
          "Expected recording duration in days")
      ->check(NumberIn(kExpectedRecordDurationRange));
  // The check uses the range for TB whichever unit is given, because --unit may follow this option
  // or be left out.
  summary
      ->add_option_function<uint32_t>(
          "--available",
          [&options](uint32_t space) { options.overrides.availableStorageSpace = space; },
          "Available storage space, in --unit or the plan's unit")
      ->check(NumberIn(AvailableStorageSpaceRange(kUnitTB)));
  // "gb" becomes "GB" before it is stored. That --unit needs --available beside it is checked in
  // Run, once both are known.
  summary
      ->add_option_function<std::string>(
          "--unit", [&options](const std::string& unit) { options.overrides.unit = unit; },
          "Unit of the available storage space")
      ->transform(CLI::IsMember({"GB", "TB"}, CLI::ignore_case));
  AddDiskOptions(*summary, options.overrides);
  // The three names listed here must be keys of kFormats, as the function looks the chosen one up
  // with at().
  summary
      ->add_option_function<std::string>(
          "--format",
          [&options](const std::string& format) { options.format = kFormats.at(format); },
          "Output format (default text)")
      ->transform(CLI::IsMember({"text", "csv", "json"}, CLI::ignore_case));
  AddAcceptProblems(*summary, options.acceptProblems);
}

void AddReport(CLI::App& app, ReportOptions& options) {
  CLI::App* report = app.add_subcommand(
      "report", "Write the PDF report of a plan, the same as the window's Print writes.");
  report->add_option("PLAN", options.plan, "Configuration file")->required();
  // Required, with no default such as a name derived from the plan; "-" is passed on as it stands,
  // being kStandardOutput.
  report->add_option("-o,--output", options.output, "The PDF file to write, - for standard output")
      ->required();
  report->add_flag("--force", options.force, "Replace an existing file");
  report
      ->add_option_function<std::string>(
          "--paper", [&options](const std::string& paper) { options.paper = kPapers.at(paper); },
          "Paper size: a4 (default) or letter")
      ->transform(CLI::IsMember({"a4", "letter"}, CLI::ignore_case));
  AddAcceptProblems(*report, options.acceptProblems);
}

// The lambda takes its value by non-const reference because it rewrites it: 1920x1080 is replaced
// by the full text of the first listed resolution of that size. It has to be attached with
// transform(), as check() discards changes to the value. EstimateOptions::resolution therefore
// holds a listed text or stays empty.
CLI::Validator ResolutionValidator() {
  return CLI::Validator(
      [](std::string& value) -> std::string {
        const auto text = ResolutionNamedBy(value);
        if (!text) return "'" + value + "' is none of the 57 resolutions (see --list-resolutions)";
        value = std::string(*text);
        return {};
      },
      "RESOLUTION");
}

void AddEstimate(CLI::App& app, EstimateOptions& options, bool& listResolutions) {
  CLI::App* estimate = app.add_subcommand(
      "estimate",
      "Print the reference bit-rate for a resolution, frame rate and encoding, the target before "
      "it is snapped to a standard bit-rate, and whether the target lies within the limits.");
  // Not marked required, since --list-resolutions is used without it; Run refuses an empty
  // resolution when no list was asked for.
  estimate
      ->add_option("--resolution", options.resolution,
                   "A listed resolution, as \"1920 x 1080 (1080P HD)\" or as 1920x1080")
      ->transform(ResolutionValidator());
  // Bound straight to the field, so without --fps the 25 set in EstimateOptions stands.
  estimate->add_option("--fps", options.frameRate, "Frame rate (default 25)")
      ->check(NumberIn(EditorInputRange(NumericInput::FrameRate)));
  // EstimateOptions leaves the encoding empty, so the default is set here, before parsing;
  // --encoding overwrites it.
  options.encoding = "H.264";
  estimate->add_option("--encoding", options.encoding, "H.264 or H.265 (default H.264)")
      ->transform(CLI::IsMember({"H.264", "H.265"}, CLI::ignore_case));
  estimate->add_flag("--list-resolutions", listResolutions, "Print the 57 resolutions and stop");
}

// A vector option takes one or more plans, and required() refuses none, so RunCheck gets at least
// one.
void AddCheck(CLI::App& app, std::vector<std::string>& plans) {
  CLI::App* check = app.add_subcommand(
      "check", "Read each plan as the window's Load reads it and say whether it can be loaded.");
  check->add_option("PLAN", plans, "Configuration files")->required();
}

void AddMeasure(CLI::App& app, MeasureCommandOptions& options) {
  CLI::App* measure = app.add_subcommand(
      "measure",
      "Measure the bit-rates of recordings from their containers (nothing is decoded) and "
      "average them over a day: each recording stands for the hours given, by default the day "
      "divided equally; one of 0 hours is not counted. The audio is averaged over the day like "
      "the video (hours without audio as silence) and the sum of both is given; a file whose "
      "figures leave part of it out (a tail of zeros) says how much they cover.");
  measure
      ->add_option("FILE", options.files,
                   "Recordings (MP4, MOV, Matroska, MPEG-TS, MPEG-PS, FLV, AVI, ASF, raw H.264, "
                   "H.265 or MJPEG, ...), or cameras by their rtsp:// or rtsps:// addresses, read "
                   "live for --duration")
      ->required();
  // The -1 lifts the upper limit on how many values may follow. Fractions such as 7.5 are taken.
  // Whether there is one value per file, and whether the values suit a day, is left to
  // HoursProblem in RunMeasure, which sees all of them together.
  measure
      ->add_option("--hours", options.hours,
                   "Hours of the day each recording stands for, one per file, e.g. 16 8 (0: not "
                   "counted)")
      ->expected(1, -1)
      ->check(NumberIn(0, kHoursPerDay, false, true));
  // Counted from 1 here and from 0 in the media code. The lower bound of 1 matters: RunMeasure
  // subtracts one from this unsigned number, and 0 would wrap to a huge index.
  measure
      ->add_option_function<size_t>(
          "--stream", [&options](size_t stream) { options.videoStream = stream; },
          "The video stream to measure, from 1 (default: the first)")
      ->check(NumberIn(1, 1000, true));
  measure
      ->add_option_function<double>(
          "--fps", [&options](double rate) { options.frameRate = rate; },
          "Frame rate of a raw H.264, H.265 or MJPEG stream whose own timing information gives "
          "none (a stream that has it keeps its own)")
      ->check(NumberIn(0.1, 1000, false));
  // After the transform only "text" and "json" can arrive, so whatever is not "json" is text.
  measure
      ->add_option_function<std::string>(
          "--format",
          [&options](const std::string& format) {
            options.format = format == "json" ? MeasureFormat::Json : MeasureFormat::Text;
          },
          "Output format (default text)")
      ->transform(CLI::IsMember({"text", "json"}, CLI::ignore_case));
  // The bounds come from the media code's own limits, so the option and the camera reader agree on
  // them. Without the option, cameraDuration keeps the default of MeasureCommandOptions.
  measure
      ->add_option_function<uint32_t>(
          "--duration",
          [&options](uint32_t seconds) { options.cameraDuration = std::chrono::seconds(seconds); },
          "How long each camera is read, in seconds from its first frame (default 60)")
      ->check(NumberIn(static_cast<double>(media::kShortestCameraDuration.count()),
                       static_cast<double>(media::kLongestCameraDuration.count()), true));
  measure->add_flag("--udp", options.udp,
                    "Receive a camera's RTP over UDP (default: over the RTSP connection, TCP)");
  // Only the user is an option; Run reads the password from the environment after parsing.
  measure->add_option("--user", options.user,
                      "The camera's user, in place of one in the address; the password comes "
                      "from the environment variable OSTREL_CAMERA_PASSWORD");
  measure->footer(
      "A camera is read for --duration seconds; Ctrl+C stops it earlier with the figures so far "
      "(exit status 1, as for a camera that stops sending). Its user and password, in the "
      "address or given with --user, are never printed.\n");
}

// Ctrl+C while a camera is read: the measurement stops and gives its figures so far.
volatile std::sig_atomic_t gStopRequested = 0;

// Sets a flag and nothing more, as little else is allowed in a signal handler. The progress
// function of MeasureOneCamera polls it. It is not reset, so after one Ctrl+C the cameras still to
// be read find it set too.
void RequestStop(int /*signal*/) { gStopRequested = 1; }

// A password typed in a camera's address is overwritten in the program's own arguments, so
// that the list of processes no longer shows it once the options are read.
void HidePasswords(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (!NamesCameraScheme(argument)) continue;
    const auto span = FindUserInformation(argument);
    if (!span) continue;
    // The search starts at the user information, past the colon of the scheme, and the first colon
    // found ends the user. With a user and no password, the colon of a port lies beyond span->at,
    // and the argument is left as it is.
    const size_t colon = argument.find(':', span->begin);
    if (colon == std::string_view::npos || colon > span->at) continue;
    const size_t at = span->at;
    // Overwrites in place and keeps the length, so the argument's end does not move. With
    // "user:pw@" starting at index 7, the colon is at 11 and the "@" at 14: indices 12 and 13
    // become "x".
    std::fill(argv[i] + colon + 1, argv[i] + at, 'x');
  }
}

// The first argument that is not an option: the command the user meant.
const char* FirstWord(int argc, char** argv) {
  // The app's own options are flags without a value, so a word after "-q" is taken for the command
  // and not for the flag's value. An empty argument counts as a word, its first character being
  // the terminator.
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] != '-') return argv[i];
  }
  // Nothing but options, or no arguments at all: Run then goes on to its other messages.
  return nullptr;
}

// An argument like an option that no command takes. One with a dot is likely a file whose
// name starts with "-": it goes after "--".
std::string UnknownOption(const std::string& argument) {
  std::string text = "unknown option '" + argument + "'";
  // "-clip.mp4" gets the hint about "--", while "--colour" is only called unknown.
  if (argument.find('.') != std::string::npos)
    text += " (a file whose name starts with '-' goes after '--': measure -- " + argument + ")";
  return text;
}

// "-h.mp4" or "-q.xml" would be taken for the flag -h or -q with more flags after it; they are
// no options at all. Arguments after "--" are files.
std::optional<std::string> FlagWithTrailingText(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--") break;
    // The length test passes a plain "-h", and the search from index 1 passes the real combination
    // "-qh". In "-h.mp4" it stops at the dot, so that argument is returned. "--help" has "-" at
    // index 1 and is not looked at further.
    if (argument.size() > 2 && argument[0] == '-' && (argument[1] == 'h' || argument[1] == 'q') &&
        argument.find_first_not_of("hq", 1) != std::string_view::npos)
      return std::string(argument);
  }
  return std::nullopt;
}

// Returns the status so that a caller can write the message and leave in one return statement.
int UsageError(const std::string& message) {
  std::cerr << "ostrel-storage: " << message << "\nRun 'ostrel-storage --help' for usage.\n";
  return kExitUsage;
}

// Everything written to standard output arrives, or the program fails with the reason, once.
int FinishStandardOutput(std::ostream& out, file_io::DescriptorOutput& buffer, int status) {
  // Must follow the last write to out. The flush hands over what the stream still holds, and
  // Finish gives 0 or the error number of a failed write. An error replaces whatever status the
  // command returned, even success.
  out.flush();
  if (const int error = buffer.Finish()) {
    std::cerr << "standard output: " << file_io::ErrorText(error) << '\n';
    return kExitFileError;
  }
  return status;
}

// Declared ahead because main stands between the two parts of the unnamed namespace; both parts
// are one namespace within this source file.
int Run(int argc, char** argv, std::ostream& out);

}  // namespace

int main(int argc, char** argv) {
  // No file the program opens takes the number of a closed standard descriptor, and a reader
  // that went away is a failure with its reason rather than a silent end.
  file_io::KeepStandardDescriptorsTaken();
  // With the signal ignored, a write to a broken pipe fails with EPIPE, which FinishStandardOutput
  // can report; by default the signal would end the process.
  std::signal(SIGPIPE, SIG_IGN);
  // Declared before out, so it is destroyed after the stream that points to it.
  file_io::DescriptorOutput buffer(STDOUT_FILENO);
  std::ostream out(&buffer);
  const int status = Run(argc, argv, out);
  return FinishStandardOutput(out, buffer, status);
}

namespace {

// Registers the options, parses, then runs the one command chosen. The option structs are locals
// that the registered functions refer to, so registration, parsing and use all have to happen
// within this call.
int Run(int argc, char** argv, std::ostream& out) {
  CLI::App app("Storage planning for video-surveillance recordings, without a display.",
               "ostrel-storage");
  app.set_version_flag("--version", std::string("ostrel-storage ") + kOstrelVersionText);
  // Exactly one command: none, or a second one, makes parse throw.
  app.require_subcommand(1);
  // Lets a command pass an option it does not know to the app, so "summary -q" works like "-q
  // summary". Commands copy this setting when they are created, so it has to come before the Add
  // functions.
  app.fallthrough();
  // Inherited in the same way: estimate and check show this footer, while summary, report and
  // measure replace it with their own.
  app.footer(
      "Exit status: 0 success, 1 a file could not be read or written (also standard output: a "
      "broken pipe, a full disk, a closed descriptor) or a plan holds values that give wrong "
      "figures, 2 a usage error.\n"
      "Run 'ostrel-storage COMMAND --help' for the options of a command.\n");
  bool quiet = false;
  app.add_flag("-q,--quiet", quiet, "Leave out confirmations; results and errors still show");

  SummaryOptions summary;
  ReportOptions report;
  EstimateOptions estimate;
  bool listResolutions = false;
  std::vector<std::string> plans;
  MeasureCommandOptions measure;
  AddSummary(app, summary);
  AddReport(app, report);
  AddEstimate(app, estimate, listResolutions);
  AddCheck(app, plans);
  AddMeasure(app, measure);

  // Has to come before parse, which would take "-h.mp4" as a request for help and end there.
  if (const auto argument = FlagWithTrailingText(argc, argv))
    return UsageError(UnknownOption(*argument));
  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {  // --help, --version
    // Success derives from ParseError, so it must be caught first, or --help would end as a usage
    // error.
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    // No command was recognised, so the first word is the likely mistake. Without any word the
    // checks below choose the message.
    if (app.get_subcommands().empty()) {
      if (const char* word = FirstWord(argc, argv)) {
        return UsageError("unknown command '" + std::string(word) +
                          "' (summary, report, estimate, check or measure)");
      }
    }
    // An argument like an option that no command takes, whatever else went wrong after it:
    // CLI11 would say "not expected", or that a file is missing. A negative number is left
    // to the message of the option it follows.
    for (const std::string& extra : app.remaining(true)) {
      // A lone "-" and the separator "--" are not taken for unknown options.
      if (extra.size() > 1 && extra != "--" && extra[0] == '-' &&
          (extra[1] < '0' || extra[1] > '9'))
        return UsageError(UnknownOption(extra));
    }
    // CLI11's message, which includes the texts of the validators above, but with kExitUsage in
    // place of CLI11's own exit codes.
    return UsageError(e.what());
  }

  Console console{out, std::cerr, quiet};
  int status = kExitSuccess;
  if (app.got_subcommand("summary")) {
    // A unit alone would silently turn the plan's available storage from TB to GB or back.
    if (summary.overrides.unit && !summary.overrides.availableStorageSpace)
      return UsageError("--unit and --available go together: give both");
    status = RunSummary(summary, console);
  } else if (app.got_subcommand("report")) {
    status = RunReport(report, console);
  } else if (app.got_subcommand("estimate")) {
    // The list wins even when --resolution is given as well, and the status stays kExitSuccess.
    if (listResolutions) {
      ListResolutions(out);
    } else if (estimate.resolution.empty()) {
      return UsageError("estimate: --resolution is required");
    } else {
      status = RunEstimate(estimate, console);
    }
  } else if (app.got_subcommand("measure")) {
    // Only after parsing, as the options have their own copies by then and the connection needs
    // the real password; and before RunMeasure, which may run for a long time.
    HidePasswords(argc, argv);
    // getenv gives null for an unset variable, and the password then stays as it was.
    if (const char* password = std::getenv("OSTREL_CAMERA_PASSWORD")) measure.password = password;
    measure.stopRequested = &gStopRequested;
    // Progress redraws one line with a carriage return, which suits a terminal but would fill a
    // log file.
    measure.showProgress = isatty(STDERR_FILENO) != 0;
    // The handler is installed only when a camera is among the inputs; with files alone, Ctrl+C
    // ends the program as usual.
    if (std::any_of(measure.files.begin(), measure.files.end(),
                    [](const std::string& input) { return NamesCameraScheme(input); })) {
      // The word struct is needed because sigaction is also a function. The braces clear sa_flags,
      // so SA_RESTART is off and a blocking system call can return with EINTR instead of carrying
      // on after Ctrl+C.
      struct sigaction stop {};
      stop.sa_handler = &RequestStop;
      sigemptyset(&stop.sa_mask);
      sigaction(SIGINT, &stop, nullptr);
    }
    status = RunMeasure(measure, console);
  } else {
    // parse let exactly one command through and the other four are handled above, so this is
    // check.
    status = RunCheck(plans, console);
  }
  return status;
}

}  // namespace
