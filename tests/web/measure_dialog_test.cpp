// The page's Measure from Recording: the desktop's model behind JSON. What it shows, what it asks
// the page to measure, and the plan saved after Apply and the editor's OK are the desktop's.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "config_file/config_file_commands.h"
#include "config_file/config_file_writer.h"
#include "media/result_json.h"
#include "planner/measure_recording_model.h"
#include "planner/measurement_record.h"
#include "tests/planner/measure_figures.h"
#include "web/bindings/config_json.h"
#include "web/bindings/planner.h"

namespace {

using measure_test::Clip;
using nlohmann::json;

const std::string kSitePlan = std::string(OSTREL_CLI_PLANS) + "/site.xml";

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const Clip kDay{"H.264", 1920, 1080, 25, 4000.125, 5200, 64};
const Clip kNight{"H.264", 1920, 1080, 25, 1000.5, 2100, 64};

class MeasureDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(json::parse(planner.Open(FileBytes(kSitePlan), "site.xml"))["ok"].get<bool>());
    config = json::parse(planner.ConfigAt(1));
  }
  json Call(const std::string& answer) { return json::parse(answer); }
  // Opens the dialog on two clips, day and night; the day typed as 16 hours.
  json OpenOnTwo() {
    Call(planner.MeasureOpen(config.dump()));
    Call(planner.MeasureAdd(R"([{"path": "f0", "shownPath": "day.mp4"},
                                {"path": "f1", "shownPath": "night.mp4"}])"));
    return Call(planner.MeasureTypeHours(0, 16));
  }
  std::string Saved() const {
    std::string outcome;
    return planner.Save(&outcome);
  }
  Planner planner;
  json config;
};

// The same clips and hours in the desktop's model and the page's: the same rows, average and
// offer; Apply and OK give the plan the desktop saves; one Undo gives back the record whole.
TEST_F(MeasureDialogTest, ApplyAndOkSaveThePlanTheDesktopSaves) {
  const json typed = OpenOnTwo();
  EXPECT_EQ(typed["rows"][1]["hours"], 8);
  const json started = Call(planner.MeasureStart());
  ASSERT_EQ(started["jobs"].size(), 2u);
  EXPECT_EQ(started["jobs"][1]["path"], "f1");
  EXPECT_TRUE(started["state"]["measuring"].get<bool>());
  const std::vector<media::MeasureResult> results = {measure_test::Measured(kDay),
                                                     measure_test::Measured(kNight)};
  const json state =
      Call(planner.MeasureMeasured(media::ResultsJson(results), "", false));

  PlanReadResult read = LoadConfiguration(kSitePlan, Plan{});
  ASSERT_TRUE(read.Succeeded());
  Plan desktopPlan = read.Value();
  ConfigData& record = desktopPlan.configs.Slot(*desktopPlan.configs.SlotOfRow(1));
  planner::MeasureRecordingModel desktop(record.VidResolution, planner::TodaysDate());
  desktop.Add({{"f0", "day.mp4"}, {"f1", "night.mp4"}});
  desktop.TypeHours(0, 16);
  desktop.StartMeasuring();
  desktop.Measured(results);
  const planner::RecordingsSummary summary = desktop.Summary();
  EXPECT_EQ(state["averageText"], summary.averageText);
  EXPECT_EQ(state["offer"]["settingsText"], summary.offer.settingsText);
  EXPECT_EQ(state["offer"]["notesText"], summary.offer.notesText);
  EXPECT_TRUE(state["offer"]["offerAudio"].get<bool>());
  EXPECT_EQ(state["rows"][0]["figures"], json(desktop.Row(0).figures));
  EXPECT_EQ(state["closeQuestion"]["text"], desktop.CloseQuestion()->text);
  EXPECT_FALSE(state["closeQuestion"]["defaultYes"].get<bool>());

  const json applied = Call(planner.MeasureApply(config.dump()));
  ASSERT_TRUE(applied["ok"].get<bool>());
  EXPECT_TRUE(applied["config"].contains("measurement"));
  EXPECT_TRUE(Call(planner.MeasureStart()).is_null()) << "Apply closes the dialog";
  const std::string before = Saved();
  ASSERT_TRUE(Call(planner.Edit(1, applied["config"].dump()))["ok"].get<bool>());

  record = planner::WithMeasurementApplied(record, *summary.offer.toApply);
  DropStaleMeasurement(record);
  EXPECT_FALSE(record.Measurement.IsEmpty());
  EXPECT_EQ(Saved(), ComposePlanFile(desktopPlan));
  EXPECT_TRUE(planner.Undo());
  EXPECT_EQ(Saved(), before);
}

