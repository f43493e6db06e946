/*
 * Converts a configuration's own retention to and from the editor's text, and fills the list's
 * column of days held. ReadRetention gives the verdict on typed text, and RetentionRefusal builds
 * on it, so both judge an input alike. The column is computed from the whole plan's capacity and
 * figures, worked out once before the rows are visited.
 */
#include "planner/retention_view.h"

#include <charconv>

#include "calc/plan_validation.h"
#include "calc/retention.h"
#include "planner/texts.h"

namespace planner {

std::string RetentionInputText(const ConfigData& config) {
  return config.RetentionDays ? std::to_string(*config.RetentionDays) : std::string();
}

TypedRetention ReadRetention(std::string_view text) {
  TypedRetention typed;
  if (text.empty()) return typed;  // the plan's duration
  typed.verdict = CheckTypedNumber(kRetentionRange, text);
  if (typed.verdict != TypedNumber::Fits) {
    typed.tip = RangeTip(kRetentionRange);
    return typed;
  }
  uint32_t days = 0;
  // The parse result is not looked at: this relies on the Fits verdict above, and days would stay
  // 0 if nothing were parsed.
  std::from_chars(text.data(), text.data() + text.size(), days);
  typed.days = days;
  return typed;
}

std::optional<Outcome> RetentionRefusal(std::string_view text) {
  const TypedRetention typed = ReadRetention(text);
  if (typed.verdict == TypedNumber::Fits) return std::nullopt;
  return Outcome::Refusal(std::string(texts::kValidationError), typed.tip);
}

std::optional<DaysHeldColumn> DaysHeldColumnOf(const Plan& plan) {
  if (!UsesRetention(plan.configs)) return std::nullopt;
  const StorageCapacity capacity = CapacityPlanningOf(plan);
  const RetentionFigures figures = RetentionFiguresOf(plan.configs, capacity);
  DaysHeldColumn column{std::string(kDaysHeldHeading), {}};
  // A cell is added even when blank, so that cell n belongs to row n.
  plan.configs.ForEachInUse([&](uint32_t, const ConfigData& config) {
    // Empty as the configuration's other figures while it has a value to mend.
    column.cells.push_back(HasFigure(config) ? DaysHeldText(DaysHeld(config, capacity, figures))
                                             : std::string());
  });
  return column;
}

}  // namespace planner
