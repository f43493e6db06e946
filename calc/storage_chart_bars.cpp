/*
 * Turns the configurations in use into chart bars and merges the surplus when there are more than
 * maxBars. The bars are gathered in list order; if there are too many, their row numbers are
 * ranked by storage per day, and a last pass in list order moves each kept bar out or adds it to
 * the merged one.
 */
#include "calc/storage_chart_bars.h"

#include <algorithm>

#include "calc/config_name.h"
#include "calc/plan_validation.h"
#include "calc/text_format.h"

namespace {

StorageChartBar BarOf(const ConfigData& config) {
  return {ShownConfigName(config.ConfigName), StoragePerDayBreakdown(config),
          config.GetStoragePerDayTB(), 1};
}

}  // namespace

std::vector<StorageChartBar> StorageChartBars(const CameraConfigs& configs, size_t maxBars) {
  std::vector<StorageChartBar> bars;
  // A configuration with a value to mend has no figure to draw.
  configs.ForEachInUse([&bars](uint32_t, const ConfigData& config) {
    if (HasFigure(config)) bars.push_back(BarOf(config));
  });
  // Fewer than two would leave no room for a kept bar beside the merged one.
  maxBars = std::max<size_t>(maxBars, 2);
  if (bars.size() <= maxBars) return bars;

  // The rows of the largest bars; ties go to the earlier row, so the choice is stable.
  std::vector<size_t> rows(bars.size());
  for (size_t row = 0; row < rows.size(); ++row) rows[row] = row;
  const size_t kept = maxBars - 1;
  // With sizes 5, 9, 1, 7 and maxBars 3, kept is 2: rows 1 and 3 come to the front, in no promised
  // order, and 5 + 1 are merged.
  std::nth_element(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(kept), rows.end(),
                   [&](size_t a, size_t b) {
                     if (bars[a].StoragePerDayTB != bars[b].StoragePerDayTB)
                       return bars[a].StoragePerDayTB > bars[b].StoragePerDayTB;
                     return a < b;
                   });
  std::vector<bool> keep(bars.size(), false);
  for (size_t i = 0; i < kept; ++i) keep[rows[i]] = true;

  std::vector<StorageChartBar> shown;
  StorageChartBar others{"", {}, 0, 0};
  for (size_t row = 0; row < bars.size(); ++row) {
    if (keep[row]) {
      shown.push_back(std::move(bars[row]));
    } else {
      others.StoragePerDay += bars[row].StoragePerDay;
      others.StoragePerDayTB += bars[row].StoragePerDayTB;
      ++others.Configurations;
    }
  }
  // At least two bars are merged here, since bars.size() exceeds maxBars and only maxBars - 1
  // stay, so the plural holds.
  others.Label = "Others (" + std::to_string(others.Configurations) + " configurations)";
  shown.push_back(std::move(others));
  return shown;
}
