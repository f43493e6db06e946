#pragma once
// What the window and the page show of retention per configuration: the editor's Retention input
// (empty: the plan's Expected Recording Duration), the list's Days Held column while the plan
// uses retention, and the planning group's line of how much of each retention the storage
// holds. Every text comes from calc/retention and calc/input_ranges.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/config_data.h"
#include "calc/input_ranges.h"
#include "calc/plan.h"
#include "planner/outcome.h"

namespace planner {

inline constexpr std::string_view kRetentionLabel = "Retention (days):";
// Shown in the empty input.
inline constexpr std::string_view kRetentionPlaceholder = "Expected Recording Duration";
inline constexpr std::string_view kRetentionHeldLabel = "Retention Held:";
inline constexpr std::string_view kDaysHeldHeading = "Days Held";

// The input's text: the configuration's own days, "" for none.
std::string RetentionInputText(const ConfigData& config);

// What text typed into the input makes: none when empty, the days when they fit, else refused
// (or not yet a value) with the range's tip.
struct TypedRetention {
  TypedNumber verdict = TypedNumber::Fits;
  std::optional<uint32_t> days;
  std::string tip;  // RangeTip of the retention, for Refused and Incomplete
};
TypedRetention ReadRetention(std::string_view text);
// What the editor's OK says of a retention typed that is not one yet ("0"): the range, in the
// caption of a validation error; none when the text is a retention or empty.
std::optional<Outcome> RetentionRefusal(std::string_view text);

// The Days Held column: the heading and one cell per row in use, or none while no configuration
// has a retention of its own (the list is then as it always was).
struct DaysHeldColumn {
  std::string heading;
  std::vector<std::string> cells;
};
std::optional<DaysHeldColumn> DaysHeldColumnOf(const Plan& plan);

}  // namespace planner
