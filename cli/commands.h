#pragma once
// The commands of ostrel-storage once their arguments are parsed; each returns the exit status.
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/plan_file.h"
#include "report/storage_report.h"

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFileError = 1;  // a file could not be read or written
inline constexpr int kExitUsage = 2;      // the command line is wrong

struct Console {
  std::ostream& out;
  std::ostream& err;
  bool quiet = false;  // leaves out confirmations; results and errors are always written
};

enum class SummaryFormat { Text, Csv, Json };

struct SummaryOptions {
  std::string plan;
  PlanningOverrides overrides;
  SummaryFormat format = SummaryFormat::Text;
  bool acceptProblems = false;  // write a plan whose values give wrong figures all the same
};
// A plan with values outside their inputs' ranges or choices (PlanValueProblems) is listed on
// standard error, and summary and report write nothing and fail (kExitFileError) unless
// acceptProblems is set: then they write it and succeed.
int RunSummary(const SummaryOptions& options, Console& console);

// The report's output that names standard output.
inline constexpr std::string_view kStandardOutput = "-";

struct ReportOptions {
  std::string plan;
  std::string output;  // a path, or kStandardOutput
  bool force = false;
  PaperSize paper = PaperSize::A4;
  bool acceptProblems = false;
};
int RunReport(const ReportOptions& options, Console& console);

struct EstimateOptions {
  std::string resolution;  // one of the listed texts
  uint32_t frameRate = 25;
  std::string encoding;
};
int RunEstimate(const EstimateOptions& options, Console& console);
void ListResolutions(std::ostream& out);

// The listed resolution text an argument names: the text itself, or "WIDTHxHEIGHT" for the
// first listed resolution of that size.
std::optional<std::string_view> ResolutionNamedBy(std::string_view argument);

int RunCheck(const std::vector<std::string>& plans, Console& console);
