/*
 * Compares a plan's values with the ranges and choices of their inputs and words each misfit as a
 * PlanValueProblem. The checks append to a list handed down to them, at most one entry per value,
 * so the order of the calls is the order of the messages. A number is judged by its text as
 * written where there is one, else by the value held. HasFigure walks the same limits and choices
 * without building messages, and FigureProblem runs the full checks only after it has said no.
 */
#include "calc/plan_validation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "calc/editor_rules.h"
#include "calc/input_ranges.h"
#include "calc/storage_capacity.h"
#include "calc/text_format.h"
#include "calc/text_number.h"
#include "calc/vocabularies.h"

namespace {

// Works on ASCII letters alone, whatever the locale, and takes negative chars, for which
// std::toupper is undefined; other bytes pass unchanged.
char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// An empty prefix begins every text, so a caller that wants no match for it has to test for it
// first, as MatchUnitChoice does.
bool BeginsIgnoringCase(std::string_view text, std::string_view prefix) {
  if (prefix.size() > text.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (AsciiUpper(text[i]) != AsciiUpper(prefix[i])) return false;
  }
  return true;
}

// The result is a view into the caller's text and must not outlive it. A text of blanks alone
// comes back empty.
std::string_view Trimmed(std::string_view text) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return text;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string FieldName(const NumberRange& range) {
  std::string field(range.name);
  if (!range.context.empty()) field.append(" for ").append(range.context);
  return field;
}

// The number a text holds as the input would take it: a whole number for a whole-number input
// (in any decimal form, "1e9" too), a decimal number for one that takes fractions; NaN and
// infinities are no numbers.
std::optional<double> WrittenNumber(const NumberRange& range, std::string_view text) {
  // Zero decimals marks an input of whole numbers; it reads its text with another parser than the
  // inputs that take fractions.
  if (range.decimals == 0) {
    const auto count = ReadFileCount(text);
    if (!count) return std::nullopt;
    return static_cast<double>(*count);
  }
  const auto number = ParseWholeDouble(text);
  // The parser can return NaN or an infinity as a number, so both are turned away here.
  if (!number || !std::isfinite(*number)) return std::nullopt;
  return number;
}

// What a text is that the input cannot hold: no number at all, an infinity, a fraction where the
// input takes whole numbers, or (empty) a number outside the range.
std::string WhatItIs(const NumberRange& range, std::string_view text) {
  // The text is read as a double even for a whole-number input, so that "2.5" can be told from a
  // text that is no number: its floor 2 differs from 2.5, which gives "not a whole number". "-5"
  // equals its floor and gets the empty answer, leaving the message to name the range alone.
  const auto number = ParseWholeDouble(text);
  // NaN has to be caught before the floor test: it is unequal to everything, its own floor
  // included, and would be called a fraction.
  if (!number || std::isnan(*number)) return "not a number";
  if (std::isinf(*number)) return "not a finite number";
  if (range.decimals == 0 && std::floor(*number) != *number) return "not a whole number";
  return {};
}

// The value as the file held it when there is a text, else as the plan holds it (held, as its
// input shows it); used, for an input that Load brings into its range, is the value the plan
// works with, named when it differs from that.
void CheckValue(const NumberRange& range, double value, const std::string* text,
                const std::string& held, const std::string* used, const std::string& configuration,
                std::vector<PlanValueProblem>& problems) {
  std::string shown;
  std::string what;
  if (text != nullptr) {
    // With a text at hand the value is not looked at: it may be the 0 that stands in for an
    // unreadable text, or a figure already brought into range, and would hide what the file said.
    const auto number = WrittenNumber(range, *text);
    if (number && range.Holds(*number)) return;
    shown = Trimmed(*text);
    // A blank text would leave a gap in the sentence, so the message says that the field "is
    // empty".
    if (shown.empty()) shown = "empty";
    what = WhatItIs(range, *text);
  } else {
    // Without a text, a finite value outside the range leaves what empty; only NaN and the
    // infinities get a word of their own.
    if (range.Holds(value)) return;
    shown = held;
    if (std::isnan(value)) what = "not a number";
    if (std::isinf(value)) what = "not a finite number";
  }
  // The replacement is named only when it reads differently from the value shown: 500 used as 100
  // ends with "taken as 100", while 100 used as 100 adds nothing. A null used means that the
  // caller has no replacement to name.
  problems.push_back({configuration, FieldName(range), shown, RangeText(range),
                      used == nullptr || *used == shown ? std::string() : *used, what});
}

// An input of the plan.
void CheckValue(const NumberRange& range, double value, const std::optional<std::string>& text,
                const std::string& held, const std::string* used,
                std::vector<PlanValueProblem>& problems) {
  // The empty configuration name makes Text() leave out the "Lobby: " part.
  CheckValue(range, value, text ? &*text : nullptr, held, used, {}, problems);
}

// A record's count, named as the file wrote it where it is no count.
void CheckCount(NumericInput input, const ConfigData& config, const std::string& configuration,
                std::vector<PlanValueProblem>& problems) {
  const NumericInputLimit& limit = LimitOf(input);
  const uint32_t value = config.*limit.field;
  // A null pointer here means that the file's text was not kept for this count, and the number
  // itself is judged.
  const std::string* text = config.NumberAsWritten(limit.field);
  // A plan's counts are mostly in range (an editor's range is every whole number from 0 to its
  // largest): no range or text of the value is made for them.
  if (text == nullptr && value <= limit.largest) return;
  const NumberRange range = EditorInputRange(input);
  CheckValue(range, value, text, FormatCount(value), nullptr, configuration, problems);
}

// The same format as ExpectedDurationShown uses, so a message names the duration as its field
// shows it.
std::string Shown(double value) { return FormatGeneral(value, 15); }

// "\"A\", \"B\" or \"C\"".
template <class Texts>
std::string ChoicesText(const Texts& choices) {
  // The separator goes before each choice but the first, and " or " before the last: two choices
  // give "\"GB\" or \"TB\"" with no comma, one choice stands alone, and none gives an empty text.
  std::string text;
  for (size_t i = 0; i < std::size(choices); ++i) {
    if (i > 0) text += i + 1 == std::size(choices) ? " or " : ", ";
    text += Quoted(choices[i]);
  }
  return text;
}

void CheckChoice(std::string_view field, std::string_view value,
                 std::span<const std::string_view> choices, const std::string& allowed,
                 const std::string& configuration, std::vector<PlanValueProblem>& problems) {
  // The match is exact, letter case and blanks included.
  if (std::find(choices.begin(), choices.end(), value) != choices.end()) return;
  problems.push_back({configuration, std::string(field), Quoted(value), allowed, {}});
}

// The array is static because the spans in ChoiceFields point at it for the rest of the run; a
// local array would leave them dangling.
const std::array<std::string_view, kResolutions.size()>& ResolutionTexts() {
  static const auto texts = [] {
    std::array<std::string_view, kResolutions.size()> all{};
    for (size_t i = 0; i < kResolutions.size(); ++i) all[i] = kResolutions[i].text;
    return all;
  }();
  return texts;
}

// One list of the editor with its record field. The choices are a view, so the array behind them
// must outlive the entry; the allowed text is owned and made once.
struct ChoiceField {
  std::string_view name;  // as the editor labels the list
  std::string ConfigData::*field;
  std::span<const std::string_view> choices;
  std::string allowed;
};

// In the editor's order.
const std::vector<ChoiceField>& ChoiceFields() {
  // Built at the first call and then shared, since the checks and HasFigure walk it for every
  // record. The resolutions are summed up by their number and the first of them, where the other
  // fields spell out all their choices. A new entry here is at once checked by HasFigure,
  // ChoicesOutside and PlanValueProblems alike.
  static const std::vector<ChoiceField> fields = {
      {"Video Resolution", &ConfigData::VidResolution, ResolutionTexts(),
       "one of the " + std::to_string(kResolutions.size()) + " listed resolutions, as \"" +
           std::string(kResolutions.front().text) + "\""},
      {"Encoding", &ConfigData::VidEncoding, kEncodings, ChoicesText(kEncodings)},
      {"Recording Mode", &ConfigData::RecordingMode, kRecordingModes, ChoicesText(kRecordingModes)},
      {"Save Image on Alarm Enabled", &ConfigData::SaveAlarmImageEnabled, kSwitchValues,
       ChoicesText(kSwitchValues)},
      {"Video Analytics Meta-data Recording Enabled", &ConfigData::MetaDataRecordingEnabled,
       kSwitchValues, ChoicesText(kSwitchValues)},
      {"Motion History Recording Enabled", &ConfigData::MotionRecordEnabled, kSwitchValues,
       ChoicesText(kSwitchValues)},
      {"Motion History Recording Grid-size", &ConfigData::MotionRecordGridSize, kGridSizes,
       ChoicesText(kGridSizes)},
  };
  return fields;
}

std::vector<std::string_view> RaidLevelTexts() {
  std::vector<std::string_view> texts;
  for (RaidLevel level : kRaidLevels) texts.push_back(RaidLevelText(level));
  return texts;
}

constexpr std::array<std::string_view, 2> kUnits = {kUnitGB, kUnitTB};

// A null written stands for a record without file texts, as FigureProblem passes it: the
// measurement is then skipped and the retention judged by its value.
void CheckConfiguration(const ConfigData& config, const WrittenConfiguration* written,
                        std::vector<PlanValueProblem>& problems) {
  for (const NumericInputLimit& limit : kNumericInputLimits)
    CheckCount(limit.input, config, config.ConfigName, problems);
  for (const ChoiceField& choice : ChoiceFields()) {
    CheckChoice(choice.name, config.*choice.field, choice.choices, choice.allowed,
                config.ConfigName, problems);
  }
  if (written != nullptr && written->measurementLeftOut) {
    // Copied because the written plan is const and its problem carries no configuration name; the
    // name is filled in here.
    PlanValueProblem problem = *written->measurementLeftOut;
    problem.configuration = config.ConfigName;
    problems.push_back(std::move(problem));
  }
  const std::string* retentionText =
      written != nullptr && written->retentionDays ? &*written->retentionDays : nullptr;
  // Retention is optional: with neither a text nor a value there is nothing to check.
  if (retentionText != nullptr || config.RetentionDays) {
    const std::string held =
        config.RetentionDays ? std::to_string(*config.RetentionDays) : std::string();
    // When the text gave no value, the configuration falls back on the plan's duration, so "abc"
    // is reported as taken as the Expected Recording Duration.
    const std::string used = config.RetentionDays ? held : "the Expected Recording Duration";
    // The 0 for an absent value is never judged: without a value this line is reached only with a
    // text, and then CheckValue reads the text.
    CheckValue(kRetentionRange, config.RetentionDays.value_or(0), retentionText, held, &used,
               config.ConfigName, problems);
  }
}

// The disk inputs, of the plan or of its recorder model; their names begin with prefix.
void CheckDisks(const SitePlanning& disks, std::string_view prefix,
                const std::optional<std::string>& sizeText,
                const std::optional<std::string>& levelWritten,
                const std::optional<std::string>& disksPerArrayText,
                const std::optional<std::string>& hotSparesText,
                const std::optional<std::string>& reserveText,
                std::vector<PlanValueProblem>& problems);

void CheckRecorders(const RecorderModel& model, const WrittenRecorders& written,
                    std::vector<PlanValueProblem>& problems) {
  // The clamped copy serves only to name the values used; the checks themselves run on the model
  // as it is held.
  const RecorderModel used = ClampedRecorderModel(model);
  // Covers the model's whole-number fields; MaxIncomingMbps is a double and is checked on its own
  // below, in its place in the order.
  const auto checkCount = [&](const NumberRange& range, uint32_t RecorderModel::*field,
                              const std::optional<std::string>& text) {
    const std::string usedCount = std::to_string(used.*field);
    CheckValue(range, model.*field, text, std::to_string(model.*field), &usedCount, problems);
  };
  checkCount(kRecorderMaxCamerasRange, &RecorderModel::MaxCameras, written.maxCameras);
  const std::string usedIncoming = Shown(used.MaxIncomingMbps);
  CheckValue(kRecorderMaxIncomingRange, model.MaxIncomingMbps, written.maxIncomingMbps,
             Shown(model.MaxIncomingMbps), &usedIncoming, problems);
  checkCount(kRecorderDriveBaysRange, &RecorderModel::DriveBays, written.driveBays);
  // The prefix tells these inputs from the plan's own disk inputs, which are checked under the
  // same names.
  CheckDisks(model.Disks, "Recorder ", written.diskSize, written.raidLevel, written.disksPerArray,
             written.hotSpares, written.reservePercent, problems);
  checkCount(kSpareRecordersRange, &RecorderModel::SpareRecorders, written.spareRecorders);
  checkCount(kLiveStreamsRange, &RecorderModel::LiveStreams, written.liveStreams);
  checkCount(kPlaybackStreamsRange, &RecorderModel::PlaybackStreams, written.playbackStreams);
}

void CheckDisks(const SitePlanning& disks, std::string_view prefix,
                const std::optional<std::string>& sizeText,
                const std::optional<std::string>& levelWritten,
                const std::optional<std::string>& disksPerArrayText,
                const std::optional<std::string>& hotSparesText,
                const std::optional<std::string>& reserveText,
                std::vector<PlanValueProblem>& problems) {
  // The name of a range is only a view, so the prefixed text is stored in a string of the caller,
  // which has to live until the check is done. The range is taken by value, which leaves the
  // shared constant unchanged.
  const auto named = [prefix](NumberRange range, std::string& name) {
    name = std::string(prefix) + std::string(range.name);
    range.name = name;
    return range;
  };
  std::string sizeName, disksName, sparesName, reserveName;
  const SitePlanning used = ClampedSitePlanning(disks);
  const std::string usedSize = Shown(used.DiskSizeTB);
  CheckValue(named(kDiskSizeRange, sizeName), disks.DiskSizeTB, sizeText, Shown(disks.DiskSizeTB),
             &usedSize, problems);
  const std::vector<std::string_view> levels = RaidLevelTexts();
  const std::string levelChoices = ChoicesText(levels);
  // A level that is none of the choices is not kept in the plan, so the written text comes first;
  // the level held would hide the mistake.
  const std::string levelText =
      levelWritten ? *levelWritten : std::string(RaidLevelText(disks.Level));
  if (std::find(levels.begin(), levels.end(), levelText) == levels.end()) {
    problems.push_back({{}, std::string(prefix) + "RAID Level", Quoted(levelText), levelChoices,
                        Quoted(RaidLevelText(used.Level))});
  }
  const auto checkCount = [&](const NumberRange& range, uint32_t SitePlanning::*field,
                              const std::optional<std::string>& text) {
    const std::string usedCount = std::to_string(used.*field);
    CheckValue(range, disks.*field, text, std::to_string(disks.*field), &usedCount, problems);
  };
  // The allowed number of disks depends on the RAID level, and the level taken is the one held in
  // the disk inputs, not the text written for it.
  checkCount(named(DisksPerArrayInputRange(disks.Level), disksName), &SitePlanning::DisksPerArray,
             disksPerArrayText);
  checkCount(named(kHotSparesRange, sparesName), &SitePlanning::HotSpares, hotSparesText);
  checkCount(named(kReserveRange, reserveName), &SitePlanning::ReservePercent, reserveText);
}

}  // namespace

