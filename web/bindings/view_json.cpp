/*
 * Turns a plan, or the record in the editor, into the JSON the page draws. PlanViewJson first
 * computes the capacity and the disk inputs, feeds both to ComputeSiteFigures, and then fills one
 * object from these results, with a helper for each nested part. EditorViewJson stands apart and
 * only reshapes an EditorView. Nothing is kept between calls, so each view is built whole from its
 * argument.
 */
#include "web/bindings/view_json.h"

#include <algorithm>
#include <string>
#include <utility>

#include "calc/config_list.h"
#include "calc/plan_validation.h"
#include "calc/site_planning.h"
#include "calc/storage_chart_bars.h"
#include "calc/text_format.h"
#include "planner/plan_figures.h"
#include "planner/recorders_view.h"
#include "planner/result_texts.h"
#include "planner/retention_view.h"
#include "web/bindings/config_json.h"
#include "web/bindings/input_json.h"
#include "web/bindings/recorders_json.h"

namespace {

using nlohmann::json;

// daysHeld: the Days Held cells, one per row, while the plan uses retention.
json RowsJson(const CameraConfigs& configs, const std::vector<std::string>* daysHeld) {
  // Rows are numbered by a count of the configs in use, not by the index ForEachInUse passes,
  // because daysHeld has one cell per row shown.
  json rows = json::array();
  uint32_t row = 0;
  configs.ForEachInUse([&](uint32_t, const ConfigData& c) {
    json cells = json::array();
    // json has no reserve of its own, so get_ref reaches the vector beneath. The one extra place
    // is for the Days Held cell.
    if (daysHeld != nullptr) cells.get_ref<json::array_t&>().reserve(kConfigListColumns.size() + 1);
    for (std::string& cell : ConfigListRow(row, c)) cells.push_back(OnOneLine(std::move(cell)));
    // Comes last to match its heading, which PlanViewJson appends after the fixed columns. A row
    // past the end of daysHeld gets no cell.
    if (daysHeld != nullptr && row < daysHeld->size()) cells.push_back((*daysHeld)[row]);
    ++row;
    json outOfRange = json::array();
    for (const size_t column : OutOfRangeColumns(c)) outOfRange.push_back(column);
    // A list of pairs that each start with a string becomes a JSON object, so this adds one object
    // per row.
    rows.push_back({{"cells", std::move(cells)}, {"outOfRange", std::move(outOfRange)}});
  });
  return rows;
}

json ChartJson(const CameraConfigs& configs) {
  json bars = json::array();
  for (const StorageChartBar& bar : StorageChartBars(configs, planner::kListChartBars)) {
    // The parts are in GB and the chart in TB, at 1024 GB to the TB: 2048 GB gives 2. The total is
    // already in TB and is not divided.
    const StorageBreakdown& parts = bar.StoragePerDay;
    bars.push_back({{"label", OnOneLine(bar.Label)},
                    {"videoTB", parts.VideoGB / 1024},
                    {"alarmTB", parts.AlarmGB / 1024},
                    {"metaDataTB", parts.MetaDataGB / 1024},
                    {"motionTB", parts.MotionHistoryGB / 1024},
                    {"totalTB", bar.StoragePerDayTB},
                    {"totalText", FormatStorageTB(bar.StoragePerDayTB)}});
  }
  return {{"bars", std::move(bars)}};
}

json BreakdownJson(const StorageBreakdown& parts) {
  // An array keeps the order StorageParts gives, where a json object would sort its keys. The
  // sizes stay in GB here, unlike the chart's.
  json list = json::array();
  for (const planner::StoragePart& part : planner::StorageParts(parts))
    list.push_back({{"part", part.name}, {"text", part.text}, {"gb", part.gigabytes}});
  return list;
}

json ProjectJson(const ProjectDetails& project) {
  // These texts do not pass through OnOneLine as cells and labels do, so line breaks in the notes
  // are kept.
  return {{"name", project.Name},
          {"customer", project.Customer},
          {"preparedBy", project.PreparedBy},
          {"notes", project.Notes}};
}

}  // namespace