// What the page is asked to measure again: the stream chosen (from 1) and the raw streams' rate.
TEST_F(MeasureDialogTest, JobsCarryTheStreamChosenAndTheRawFrameRate) {
  OpenOnTwo();
  Call(planner.MeasureStart());
  media::RecordingFigures twoStreams = measure_test::FiguresOf(kDay);
  twoStreams.videoStreams.push_back({2, "Video 2: H.265"});
  const std::vector<media::MeasureResult> results = {
      twoStreams, measure_test::Failed(media::MeasureFailure::NeedsFrameRate, "no frame rate")};
  json state = Call(planner.MeasureMeasured(media::ResultsJson(results), "", false));
  EXPECT_EQ(state["rows"][0]["streams"]["names"].size(), 2u);
  EXPECT_TRUE(state["rows"][1]["streams"].is_null());
  EXPECT_EQ(state["rows"][1]["state"],
            "Cannot be measured: no frame rate in Frame rate of raw streams");
  EXPECT_FALSE(state["offer"]["canApply"].get<bool>());
  EXPECT_TRUE(state["closeQuestion"].is_null());

  EXPECT_FALSE(Call(planner.MeasureChooseStream(0, 0))["again"].get<bool>());
  EXPECT_TRUE(Call(planner.MeasureChooseStream(0, 1))["again"].get<bool>());
  EXPECT_TRUE(Call(planner.MeasureSetRawFrameRate(12.5))["again"].get<bool>());
  const json jobs = Call(planner.MeasureStart())["jobs"];
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_EQ(jobs[0]["videoStream"], 2);
  EXPECT_EQ(jobs[1]["frameRate"], 12.5);
  EXPECT_FALSE(Call(planner.MeasureApply(config.dump()))["ok"].get<bool>());
}

// Measuring that stops (Cancel, a module that could not measure, an answer that is not
// results) leaves each recording without a result with the reason, as the desktop's rows say it.
TEST_F(MeasureDialogTest, RecordingsLeftUnmeasuredShowWhy) {
  const struct {
    const char* name;
    std::string results;
    bool cancelled;
    const char* firstUnmeasured;
  } cases[] = {
      {"cancelled after the first", media::ResultsJson({measure_test::Measured(kDay)}), true,
       "night.mp4"},
      {"module stopped", "[]", false, "day.mp4"},
      {"no results", "{\"problem\": 1}", false, "day.mp4"},
  };
  for (const auto& c : cases) {
    OpenOnTwo();
    Call(planner.MeasureStart());
    const json state =
        Call(planner.MeasureMeasured(c.results, "the measurement was cancelled", c.cancelled));
    EXPECT_FALSE(state["measuring"].get<bool>()) << c.name;
    EXPECT_EQ(state["rows"][1]["state"], "Cannot be measured: the measurement was cancelled")
        << c.name;
    // As on the desktop, it keeps its reason until it is removed; the others are averaged then.
    EXPECT_EQ(state["averageText"], std::string(c.firstUnmeasured) +
                                        " could not be measured; remove it to average the others.")
        << c.name;
    EXPECT_TRUE(Call(planner.MeasureStart())["jobs"].empty()) << c.name;
  }
}

// A record the page gives back that a plan would not keep is not kept.
TEST_F(MeasureDialogTest, AnImplausibleMeasurementFromThePageIsDropped) {
  OpenOnTwo();
  Call(planner.MeasureStart());
  Call(planner.MeasureMeasured(
      media::ResultsJson({measure_test::Measured(kDay), measure_test::Measured(kNight)}), "", false));
  json applied = Call(planner.MeasureApply(config.dump()))["config"];
  ConfigData kept;
  ApplyConfigJson(applied, kept);
  EXPECT_FALSE(kept.Measurement.IsEmpty());
  const struct {
    const char* name;
    json measurement;
  } cases[] = {
      {"a folder in the name", [&] { json m = applied["measurement"]; m["recordings"][0]["fileName"] = "a/b.mp4"; return m; }()},
      {"a negative frame count", [&] { json m = applied["measurement"]; m["recordings"][0]["frames"] = -1; return m; }()},
      {"a figure as text", [&] { json m = applied["measurement"]; m["averageKbps"] = "1"; return m; }()},
      {"none", nullptr},
  };
  for (const auto& c : cases) {
    json config = applied;
    config["measurement"] = c.measurement;
    ConfigData record = kept;
    ApplyConfigJson(config, record);
    EXPECT_TRUE(record.Measurement.IsEmpty()) << c.name;
  }
}

}  // namespace
