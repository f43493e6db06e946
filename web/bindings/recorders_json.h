#pragma once
// The recorders and retention as the page shows and edits them (planner/recorders_view.h,
// planner/retention_view.h), as JSON.
#include <nlohmann/json.hpp>
#include <optional>

#include "calc/plan.h"
#include "calc/recorders.h"

// {on, title, switchText, nameLabel, name, inputs: [{key, label, value, range}], siteText,
//  site: [{label, text}], refused: [texts], columns: [headings], items: [[name, texts...]]}:
//  a row of texts per recorder under the columns.
nlohmann::json RecordersViewJson(const Plan& plan);

// What setRecorders was given: {on (bool), name, KEY: number for each model input}; a key left
// out keeps the plan's value (the proposed model's when recorders are turned on).
std::optional<RecorderModel> RecorderModelOfJson(const nlohmann::json& given, const Plan& plan);

// {used, label, text}: the planning group's line of the retention held; used only while a
// configuration has a retention of its own.
nlohmann::json RetentionHeldJson(const std::string& heldText);
