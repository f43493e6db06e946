#include "planner/result_texts.h"

#include "calc/camera_configs.h"
#include "calc/retention.h"
#include "calc/storage_capacity.h"
#include "calc/text_format.h"

namespace planner {

namespace {

// Wider than any figure a plan gives: 100,000 configurations of 9,999 cameras at the highest
// bit-rate for the longest duration stay below it.
constexpr double kWidestFigure = 9'999'999'999.0;

// The widest naming of configurations left out of a figure: the most of them, the first with
// names as the editor proposes them.
std::string WidestLeftOutText() {
  return WithoutConfigurationsText(
      100'000, {FormatConfigName(998), FormatConfigName(999), FormatConfigName(1000)});
}

// Why a figure waits: an input's name and a value as written of the longest digits read.
std::string WidestNoFigureText() {
  return NoFigureText("Expected Recording Duration is -99999999999999999999");
}

std::vector<std::string> StorageForms(const char* unit) {
  return {std::string(kNoConfigurationsText), std::string(kRecordingNotEnabledText),
          std::string(kNoConfigurationFiguresText), WidestNoFigureText(),
          FormatFixed(kWidestFigure, 3) + unit + WidestLeftOutText()};
}

std::vector<std::string> DiskPlanForms() {
  std::vector<std::string> forms;
  for (const DiskPlanStatus status :
       {DiskPlanStatus::NoConfigurations, DiskPlanStatus::NothingRecorded,
        DiskPlanStatus::NothingRequired, DiskPlanStatus::TooManyDisks}) {
    DiskPlan plan;
    plan.Status = status;
    forms.push_back(DiskPlanText(plan));
  }
  for (const RaidLevel level : kRaidLevels) {
    DiskPlan widest;
    widest.Status = DiskPlanStatus::Planned;
    widest.Level = level;
    widest.DiskSizeTB = 999.5;
    widest.DataDisks = DiskPlan::kMaxDataDisks;
    widest.RedundancyDisks = DiskPlan::kMaxDataDisks;
    widest.Arrays = DiskPlan::kMaxDataDisks;
    widest.HotSpares = SitePlanning::kMaxHotSpares;
    widest.UsableTB = kWidestFigure;
    widest.DaysHeld = kWidestFigure;
    forms.push_back(DiskPlanText(widest));
  }
  return forms;
}

// Every status text, and the figures at their widest beside them.
std::vector<std::string> RetentionHeldForms() {
  RetentionFigures shortOf;
  shortOf.RequiredTB = 1;
  shortOf.HeldShare = 0.99;
  RetentionFigures spare;
  spare.RequiredTB = 1;
  spare.HeldShare = 1e6;
  RetentionFigures none;
  return {RetentionHeldText(shortOf, true, 1),
          RetentionHeldText(shortOf, false, 0),
          RetentionHeldText(none, false, 1),
          RetentionHeldText(shortOf, false, 1) + WidestLeftOutText(),
          RetentionHeldText(spare, false, 1) + WidestLeftOutText(),
          std::string(kNoConfigurationFiguresText),
          WidestNoFigureText()};
}

LongestResultForms MakeLongestForms() {
  SiteTotals measured;
  measured.NetworkLoadMbps = kWidestFigure;
  measured.NetworkPeakLoadMbps = kWidestFigure;
  measured.MeasuredPeak = true;
  // The site's sums change with the configurations, never while one types into an input, and
  // their naming of configurations left out would take the list's room: they keep room for their
  // figures alone.
  measured.Cameras = 100'000ull * 9'999;
  return {{CamerasShownText(measured)},
          {WriteRateText(kWidestFigure)},
          StorageForms(" TB"), StorageForms(" days"), {NetworkLoadShownText(measured)},
          DiskPlanForms(), RetentionHeldForms()};
}

}  // namespace

std::string NetworkLoadShownText(const SiteTotals& totals) {
  std::string text = NetworkLoadText(totals.NetworkLoadMbps);
  // Measured recordings also tell the busiest second, which the network must carry.
  if (totals.MeasuredPeak)
    text += ", at peak " + NetworkLoadText(totals.NetworkPeakLoadMbps) + " (measured)";
  return text + totals.LeftOutText;
}

std::string CamerasShownText(const SiteTotals& totals) {
  return CameraCountText(totals.Cameras) + totals.LeftOutText;
}

const LongestResultForms& LongestResultTexts() {
  static const LongestResultForms forms = MakeLongestForms();
  return forms;
}

}  // namespace planner
