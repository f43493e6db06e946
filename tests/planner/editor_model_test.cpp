// What the editor shows of a record: as it is when it opens, the reference bit-rate only where a
// change calls for it.
#include "planner/editor_model.h"

#include <gtest/gtest.h>

#include "calc/bitrate_estimate.h"
#include "planner/plan_session.h"

namespace {

using planner::ChangedEditor;
using planner::OpenedEditor;

// A file's record: the reference ticked, yet a bit-rate other than the reference for 60 fps.
ConfigData FromAFile() {
  ConfigData record;
  record.ConfigName = "Yard";
  record.FrameRate = 60;
  record.AutoCalBitRate = true;
  record.VideoBitRate = 3000;
  return record;
}

TEST(EditorModel, OpeningShowsTheRecordAsTheListShowsIt) {
  const ConfigData record = FromAFile();
  const planner::EditorView view = OpenedEditor(record);
  EXPECT_EQ(view.record, record);
  EXPECT_EQ(view.limitText, "");
  EXPECT_FALSE(view.enabled.bitRate);
  std::string listed;
  record.FormatStoragePerDay(listed);
  EXPECT_EQ(view.storagePerDayText, listed);
}

TEST(EditorModel, OkWithoutAnEditChangesNothing) {
  Plan plan;
  plan.configs.RestoreConfig(0, FromAFile());
  planner::PlanSession session(plan);
  const std::string before = CapacityPlanningOf(session.Current()).StoragePerDayText;
  const planner::EditorView shown = OpenedEditor(session.Current().configs.Slot(0));
  EXPECT_EQ(session.Edit(0, shown.record).kind, planner::Outcome::Kind::Unchanged);
  EXPECT_FALSE(session.Modified());
  EXPECT_EQ(CapacityPlanningOf(session.Current()).StoragePerDayText, before);
}

TEST(EditorModel, TheEstimateRunsWhereAChangeCallsForIt) {
  const ConfigData opened = FromAFile();
  const auto reference = [](const ConfigData& r) {
    return static_cast<uint32_t>(
        EstimateReferenceBitRate(r.VidResolution, r.FrameRate, r.VidEncoding).BitRate);
  };
  struct Case {
    const char* name;
    void (*change)(ConfigData&);
    bool estimates;
  };
  const Case cases[] = {
      {"frame rate", [](ConfigData& r) { r.FrameRate = 25; }, true},
      {"cameras", [](ConfigData& r) { r.NumberOfCamera = 4; }, true},
      {"encoding", [](ConfigData& r) { r.VidEncoding = "H.265"; }, true},
      {"name only", [](ConfigData& r) { r.ConfigName = "Gate"; }, false},
      {"a switch", [](ConfigData& r) { r.SaveAlarmImageEnabled = "Yes"; }, false},
      {"automatic off", [](ConfigData& r) { r.AutoCalBitRate = false; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConfigData changed = opened;
    c.change(changed);
    const planner::EditorView view = ChangedEditor(opened, changed);
    EXPECT_EQ(view.record.VideoBitRate, c.estimates ? reference(changed) : 3000u);
  }
  // Ticking automatic on runs it.
  ConfigData manual = opened;
  manual.AutoCalBitRate = false;
  EXPECT_EQ(ChangedEditor(manual, opened).record.VideoBitRate, reference(opened));
}

TEST(EditorModel, TheRulesEnableTheInputsOfTheModeAndSwitches) {
  ConfigData record;
  record.RecordingMode = "Rule Based - On Alarm";
  record.MetaDataRecordingEnabled = "No";
  record.AutoCalBitRate = false;
  const planner::EditorView view = OpenedEditor(record);
  EXPECT_FALSE(view.enabled.hoursPerDay);
  EXPECT_TRUE(view.enabled.preAlarm);
  EXPECT_TRUE(view.enabled.bitRate);
  EXPECT_FALSE(view.enabled.metaDataObjects);
}

TEST(EditorModel, ABitRateOutsideItsRangeIsMarkedAndStaysEditable) {
  ConfigData record = FromAFile();
  record.VideoBitRate = 999'999'999;
  const planner::EditorView view = OpenedEditor(record);
  ASSERT_EQ(view.outOfRange.size(), 1u);
  EXPECT_EQ(view.outOfRange.front(), NumericInput::VideoBitRate);
  EXPECT_TRUE(view.enabled.bitRate);
  EXPECT_EQ(view.record.VideoBitRate, 999'999'999u);
}

}  // namespace
