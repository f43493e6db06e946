#pragma once
// What the page shows of a plan, and what the editor shows of a record, as JSON: the list's
// cells, the totals, the planning and site figures and the chart, each made by the core.
#include <nlohmann/json.hpp>

#include "calc/config_data.h"
#include "calc/plan.h"
#include "planner/editor_model.h"

// Everything of the view but the page's own state (file, history, paper).
nlohmann::json PlanViewJson(const Plan& plan);

// What the editor shows of a record (planner/editor_model.h).
nlohmann::json EditorViewJson(const planner::EditorView& view);