json PlanViewJson(const Plan& plan) {
  const StorageCapacity capacity = CapacityPlanningOf(plan);
  // The same inputs go into the site figures and into "disks" below, so the plan text and the
  // inputs shown beside it agree.
  const SitePlanning& diskInputs = planner::DiskInputsOf(plan);
  const SiteFigures site = ComputeSiteFigures(plan.configs, capacity, diskInputs);
  json columns = json::array();
  for (const ConfigListColumn& column : kConfigListColumns) columns.push_back(column.heading);
  // Heading and cells come from this one optional, so the column appears with both or not at all.
  // The heading must be added before columns is moved into the view.
  const std::optional<planner::DaysHeldColumn> daysHeld = planner::DaysHeldColumnOf(plan);
  if (daysHeld) columns.push_back(daysHeld->heading);
  const SiteTotals& totals = site.Totals;
  // The peak text is empty unless the totals hold a measured peak. The storage per day text stands
  // under both totals and planning, taken from the same capacity.
  json view = {
      {"columns", std::move(columns)},
      {"rows", RowsJson(plan.configs, daysHeld ? &daysHeld->cells : nullptr)},
      {"totals",
       {{"cameras", planner::CamerasShownText(totals)},
        {"networkLoadText", planner::NetworkLoadShownText(totals)},
        {"networkPeakText", totals.MeasuredPeak ? NetworkLoadText(totals.NetworkPeakLoadMbps) : ""},
        {"averageWriteRateText", WriteRateText(totals.AverageWriteRateMBps)},
        {"storagePerDayText", capacity.StoragePerDayText}}},
      {"breakdown", BreakdownJson(totals.StoragePerDay)},
      {"planning",
       {{"expectedRecordDurationDays", plan.planning.ExpectedRecordDurationDays},
        {"expectedText", ExpectedDurationShown(plan.planning)},
        {"availableStorageSpace", plan.planning.AvailableStorageSpace},
        {"availableText", AvailableStorageShown(plan.planning)},
        {"unit", plan.planning.AvailableStorageSpaceUnit},
        {"storagePerDayText", capacity.StoragePerDayText},
        {"storageRequiredText", capacity.StorageRequiredText},
        {"maxRecordingDurationText", capacity.MaxRecordingDurationText},
        {"retentionHeld", RetentionHeldJson(capacity.RetentionHeldText)}}},
      // The recorder model's disk inputs while the plan has one.
      {"disks",
       {{"diskSizeTB", diskInputs.DiskSizeTB},
        {"raidLevel", RaidLevelText(diskInputs.Level)},
        {"disksPerArray", diskInputs.DisksPerArray},
        {"hotSpares", diskInputs.HotSpares},
        {"reservePercent", diskInputs.ReservePercent},
        {"disksPerArrayFixed", planner::DisksPerArrayFixed(diskInputs.Level)},
        // The steps and limits of the inputs as they stand: the level sets the disks per array's.
        {"ranges", DiskRangesJson(diskInputs)},
        {"planText", DiskPlanText(site.Disks)}}},
      {"chart", ChartJson(plan.configs)},
      {"project", ProjectJson(plan.project)},
      {"recorders", RecordersViewJson(plan)},
  };
  return view;
}

json EditorViewJson(const planner::EditorView& view) {
  json outOfRange = json::array();
  // Inputs are named by key here, whereas a list row names its cells by column number.
  for (const NumericInput input : view.outOfRange) outOfRange.push_back(KeyOfNumericInput(input));
  const planner::EditorInputsEnabled& on = view.enabled;
  // One flag can govern several inputs: metaDataObjects sets three and motion two, while the
  // motionHistory switch has its own flag.
  return {
      {"config", ConfigJson(view.record)},
      {"storagePerDayText", view.storagePerDayText},
      {"limitText", view.limitText},
      {"retentionText", view.retentionText},
      {"enabled",
       {{"bitRateKbps", on.bitRate},
        {"hoursPerDay", on.hoursPerDay},
        {"preAlarmSeconds", on.preAlarm},
        {"postAlarmSeconds", on.postAlarm},
        {"saveImagePercent", on.saveImagePercent},
        {"metaDataFrameRate", on.metaDataObjects},
        {"objectExistencePercent", on.metaDataObjects},
        {"objectCount", on.metaDataObjects},
        {"motionHistory", on.motionSwitch},
        {"motionFrameRate", on.motion},
        {"motionGridSize", on.motion}}},
      {"outOfRange", std::move(outOfRange)},
  };
}
