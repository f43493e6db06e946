#pragma once
// The values of a plan that the window's inputs would not accept: a file can hold any number
// or text, and the calculation takes it as it is, so the user is told which ones lie outside
// the limits or the choices, and which parts of the file were left out.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/editor_rules.h"
#include "calc/plan.h"

struct PlanValueProblem {
  std::string configuration;  // the configuration's name; empty for the plan's own inputs
  std::string field;          // as the input's tip names it: "Number of Cameras"
  std::string value;          // as the file held it: "-5", "nan", "\"Sometimes\""
  std::string allowed;        // "0 to 65000", "0.5 to 100 TB, one decimal"
  // The value the plan works with in its place: a disk input that Load brings into its range
  // ("50"), the unit kept for one that is none of the choices; empty for a value used as it is.
  std::string used;
  // What the value is when it is no number of the input: "not a number", "not a whole number";
  // empty for a number outside the range or a text outside the choices.
  std::string what{};

  // "Lobby: Number of Cameras is -5, allowed 0 to 65000", "Lobby: Frame Rate is NaN, which is
  // not a number; allowed 0 to 1000"; without "Lobby: " for an input of the plan; ", taken as
  // 50" after it when a value is used in place of the one written.
  std::string Text() const;
  // "Number of Cameras is -5": what a figure that cannot be given waits for.
  std::string Short() const;
  bool operator==(const PlanValueProblem&) const = default;
};

// What the file held for the parts of a plan that a reader keeps in another form (a RAID level
// or unit that is none of the choices is not kept at all, a disk input is brought into its
// range): the strict reading checks these texts, and the problems name the value as written.
// A configuration's counts and the planning inputs keep their texts themselves
// (ConfigData::NumbersAsWritten, PlanningInputs).
struct WrittenConfiguration {
  // Why the file's Measurement element was left out (configuration left empty): a value of it
  // as written and the rule it breaks.
  std::optional<PlanValueProblem> measurementLeftOut;
  std::optional<std::string> retentionDays;
};

// The texts of the Recorders element's values.
struct WrittenRecorders {
  std::optional<std::string> maxCameras;
  std::optional<std::string> maxIncomingMbps;
  std::optional<std::string> driveBays;
  std::optional<std::string> diskSize;
  std::optional<std::string> raidLevel;
  std::optional<std::string> disksPerArray;
  std::optional<std::string> hotSpares;
  std::optional<std::string> reservePercent;
  std::optional<std::string> spareRecorders;
  std::optional<std::string> liveStreams;
  std::optional<std::string> playbackStreams;
};

struct WrittenPlan {
  std::vector<WrittenConfiguration> configurations;  // by slot; none when none holds a text
  std::optional<std::string> expectedRecordDurationDays;
  std::optional<std::string> availableStorageSpace;
  std::optional<std::string> unit;
  std::optional<std::string> diskSize;
  std::optional<std::string> raidLevel;
  std::optional<std::string> disksPerArray;
  std::optional<std::string> hotSpares;
  std::optional<std::string> reservePercent;
  WrittenRecorders recorders;
};

// A number of a record outside its input's range, named as the file writes it ("-5").
struct NumberOutsideRange {
  NumericInput input;
  PlanValueProblem problem;  // without the configuration's name
};

// The record's numbers outside their inputs' ranges, in the editor's order of inputs.
std::vector<NumberOutsideRange> NumbersOutsideRanges(const ConfigData& config);

// A choice of a record outside its vocabulary ("MJPEG"), named as the file wrote it.
struct ChoiceOutside {
  std::string ConfigData::*field;
  PlanValueProblem problem;  // without the configuration's name
};

// The record's choices outside their vocabularies, in the editor's order.
std::vector<ChoiceOutside> ChoicesOutside(const ConfigData& config);

// What the editor's OK says while the record holds numbers outside their ranges ("Please type a
// value in range for:" and a line for each); empty when it holds none.
std::string NumbersOutsideRangesRefusal(const ConfigData& config);

// Whether the record gives figures: not while it holds a number that is no number within its
// input's range, or a choice outside its vocabulary. Cheap: the totals ask for every record.
bool HasFigure(const ConfigData& config);
// The first value that keeps the record from its figures; none when it gives them.
std::optional<PlanValueProblem> FigureProblem(const ConfigData& config);
// The planning inputs that are no number within their ranges, in the window's order: the
// expected duration, then the available storage space.
std::vector<PlanValueProblem> PlanningInputProblems(const PlanningInputs& inputs);

// The list in one message: a line that says what it is, then one line per value, at most
// kMostProblemsShown of them so that the message still fits a screen.
inline constexpr size_t kMostProblemsShown = 20;
std::string PlanValueProblemsText(const std::vector<PlanValueProblem>& problems);

// "GB" or "TB": the first unit that begins with unitText, ignoring case; none for an empty
// text or one that begins no unit (the window's Load selects the unit so).
std::optional<std::string_view> MatchUnitChoice(std::string_view unitText);

// Every value outside its input's range or choices, and every part of the file left out, the
// configurations in list order first (each: its numbers in the editor's order of inputs, then
// its choices, then its measurement, then its retention), then the planning inputs, then the disk
// inputs, then the recorder model. A number is named as the file wrote it; NaN, infinities and
// texts that are no number never pass.
std::vector<PlanValueProblem> PlanValueProblems(const Plan& plan, const WrittenPlan& written = {});
