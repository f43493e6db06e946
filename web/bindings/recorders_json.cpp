/*
 * Turns a plan's recorder settings into the JSON the page shows, and the page's edits back into a
 * recorder model. Both directions walk planner::kRecorderNumberInputs, so an input is read back
 * under the key it was sent with. Nothing is kept between calls: the plan passed in supplies what
 * an edit leaves out, and the caller receives a new value to apply.
 */
#include "web/bindings/recorders_json.h"

#include <string>

#include "calc/text_format.h"
#include "planner/recorders_view.h"
#include "planner/retention_view.h"
#include "web/bindings/json_text.h"

using nlohmann::json;

namespace {

json LinesJson(const std::vector<planner::LabelledText>& lines) {
  json list = json::array();
  for (const planner::LabelledText& line : lines)
    list.push_back({{"label", line.label}, {"text", line.text}});
  return list;
}

json RangeOf(const NumberRange& range) {
  return {{"minimum", range.minimum}, {"maximum", range.maximum}, {"decimals", range.decimals},
          {"step", ArrowStep(range)}, {"tip", RangeTip(range)}};
}

}  // namespace

json RecordersViewJson(const Plan& plan) {
  const planner::RecordersView view = planner::RecordersViewOf(plan);
  // With recorders off the inputs still need values, so they come from the proposed model, clamped
  // first.
  const RecorderModel model =
      view.on ? view.model : ClampedRecorderModel(planner::ProposedRecorderModel(plan));
  json inputs = json::array();
  for (const planner::RecorderNumberInput& input : planner::kRecorderNumberInputs) {
    inputs.push_back({{"key", input.key},
                      {"label", input.label},
                      {"value", planner::RecorderNumberOf(model, input.number)},
                      {"range", RangeOf(*input.range)}});
  }
  // Texts only, the labels once as the columns: a site of a thousand recorders stays small.
  json items = json::array();
  // The json type has no reserve of its own, so the array inside it is reached; the size stays 0.
  items.get_ref<json::array_t&>().reserve(view.recorders.size());
  for (const planner::RecorderBlock& block : view.recorders) {
    json cells = json::array();
    // The name comes first, then the block's lines in order, which must match the order of
    // view.columns.
    cells.push_back(OnOneLine(block.name));
    for (const planner::LabelledText& line : block.lines) cells.push_back(line.text);
    items.push_back(std::move(cells));
  }
  return {{"on", view.on},
          {"title", planner::kRecordersTitle},
          {"switchText", planner::kRecordersSwitch},
          {"nameLabel", planner::kRecorderNameLabel},
          {"name", model.Name},
          {"inputs", std::move(inputs)},
          {"siteText", view.siteText},
          {"site", LinesJson(view.site)},
          {"refused", view.refused},
          {"columns", view.columns},
          {"items", std::move(items)}};
}

std::optional<RecorderModel> RecorderModelOfJson(const json& given, const Plan& plan) {
  const auto on = given.find("on");
  // A missing or non-boolean "on" keeps the plan's state: {name} alone edits a plan that has
  // recorders and gives nullopt for one that has none.
  const bool wanted = on != given.end() && on->is_boolean() ? on->get<bool>() : plan.recorders.has_value();
  if (!wanted) return std::nullopt;
  RecorderModel model = plan.recorders ? *plan.recorders : planner::ProposedRecorderModel(plan);
  model.Name = page_json::TextOf(given, "name", model.Name);
  for (const planner::RecorderNumberInput& input : planner::kRecorderNumberInputs) {
    const std::string key(input.key);
    // The fallback is the model's present number, so a key left out writes back the value already
    // there.
    const double value = page_json::NumberOf(given, key.c_str(),
                                             planner::RecorderNumberOf(model, input.number));
    planner::SetRecorderNumber(model, input.number, value);
  }
  return model;
}

json RetentionHeldJson(const std::string& heldText) {
  return {{"used", !heldText.empty()}, {"label", planner::kRetentionHeldLabel}, {"text", heldText}};
}