std::string PlanValueProblem::Text() const {
  std::string text = configuration.empty() ? std::string() : configuration + ": ";
  text += field + " is " + value;
  text += what.empty() ? ", allowed " + allowed : ", which is " + what + "; allowed " + allowed;
  if (!used.empty()) text += ", taken as " + used;
  return text;
}

std::string PlanValueProblem::Short() const { return field + " is " + value; }

// Answers at the first obstacle. A kept text is enough for a no without being parsed, and the
// unsigned counts need no lower limit because their ranges begin at 0. Retention and measurement
// play no part.
bool HasFigure(const ConfigData& config) {
  if (!config.NumbersAsWritten.empty()) return false;
  for (const NumericInputLimit& limit : kNumericInputLimits) {
    if (config.*limit.field > limit.largest) return false;
  }
  for (const ChoiceField& choice : ChoiceFields()) {
    const std::string& value = config.*choice.field;
    if (std::find(choice.choices.begin(), choice.choices.end(), value) == choice.choices.end())
      return false;
  }
  return true;
}

std::optional<PlanValueProblem> FigureProblem(const ConfigData& config) {
  if (HasFigure(config)) return std::nullopt;
  std::vector<PlanValueProblem> problems;
  CheckConfiguration(config, nullptr, problems);
  // HasFigure refuses any kept text, while the full check reports only one that does not read as a
  // number in range, so the list can be empty here and front() must not be reached.
  if (problems.empty()) return std::nullopt;
  // Counts are checked before choices, so with both at fault the count is the one returned.
  return std::move(problems.front());
}

