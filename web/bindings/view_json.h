#pragma once
// What the page shows of a plan, and what the editor shows of a record, as JSON: the list's
// cells, the totals, the planning and site figures and the chart, each made by the core.
#include <nlohmann/json.hpp>

#include "calc/config_data.h"
#include "calc/plan.h"

// Everything of the view but the page's own state (file, history, paper).
nlohmann::json PlanViewJson(const Plan& plan);

// The record as the editor shows it: the reference bit-rate put in while it is automatic, the
// limit text, the inputs each rule enables, the values outside their ranges, the storage per day.
nlohmann::json EditorStateJson(ConfigData record);
