#pragma once
// A configuration record as the page's JSON object, with the keys the page names its inputs by.
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "calc/config_data.h"
#include "calc/editor_rules.h"

nlohmann::json ConfigJson(const ConfigData& config);

// The keys present in json written over record; a number may come as the text typed for it
// (read as the editor reads it). Other keys are ignored.
void ApplyConfigJson(const nlohmann::json& json, ConfigData& record);

// The editor's numeric input of a key ("cameras"), none for another key.
std::optional<NumericInput> NumericInputOfKey(std::string_view key);
std::string_view KeyOfNumericInput(NumericInput input);
