/*
 * Carries out the commands summary, report, estimate and check, and turns each outcome into an
 * exit code. The commands that take a plan read it with ReadPlan, stop with the reason if that
 * fails, and then look at the values outside their range, before any result is written. Results go
 * to console.out and complaints to console.err, so that output sent on to another program stays
 * free of messages.
 */
#include "cli/commands.h"

#include <unistd.h>

#include <ctime>

#include "calc/bitrate_estimate.h"
#include "calc/editor_rules.h"
#include "calc/text_number.h"
#include "calc/vocabularies.h"
#include "file_io/output_target.h"
#include "cli/summary_formats.h"
#include "ostrel_version.h"
#include "report/report_content.h"
#include "report/report_file.h"
#include "report/report_font.h"

namespace {

void FileError(Console& console, const std::string& path, const std::string& reason) {
  console.err << path << ": " << reason << '\n';
}

// One line per value outside its range, as "file: what".
void ValueProblems(Console& console, const std::string& path, const PlanReadResult& read) {
  for (const PlanValueProblem& problem : read.Problems()) FileError(console, path, problem.Text());
}

// The plan's problems listed; true when the command may go on to write (none, or accepted).
bool ProblemsAccepted(Console& console, const std::string& path, const PlanReadResult& read,
                      bool accept) {
  // The problems are listed even when they are accepted, so the user still learns which values
  // make the figures doubtful.
  if (read.Problems().empty()) return true;
  ValueProblems(console, path, read);
  if (accept) return true;
  FileError(console, path,
            "holds values that give wrong figures; nothing is written (--accept-problems "
            "writes it all the same)");
  return false;
}

// Said before the report is written, which it is all the same.
void WarnOfNamesNotShown(Console& console, const std::string& output,
                         const StorageReportContent& content) {
  const std::vector<std::string> names = ReportTextStyleOf(content).namesNotShown;
  if (!names.empty()) console.err << output << ": " << NamesNotShownText(names) << '\n';
}

std::string ConfigurationCount(uint32_t count) {
  return std::to_string(count) + (count == 1 ? " configuration" : " configurations");
}

// The PDF alone goes to standard output: no confirmation is written there.
int WriteReportToStandardOutput(const StorageReportContent& content, const ReportOptions& options,
                                Console& console) {
  // Zero means the descriptor may be written to; anything else is an error number for ErrorText.
  // The check comes before the first byte, so a refusal leaves the output untouched.
  if (const int refused = file_io::CheckOutputDescriptor(STDOUT_FILENO, options.plan)) {
    FileError(console, "standard output", file_io::ErrorText(refused));
    return kExitFileError;
  }
  const ReportFileResult result = WriteReportToStream(content, console.out);
  // Success is silent even without quiet, since a confirmation would end up inside the PDF.
  if (result.outcome == ReportFileOutcome::Written) return kExitSuccess;
  // Output that did not arrive is named once, with its reason, by whoever owns the stream.
  if (!console.out) return kExitFileError;
  FileError(console, "standard output", result.reason);
  return kExitFileError;
}

}  // namespace

int RunSummary(const SummaryOptions& options, Console& console) {
  auto read = ReadPlan(options.plan);
  if (!read.Succeeded()) {
    FileError(console, options.plan, read.Failure().reason);
    return kExitFileError;
  }
  if (!ProblemsAccepted(console, options.plan, read, options.acceptProblems))
    return kExitFileError;
  Plan& plan = read.Value();
  // The overrides change the plan in place and come after the check above, which therefore judges
  // the values as they were read. A bad override is a mistake on the command line, not in the
  // file, hence the program's name in front and kExitUsage.
  if (const auto error = ApplyOverrides(options.overrides, plan)) {
    console.err << "ostrel-storage: " << *error << '\n';
    return kExitUsage;
  }
  switch (options.format) {
    case SummaryFormat::Json:
      WriteSummaryJson(plan, console.out);
      break;
    case SummaryFormat::Csv:
      WriteSummaryCsv(plan, console.out);
      break;
    case SummaryFormat::Text:
      WriteSummaryText(plan, console.out);
      break;
  }
  return kExitSuccess;
}

int RunReport(const ReportOptions& options, Console& console) {
  auto read = ReadPlan(options.plan);
  if (!read.Succeeded()) {
    FileError(console, options.plan, read.Failure().reason);
    return kExitFileError;
  }
  if (!ProblemsAccepted(console, options.plan, read, options.acceptProblems))
    return kExitFileError;
  const Plan& plan = read.Value();
  StorageReportContent content = ReportContentOf(plan, kOstrelVersionText, LocalTimeNow());
  content.Paper = options.paper;
  WarnOfNamesNotShown(console, options.output, content);
  // From here the two ways differ: a stream has nothing to replace, so force and the confirmation
  // matter only for a named file.
  if (options.output == kStandardOutput) return WriteReportToStandardOutput(content, options, console);
  const ReportFileResult result =
      WriteReportFile(content, options.output, options.force, options.plan);
  switch (result.outcome) {
    case ReportFileOutcome::Written:
      if (!console.quiet) {
        console.out << options.output << ": report of "
                    << ConfigurationCount(static_cast<uint32_t>(content.configs.size()))
                    << " written\n";
      }
      return kExitSuccess;
    case ReportFileOutcome::AlreadyExists:
      FileError(console, options.output, "already exists; use --force to replace it");
      return kExitFileError;
    case ReportFileOutcome::Failed:
      break;
  }
  // Only Failed gets here, as the other outcomes return from the switch with a message of their
  // own or none.
  FileError(console, options.output, result.reason);
  return kExitFileError;
}