std::vector<PlanValueProblem> PlanningInputProblems(const PlanningInputs& inputs) {
  std::vector<PlanValueProblem> problems;
  CheckValue(
      kExpectedRecordDurationRange, inputs.ExpectedRecordDurationDays,
      inputs.ExpectedRecordDurationAsWritten ? &*inputs.ExpectedRecordDurationAsWritten : nullptr,
      Shown(inputs.ExpectedRecordDurationDays), nullptr, {}, problems);
  // The range is made for the unit held, so a change of unit can change whether the same number
  // passes.
  CheckValue(
      AvailableStorageSpaceRange(inputs.AvailableStorageSpaceUnit), inputs.AvailableStorageSpace,
      inputs.AvailableStorageSpaceAsWritten ? &*inputs.AvailableStorageSpaceAsWritten : nullptr,
      std::to_string(inputs.AvailableStorageSpace), nullptr, {}, problems);
  return problems;
}

std::vector<NumberOutsideRange> NumbersOutsideRanges(const ConfigData& config) {
  std::vector<NumberOutsideRange> outside;
  for (const NumericInputLimit& limit : kNumericInputLimits) {
    // A fresh list for each input ties a problem to its NumericInput; CheckCount adds at most one,
    // so the front is all there is.
    std::vector<PlanValueProblem> problems;
    CheckCount(limit.input, config, {}, problems);
    if (!problems.empty()) outside.push_back({limit.input, std::move(problems.front())});
  }
  return outside;
}

