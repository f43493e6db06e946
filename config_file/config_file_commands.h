#pragma once
// The Load and Save commands without their dialogs: the window asks for the path and shows
// the message that the outcome names.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "calc/plan.h"
#include "calc/plan_validation.h"

inline constexpr std::string_view kReadingErrorText = "Error in reading configuration file.";
inline constexpr std::string_view kLoadingErrorText = "Error in loading configuration file";
inline constexpr std::string_view kNoConfigurationsToSaveText =
    "No configurations defined in the tool.";

enum class LoadOutcome {
  Loaded,
  ReadingError,  // not a usable file, or no configuration in it: kReadingErrorText
  LoadingError,  // a configuration file that cannot be read completely: kLoadingErrorText
};

// Why a file gave no plan: the outcome names the window's message, the reason says what is
// wrong with the file (the system's words, or ours).
struct PlanReadFailure {
  LoadOutcome outcome = LoadOutcome::ReadingError;
  std::string reason;
};

// The window's message for the failure, with the reason on a second line; after the file's name
// when one is given ("plan.xml: UTF-16 text; save it as UTF-8").
std::string LoadFailureText(const PlanReadFailure& failure, std::string_view fileName = {});

// The failure a file of this many bytes gives before it is read, when it is too large.
std::optional<PlanReadFailure> RefusedFileSize(uint64_t bytes);

// A plan read from a file, with the values in it that lie outside their inputs' ranges, or why
// there is none.
class PlanReadResult {
 public:
  PlanReadResult(Plan plan, std::vector<PlanValueProblem> problems = {})
      : value_(std::move(plan)), problems_(std::move(problems)) {}
  PlanReadResult(PlanReadFailure failure) : value_(std::move(failure)) {}

  bool Succeeded() const { return std::holds_alternative<Plan>(value_); }
  Plan& Value() { return std::get<Plan>(value_); }
  const PlanReadFailure& Failure() const { return std::get<PlanReadFailure>(value_); }
  // Loaded, or the failure's outcome.
  LoadOutcome Outcome() const { return Succeeded() ? LoadOutcome::Loaded : Failure().outcome; }
  // Of a plan read: its values as the file held them, before the disk inputs were brought into
  // their ranges.
  const std::vector<PlanValueProblem>& Problems() const { return problems_; }

 private:
  std::variant<Plan, PlanReadFailure> value_;
  std::vector<PlanValueProblem> problems_;
};

// The file's plan, read into a copy of current and complete, or a failure; current is never
// touched. The configurations take current's slots, so a group the file lacks keeps what the
// slot held; the planning inputs stay current's when the file has no StorageCapacity, and the
// unit becomes the choice that the file's unit text selects (see MatchUnitChoice; no match
// keeps current's). The disk inputs and project details are the file's (the defaults and empty
// for a file without them), the disk inputs brought into their ranges once the values outside
// them are listed.
// A plan without configurations is refused as the window refuses it, or read (the page's copy
// of unsaved work may hold none).
enum class NoConfigurations { Refused, Read };
PlanReadResult LoadConfiguration(const std::string& utf8Path, const Plan& current,
                                 NoConfigurations none = NoConfigurations::Refused);

// MatchUnitChoice (calc/plan_validation.h) selects the unit of the file's unit text.

enum class SaveOutcome {
  Saved,
  NothingToSave,  // empty set, nothing touched: kNoConfigurationsToSaveText
  WriteFailed,    // any previous file is unchanged
};

// The chosen path with ".xml" appended unless it holds ".xml" somewhere (case-sensitive).
std::string ConfigFileSavePath(std::string chosenPath);

// What a Save did, and why a write failed: an error number for file_io::ErrorText. Compares
// with its outcome, which is all most callers need.
struct SaveResult {
  SaveOutcome outcome = SaveOutcome::Saved;
  int error = 0;
  bool operator==(SaveOutcome other) const { return outcome == other; }
};

// Writes the configurations in use with the plan's inputs. Call ConfigFileSavePath first;
// check for NothingToSave before asking for a path with plan.configs.UsedCount() == 0.
SaveResult SaveConfiguration(const Plan& plan, const std::string& utf8Path);
