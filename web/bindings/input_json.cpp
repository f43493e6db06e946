/*
 * Tells the page which numbers its inputs take and which choices its lists offer, and judges
 * number text typed there. TypedNumberJson finds the range by the input's key and leaves the
 * verdict to planner::JudgeTypedNumber; VocabulariesJson sends the ranges along with the lists.
 * Some ranges hang on the plan's storage unit or RAID level, so a copy on the page holds only
 * until those change. The plan is read and not changed.
 */
#include "web/bindings/input_json.h"

#include <optional>
#include <string_view>

#include "calc/input_ranges.h"
#include "calc/site_planning.h"
#include "calc/vocabularies.h"
#include "planner/recorders_view.h"
#include "planner/typed_number.h"
#include "web/bindings/config_json.h"
#include "web/bindings/json_text.h"

using page_json::json;
using page_json::TextOf;

namespace {

// Where a range depends on another input, the value in context comes before the plan's, so text
// can be judged against a unit or level the plan does not have yet.
std::optional<NumberRange> RangeOfKey(const std::string& key, const json& context,
                                      const Plan& plan) {
  if (const auto input = NumericInputOfKey(key)) return EditorInputRange(*input);
  if (key == "expectedRecordDurationDays") return kExpectedRecordDurationRange;
  if (key == "availableStorageSpace")
    return AvailableStorageSpaceRange(TextOf(context, "unit", plan.planning.AvailableStorageSpaceUnit));
  if (key == "diskSizeTB") return kDiskSizeRange;
  if (key == "disksPerArray") {
    const auto level = RaidLevelFromText(TextOf(context, "raidLevel", ""));
    // A text that names no RAID level leaves the plan's level in force.
    return DisksPerArrayInputRange(level.value_or(planner::DiskInputsOf(plan).Level));
  }
  if (key == "hotSpares") return kHotSparesRange;
  if (key == "reservePercent") return kReserveRange;
  if (key == "retentionDays") return kRetentionRange;
  if (key == "recordingHours") return kRecordingHoursRange;
  if (key == "rawFrameRate") return kRawFrameRateRange;
  if (const planner::RecorderNumberInput* input = planner::RecorderNumberInputOf(key))
    return *input->range;
  return std::nullopt;
}

json RangeJson(const NumberRange& range) {
  return {{"minimum", range.minimum}, {"maximum", range.maximum}, {"decimals", range.decimals},
          {"step", ArrowStep(range)}, {"tip", RangeTip(range)}};
}

json Verdict(std::string_view verdict, std::string_view tip) {
  return {{"verdict", verdict}, {"tip", tip}};
}

}  // namespace

json DiskRangesJson(const SitePlanning& disks) {
  return {{"diskSizeTB", RangeJson(kDiskSizeRange)},
          {"disksPerArray", RangeJson(DisksPerArrayInputRange(disks.Level))},
          {"hotSpares", RangeJson(kHotSparesRange)},
          {"reservePercent", RangeJson(kReserveRange)}};
}

json TypedNumberJson(const std::string& key, const std::string& text, const json& context,
                     const Plan& plan) {
  const std::optional<NumberRange> range = RangeOfKey(key, context, plan);
  // A key without a range has no limits here, so its text fits whatever it is.
  if (!range) return Verdict("fits", "");
  // Chosen as in RangeOfKey, so that the text is read in the unit its range is given in.
  const std::string unit = key == "availableStorageSpace"
                               ? TextOf(context, "unit", plan.planning.AvailableStorageSpaceUnit)
                               : std::string();
  const planner::TypedVerdict verdict = planner::JudgeTypedNumber(*range, text, unit);
  using Kind = planner::TypedVerdict::Kind;
  // Kinds other than these two count as refused.
  return Verdict(verdict.kind == Kind::Fits         ? "fits"
                 : verdict.kind == Kind::Incomplete ? "incomplete"
                                                    : "refused",
                 verdict.tip);
}

// The range keys are those RangeOfKey answers to. A new number input belongs in both, or the page
// would show limits that typed text is not held to.
json VocabulariesJson(const Plan& plan) {
  json resolutions = json::array();
  for (const ResolutionChoice& choice : kResolutions) resolutions.push_back(choice.text);
  json raid = json::array();
  for (const RaidLevel level : kRaidLevels) raid.push_back(RaidLevelText(level));
  json ranges = json::object();
  const auto add = [&ranges](std::string_view key, const NumberRange& range) {
    ranges[std::string(key)] = RangeJson(range);
  };
  for (const NumericInputLimit& input : kNumericInputLimits)
    add(KeyOfNumericInput(input.input), EditorInputRange(input.input));
  add("expectedRecordDurationDays", kExpectedRecordDurationRange);
  add("availableStorageSpace", AvailableStorageSpaceRange(plan.planning.AvailableStorageSpaceUnit));
  add("retentionDays", kRetentionRange);
  add("recordingHours", kRecordingHoursRange);
  add("rawFrameRate", kRawFrameRateRange);
  for (const planner::RecorderNumberInput& input : planner::kRecorderNumberInputs)
    add(input.key, *input.range);
  // Merged in as keys of the same object, beside the others.
  ranges.update(DiskRangesJson(planner::DiskInputsOf(plan)));
  // nlohmann::json makes an object of a braced list whose items are all pairs led by a string, and
  // an array otherwise. So the outer list becomes an object, while {"A4", "Letter"} stays an array
  // of two texts.
  return {
      {"resolutions", std::move(resolutions)},
      {"encodings", kEncodings},
      {"recordingModes", kRecordingModes},
      {"yesNo", kSwitchValues},
      {"gridSizes", kGridSizes},
      {"units", {kUnitGB, kUnitTB}},
      {"raidLevels", std::move(raid)},
      {"papers", {"A4", "Letter"}},
      {"ranges", std::move(ranges)},
  };
}
