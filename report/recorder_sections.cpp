/*
 * Turns figures already computed in the report content into rows of text, a heading row (true)
 * followed by plain rows (false). An empty result means that the section has nothing to show. The
 * plan's figures are not worked out again here: retention rows pair configs with DaysHeld by
 * index, and recorder tables pair each recorder with its name the same way. Configuration and
 * model names pass through OnOneLine where they share a row with other text.
 */
#include "report/recorder_sections.h"

#include "calc/retention.h"
#include "calc/text_format.h"

namespace report_detail {

namespace {

// Zero takes the plural: 0 gives "0 hot spares", 1 gives "1 hot spare".
std::string Plural(uint32_t count, const char* singular, const char* plural) {
  return std::to_string(count) + " " + (count == 1 ? singular : plural);
}

std::vector<DetailCell> ModelCells(const RecorderModel& model, const RecorderPlan& plan) {
  const SitePlanning& disks = model.Disks;
  std::vector<DetailCell> cells = {
      {true, "Recorders"},
      {false, "Model: " + (model.Name.empty() ? std::string("Recorder") : OnOneLine(model.Name)) +
                  ", up to " + std::to_string(model.MaxCameras) + " cameras and " +
                  NetworkLoadText(model.MaxIncomingMbps) + " in, " +
                  Plural(model.DriveBays, "drive bay", "drive bays")},
      {false, "Disks: " + DiskSizeText(disks.DiskSizeTB) + ", " +
                  std::string(RaidLevelText(disks.Level)) + " of " +
                  std::to_string(disks.DisksPerArray) + ", " +
                  Plural(disks.HotSpares, "hot spare", "hot spares") + ", " +
                  std::to_string(disks.ReservePercent) + " % reserve"},
      {false, "Spare Recorders: " + std::to_string(model.SpareRecorders)},
      {false, "Viewing: " + std::to_string(model.LiveStreams) + " live and " +
                  std::to_string(model.PlaybackStreams) + " playback streams at " +
                  NetworkLoadText(plan.AverageCameraMbps) + " each"},
      {false, "Site: " + RecorderPlanText(plan)},
  };
  // Refusals come last, one row for each, so a plan without any ends at the "Site" row.
  for (const std::string& refused : plan.Refused) cells.push_back({false, "Refused: " + refused});
  return cells;
}

}  // namespace

// RetentionHeldText is the switch for the whole section: ReportContentOf fills DaysHeld under the
// same condition.
std::vector<DetailCell> RetentionCells(const StorageReportContent& content) {
  if (content.RetentionHeldText.empty()) return {};
  std::vector<DetailCell> cells = {{true, "Retention per Configuration"}};
  for (size_t i = 0; i < content.configs.size(); ++i) {
    const ConfigData& config = *content.configs[i];
    // A configuration without an entry in DaysHeld counts as holding 0 days rather than reading
    // past the end.
    const double held = i < content.DaysHeld.size() ? content.DaysHeld[i] : 0;
    cells.push_back({false, OnOneLine(config.ConfigName) + ": retention " +
                                RetentionText(config, content.ExpectedRecordDurationDays) +
                                ", holds " + DaysHeldText(held)});
  }
  cells.push_back({false, "The available storage " + content.RetentionHeldText});
  return cells;
}

// Both the model and Set are dereferenced below, so a content lacking either gives no tables. With
// two recorders the result has three tables, the model's first.
std::vector<std::vector<DetailCell>> RecorderTables(const StorageReportContent& content) {
  if (!content.RecorderInputs || content.Set == nullptr) return {};
  std::vector<std::vector<DetailCell>> tables = {
      ModelCells(*content.RecorderInputs, content.Recorders)};
  const std::vector<Recorder>& recorders = content.Recorders.Recorders;
  for (size_t i = 0; i < recorders.size(); ++i) {
    std::vector<DetailCell> cells = {{true, RecorderName(*content.RecorderInputs, i)}};
    // The loop keeps the returned vector alive, and its lines are used nowhere else, so they can
    // be moved out.
    for (std::string& line : RecorderLines(*content.Set, recorders[i]))
      cells.push_back({false, std::move(line)});
    tables.push_back(std::move(cells));
  }
  return tables;
}

}  // namespace report_detail
