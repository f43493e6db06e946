// The plan the desktop saves after Measure from Recording on a row's record, Apply and the
// editor's OK: what the browser test compares the page's saved plan with.
//
//   measured_plan PLAN ROW [--no-audio] FILE[=HOURS]...
//
// HOURS: typed for that recording; the others share what the typed ones leave.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "calc/measured_settings.h"
#include "config_file/config_file_commands.h"
#include "config_file/config_file_writer.h"
#include "media/measure_recording.h"
#include "planner/measure_recording_model.h"
#include "planner/measurement_offer.h"
#include "planner/measurement_record.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::cerr << "usage: measured_plan PLAN ROW [--no-audio] FILE[=HOURS]...\n";
    return 2;
  }
  PlanReadResult read = LoadConfiguration(argv[1], Plan{});
  if (!read.Succeeded()) {
    std::cerr << "measured_plan: cannot read " << argv[1] << '\n';
    return 1;
  }
  Plan plan = read.Value();
  const auto slot = plan.configs.SlotOfRow(static_cast<uint32_t>(std::atoi(argv[2])));
  if (!slot) return 1;
  ConfigData& record = plan.configs.Slot(*slot);
  planner::MeasureRecordingModel model(record.VidResolution, planner::TodaysDate());
  std::vector<std::pair<size_t, double>> typed;
  for (int i = 3; i < argc; ++i) {
    std::string file = argv[i];
    if (file == "--no-audio") {
      model.SetIncludeAudio(false);
      continue;
    }
    if (const size_t equals = file.rfind('='); equals != std::string::npos) {
      typed.emplace_back(model.RowCount(), std::stod(file.substr(equals + 1)));
      file.resize(equals);
    }
    model.Add({{file, file}});
  }
  for (const auto& [row, hours] : typed) model.TypeHours(row, hours);
  std::vector<media::MeasureResult> results;
  for (const planner::RecordingJob& job : model.StartMeasuring())
    results.push_back(media::MeasureFile(job.path, job.options));
  model.Measured(results);
  const auto applied = model.Summary().offer.toApply;
  if (!applied) {
    std::cerr << "measured_plan: " << model.Summary().averageText << '\n';
    return 1;
  }
  record = planner::WithMeasurementApplied(record, *applied);
  DropStaleMeasurement(record);
  const std::string bytes = ComposePlanFile(plan);
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  return 0;
}
