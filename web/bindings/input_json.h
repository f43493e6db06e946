#pragma once
// The page's inputs: the choices of every list, the range of every number, and what a text
// typed into a numeric input makes of it, with the desktop's tip.
#include <nlohmann/json.hpp>
#include <string>

#include "calc/plan.h"

// {resolutions, encodings, ..., ranges: {KEY: {minimum, maximum, decimals, step, tip}}}; the
// ranges that depend on the plan (the unit, the RAID level) as it stands. step is what Up and
// Down add or take.
nlohmann::json VocabulariesJson(const Plan& plan);

// {KEY: range} of the disk inputs, the disks per array's for the plan's RAID level.
nlohmann::json DiskRangesJson(const SitePlanning& disks);

// {verdict: "fits"|"incomplete"|"refused", tip} of text typed into the input KEY; context gives
// the unit or RAID level the input is typed under, else the plan's.
nlohmann::json TypedNumberJson(const std::string& key, const std::string& text,
                               const nlohmann::json& context, const Plan& plan);
