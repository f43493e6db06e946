#pragma once
// The result texts shown beside the planning inputs, and the longest forms each of them takes,
// so that a view keeps room for the longest from the start: a result that grows by a line
// while one types moves no input below or beside it.
#include <string>
#include <vector>

#include "calc/site_planning.h"

namespace planner {

// The network load as the window shows it: with the busiest second where recordings were
// measured ("13.312 Mbit/s, at peak 25.024 Mbit/s (measured)"), then the configurations the sum
// leaves out (" without 1 configuration (Yard)").
std::string NetworkLoadShownText(const SiteTotals& totals);
// The site's cameras and the configurations the count leaves out.
std::string CamerasShownText(const SiteTotals& totals);

// Each result's forms at their widest: every status text and the figure at its widest values.
// A view's room for a result is that of the tallest of its forms at the width it has.
struct LongestResultForms {
  std::vector<std::string> cameras;
  std::vector<std::string> writeRate;
  std::vector<std::string> storageRequired;
  std::vector<std::string> maxRecordingDuration;
  std::vector<std::string> networkLoad;
  std::vector<std::string> diskPlan;
  std::vector<std::string> retentionHeld;
};
const LongestResultForms& LongestResultTexts();

}  // namespace planner
