#pragma once
// The Load and Save commands without their dialogs: the window asks for the path and shows
// the message that the outcome names.
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "calc/plan.h"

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

// A plan read from a file, or why there is none.
class PlanReadResult {
 public:
  PlanReadResult(Plan plan) : value_(std::move(plan)) {}
  PlanReadResult(PlanReadFailure failure) : value_(std::move(failure)) {}

  bool Succeeded() const { return std::holds_alternative<Plan>(value_); }
  Plan& Value() { return std::get<Plan>(value_); }
  const PlanReadFailure& Failure() const { return std::get<PlanReadFailure>(value_); }
  // Loaded, or the failure's outcome.
  LoadOutcome Outcome() const { return Succeeded() ? LoadOutcome::Loaded : Failure().outcome; }

 private:
  std::variant<Plan, PlanReadFailure> value_;
};

// The file's plan, read into a copy of current and complete, or a failure; current is never
// touched. The configurations take current's slots, so a group the file lacks keeps what the
// slot held; the planning inputs stay current's when the file has no StorageCapacity, and the
// unit becomes the choice that the file's unit text selects (see MatchUnitChoice; no match
// keeps current's). The disk inputs and project details are the file's (the defaults and empty
// for a file without them).
PlanReadResult LoadConfiguration(const std::string& utf8Path, const Plan& current);

// "GB" or "TB": the first unit that begins with unitText, ignoring case; none for an empty
// text or one that begins no unit.
std::optional<std::string_view> MatchUnitChoice(std::string_view unitText);

enum class SaveOutcome {
  Saved,
  NothingToSave,  // empty set, nothing touched: kNoConfigurationsToSaveText
  WriteFailed,    // any previous file is unchanged
};

// The chosen path with ".xml" appended unless it holds ".xml" somewhere (case-sensitive).
std::string ConfigFileSavePath(std::string chosenPath);

// Writes the configurations in use with the plan's inputs. Call ConfigFileSavePath first;
// check for NothingToSave before asking for a path with plan.configs.UsedCount() == 0.
SaveOutcome SaveConfiguration(const Plan& plan, const std::string& utf8Path);
