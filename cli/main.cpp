// ostrel-storage: the calculator's figures, reports and checks without a display.
#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <map>

#include "calc/editor_rules.h"
#include "calc/input_ranges.h"
#include "calc/text_format.h"
#include "cli/commands.h"
#include "ostrel_version.h"

namespace {

const std::map<std::string, SummaryFormat> kFormats = {
    {"text", SummaryFormat::Text}, {"csv", SummaryFormat::Csv}, {"json", SummaryFormat::Json}};
const std::map<std::string, PaperSize> kPapers = {{"a4", PaperSize::A4},
                                                  {"letter", PaperSize::USLetter}};

// CLI11's own range check prints its limits with six decimals.
CLI::Validator WithinRange(double smallest, double largest) {
  const std::string range = FormatGeneral(smallest, 15) + " to " + FormatGeneral(largest, 15);
  return CLI::Validator(
      [=](const std::string& value) -> std::string {
        double number = 0;
        if (!CLI::detail::lexical_cast(value, number) || number < smallest || number > largest)
          return "Value " + value + " not in range " + range;
        return {};
      },
      "in " + range);
}

std::vector<std::string> RaidLevelTexts() {
  std::vector<std::string> texts;
  for (RaidLevel level : kRaidLevels) texts.emplace_back(RaidLevelText(level));
  return texts;
}

void AddDiskOptions(CLI::App& summary, PlanningOverrides& overrides) {
  summary
      .add_option_function<double>(
          "--disk-size", [&overrides](double size) { overrides.diskSizeTB = size; },
          "Disk size in decimal TB, one decimal (default 8)")
      ->check(WithinRange(SitePlanning::kMinDiskSizeTB, SitePlanning::kMaxDiskSizeTB));
  summary
      .add_option_function<std::string>(
          "--raid",
          [&overrides](const std::string& level) {
            overrides.raidLevel = RaidLevelFromText(level);
          },
          "RAID level: JBOD, \"RAID 0\", \"RAID 1\", \"RAID 5\" (default), \"RAID 6\" or "
          "\"RAID 10\"; RAID5 and raid5 name it too")
      ->transform(CLI::IsMember(RaidLevelTexts(), CLI::ignore_case, CLI::ignore_space));
  summary.add_option_function<uint32_t>(
      "--disks-per-array", [&overrides](uint32_t disks) { overrides.disksPerArray = disks; },
      "Disks per array (RAID 1: 2; RAID 5: 3 to 32, default 8; RAID 6: 4 to 32, default 12; "
      "RAID 10: even, 4 to 32, default 8; JBOD and RAID 0: 1 to 64, default 16)");
  summary
      .add_option_function<uint32_t>(
          "--hot-spares", [&overrides](uint32_t spares) { overrides.hotSpares = spares; },
          "Hot spare disks (default 0)")
      ->check(WithinRange(0, SitePlanning::kMaxHotSpares));
  summary
      .add_option_function<uint32_t>(
          "--reserve", [&overrides](uint32_t percent) { overrides.reservePercent = percent; },
          "Percent of each disk kept free for the file system and the recorder (default 5)")
      ->check(WithinRange(0, SitePlanning::kMaxReservePercent));
}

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
      ->check(WithinRange(0, kMaxExpectedRecordDurationDays));
  summary
      ->add_option_function<uint32_t>(
          "--available",
          [&options](uint32_t space) { options.overrides.availableStorageSpace = space; },
          "Available storage space, in --unit or the plan's unit")
      ->check(WithinRange(0, UINT32_MAX));
  summary
      ->add_option_function<std::string>(
          "--unit", [&options](const std::string& unit) { options.overrides.unit = unit; },
          "Unit of the available storage space")
      ->transform(CLI::IsMember({"GB", "TB"}, CLI::ignore_case));
  AddDiskOptions(*summary, options.overrides);
  summary
      ->add_option_function<std::string>(
          "--format",
          [&options](const std::string& format) { options.format = kFormats.at(format); },
          "Output format (default text)")
      ->transform(CLI::IsMember({"text", "csv", "json"}, CLI::ignore_case));
}

void AddReport(CLI::App& app, ReportOptions& options) {
  CLI::App* report = app.add_subcommand(
      "report", "Write the PDF report of a plan, the same as the window's Print writes.");
  report->add_option("PLAN", options.plan, "Configuration file")->required();
  report->add_option("-o,--output", options.output, "The PDF file to write")->required();
  report->add_flag("--force", options.force, "Replace an existing file");
  report
      ->add_option_function<std::string>(
          "--paper", [&options](const std::string& paper) { options.paper = kPapers.at(paper); },
          "Paper size: a4 (default) or letter")
      ->transform(CLI::IsMember({"a4", "letter"}, CLI::ignore_case));
}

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
  estimate
      ->add_option("--resolution", options.resolution,
                   "A listed resolution, as \"1920 x 1080 (1080P HD)\" or as 1920x1080")
      ->transform(ResolutionValidator());
  estimate->add_option("--fps", options.frameRate, "Frame rate (default 25)")
      ->check(WithinRange(0, LimitOf(NumericInput::FrameRate).largest));
  options.encoding = "H.264";
  estimate->add_option("--encoding", options.encoding, "H.264 or H.265 (default H.264)")
      ->transform(CLI::IsMember({"H.264", "H.265"}, CLI::ignore_case));
  estimate->add_flag("--list-resolutions", listResolutions, "Print the 57 resolutions and stop");
}

void AddCheck(CLI::App& app, std::vector<std::string>& plans) {
  CLI::App* check = app.add_subcommand(
      "check", "Read each plan as the window's Load reads it and say whether it can be loaded.");
  check->add_option("PLAN", plans, "Configuration files")->required();
}

int UsageError(const std::string& message) {
  std::cerr << "ostrel-storage: " << message << "\nRun 'ostrel-storage --help' for usage.\n";
  return kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app("Storage planning for video-surveillance recordings, without a display.",
               "ostrel-storage");
  app.set_version_flag("--version", std::string("ostrel-storage ") + kOstrelVersionText);
  app.require_subcommand(1);
  app.fallthrough();
  app.footer(
      "Exit status: 0 success, 1 a file could not be read or written, 2 a usage error.\n"
      "Run 'ostrel-storage COMMAND --help' for the options of a command.\n");
  bool quiet = false;
  app.add_flag("-q,--quiet", quiet, "Leave out confirmations; results and errors still show");

  SummaryOptions summary;
  ReportOptions report;
  EstimateOptions estimate;
  bool listResolutions = false;
  std::vector<std::string> plans;
  AddSummary(app, summary);
  AddReport(app, report);
  AddEstimate(app, estimate, listResolutions);
  AddCheck(app, plans);

  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {  // --help, --version
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    return UsageError(e.what());
  }

  Console console{std::cout, std::cerr, quiet};
  int status = kExitSuccess;
  if (app.got_subcommand("summary")) {
    status = RunSummary(summary, console);
  } else if (app.got_subcommand("report")) {
    status = RunReport(report, console);
  } else if (app.got_subcommand("estimate")) {
    if (listResolutions) {
      ListResolutions(std::cout);
    } else if (estimate.resolution.empty()) {
      return UsageError("estimate: --resolution is required");
    } else {
      status = RunEstimate(estimate, console);
    }
  } else {
    status = RunCheck(plans, console);
  }
  errno = 0;
  if (!std::cout.flush()) {
    std::cerr << "standard output: " << std::strerror(errno != 0 ? errno : EIO) << '\n';
    return kExitFileError;
  }
  return status;
}