std::vector<ChoiceOutside> ChoicesOutside(const ConfigData& config) {
  std::vector<ChoiceOutside> outside;
  for (const ChoiceField& choice : ChoiceFields()) {
    // As with the numbers, a list of its own pairs the problem with the field it came from.
    std::vector<PlanValueProblem> problems;
    CheckChoice(choice.name, config.*choice.field, choice.choices, choice.allowed, {}, problems);
    if (!problems.empty()) outside.push_back({choice.field, std::move(problems.front())});
  }
  return outside;
}

std::string NumbersOutsideRangesRefusal(const ConfigData& config) {
  const std::vector<NumberOutsideRange> outside = NumbersOutsideRanges(config);
  if (outside.empty()) return {};
  std::string text = "Please type a value in range for:";
  // The problems were made without a configuration name, so each line begins with the field.
  for (const NumberOutsideRange& number : outside) text += "\n" + number.problem.Text();
  return text;
}

std::string PlanValueProblemsText(const std::vector<PlanValueProblem>& problems) {
  std::string text = "The plan holds values outside the ranges of their inputs:";
  const size_t shown = std::min(problems.size(), kMostProblemsShown);
  for (size_t i = 0; i < shown; ++i) text += "\n" + problems[i].Text();
  // With 25 problems, 20 lines are followed by "(and 5 more)"; with exactly 20 the line is left
  // out.
  if (shown < problems.size())
    text += "\n(and " + std::to_string(problems.size() - shown) + " more)";
  return text;
}