// Accepts a listed text exactly as it stands, or a size such as "1920x1080". The result is the
// table's text and not the argument, so both spellings lead to the same choice.
std::optional<std::string_view> ResolutionNamedBy(std::string_view argument) {
  for (const ResolutionChoice& choice : kResolutions) {
    if (choice.text == argument) return choice.text;
  }
  const size_t x = argument.find_first_of("xX");
  if (x == std::string_view::npos) return std::nullopt;
  // The split is at the first x, and ParseWholeUnsigned allows white space, so "1920 X 1080" is
  // read as well; "1920x1080x2" fails because "1080x2" is no whole number.
  const auto width = ParseWholeUnsigned(argument.substr(0, x));
  const auto height = ParseWholeUnsigned(argument.substr(x + 1));
  if (!width || !height) return std::nullopt;
  // A size that is well formed but not in the table gives nothing; it is not rounded to a
  // neighbour. If entries share a size, the first one is taken.
  for (const ResolutionChoice& choice : kResolutions) {
    if (choice.width == *width && choice.height == *height) return choice.text;
  }
  return std::nullopt;
}

void ListResolutions(std::ostream& out) {
  for (const ResolutionChoice& choice : kResolutions) out << choice.text << '\n';
}

int RunEstimate(const EstimateOptions& options, Console& console) {
  const BitRateEstimate estimate =
      EstimateReferenceBitRate(options.resolution, options.frameRate, options.encoding);
  // An empty text means that no limit was met; the line then names the first and last of
  // StandardBitRates as the range, which relies on that table being in ascending order.
  const std::string_view limit = BitRateLimitText(estimate.Status);
  console.out << "Resolution: " << options.resolution << '\n'
              << "Frame-rate: " << options.frameRate << '\n'
              << "Encoding: " << options.encoding << '\n'
              << "Reference bit-rate: " << estimate.BitRate << " kbps\n"
              << "Target before snapping: " << estimate.Target << " kbps\n"
              << "Limit: "
              << (limit.empty() ? "within " + std::to_string(StandardBitRates.front()) + " to " +
                                      std::to_string(StandardBitRates.back()) + " kbps"
                                : std::string(limit))
              << '\n';
  return kExitSuccess;
}

namespace {

// The recorders of a plan that has a model; false, with each reason written, when a
// configuration's camera exceeds the model's limits or the model holds nothing.
bool RecordersChecked(Console& console, const std::string& path, const Plan& plan,
                      std::string& summary) {
  // A plan without a recorder model passes with summary left empty, so RunCheck adds nothing to
  // its line.
  if (!plan.recorders) return true;
  const RecorderPlan recorders = PlanRecorders(
      plan.configs, plan.planning.ExpectedRecordDurationDays, *plan.recorders);
  // Filled in before the verdict is known; RunCheck prints it only when this function returns
  // true.
  summary = "; recorders: " + RecorderPlanText(recorders);
  for (const std::string& refused : recorders.Refused) FileError(console, path, refused);
  // Cameras over the limits are reported first, so one run can show both kinds of trouble. Without
  // either status, a single refused camera is still enough for false.
  if (recorders.Status == RecorderPlanStatus::HoldsNothing ||
      recorders.Status == RecorderPlanStatus::TooManyRecorders) {
    FileError(console, path, RecorderPlanText(recorders));
    return false;
  }
  return recorders.Refused.empty();
}

}  // namespace

// Goes through every plan even after a failure, so one run reports on them all. The status is only
// ever set to kExitFileError, never back, so a good plan after a bad one does not hide it.
int RunCheck(const std::vector<std::string>& plans, Console& console) {
  int status = kExitSuccess;
  for (const std::string& path : plans) {
    auto read = ReadPlan(path);
    if (!read.Succeeded()) {
      FileError(console, path, read.Failure().reason);
      status = kExitFileError;
    } else if (!read.Problems().empty()) {
      // There is no way to accept problems here, unlike in RunSummary and RunReport, and the
      // recorders are not worked out from such values.
      ValueProblems(console, path, read);
      status = kExitFileError;
    } else if (std::string recorders; !RecordersChecked(console, path, read.Value(), recorders)) {
      status = kExitFileError;
    } else if (!console.quiet) {
      // The text declared in the condition above is still in scope in this branch. Quiet drops
      // just this line; the complaints and the exit code stay.
      console.out << path << ": ok, " << ConfigurationCount(read.Value().configs.InUseCount())
                  << recorders << '\n';
    }
  }
  return status;
}