std::optional<std::string_view> MatchUnitChoice(std::string_view unitText) {
  // An empty text begins every unit and would select the first one.
  if (unitText.empty()) return std::nullopt;
  for (std::string_view choice : kUnits) {
    // The choice must begin with the text, not the other way round: "t" gives "TB", while "TBytes"
    // is longer than any unit and gives none.
    if (BeginsIgnoringCase(choice, unitText)) return choice;
  }
  return std::nullopt;
}

std::vector<PlanValueProblem> PlanValueProblems(const Plan& plan, const WrittenPlan& written) {
  std::vector<PlanValueProblem> problems;
  plan.configs.ForEachInUse([&](uint32_t slot, const ConfigData& config) {
    // The list of written configurations may be empty or shorter than the slots in use, so the
    // index is tested before a pointer is taken.
    const bool hasTexts = slot < written.configurations.size();
    CheckConfiguration(config, hasTexts ? &written.configurations[slot] : nullptr, problems);
  });

  const PlanningInputs& planning = plan.planning;
  for (PlanValueProblem& problem : PlanningInputProblems(planning))
    problems.push_back(std::move(problem));
  const std::string units = ChoicesText(kUnits);
  // A unit text passes if MatchUnitChoice finds a unit for it, so "t" is no problem although it is
  // not spelled as the choice. Without a text, the unit held has to equal a choice exactly.
  if (written.unit) {
    if (!MatchUnitChoice(*written.unit)) {
      problems.push_back({{},
                          "Available Storage Space Unit",
                          Quoted(*written.unit),
                          units,
                          Quoted(planning.AvailableStorageSpaceUnit)});
    }
  } else {
    CheckChoice("Available Storage Space Unit", planning.AvailableStorageSpaceUnit, kUnits, units,
                {}, problems);
  }

  // The disk inputs are brought into their ranges at Load: each is named with the value used.
  CheckDisks(plan.disks, {}, written.diskSize, written.raidLevel, written.disksPerArray,
             written.hotSpares, written.reservePercent, problems);
  // The plan's own disk inputs were checked above even when a recorder model supplies the ones in
  // use, since they are kept and apply again once the model is removed.
  if (plan.recorders) CheckRecorders(*plan.recorders, written.recorders, problems);
  return problems;
}
