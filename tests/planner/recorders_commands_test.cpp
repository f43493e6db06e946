// The recorder model's commands and the retention input, once for both views: what each does to
// the plan, its step and undo, where the disk inputs go while a model is set, and the texts the
// views show of the recorders and of retention.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "planner/editor_model.h"
#include "planner/plan_session.h"
#include "planner/recorders_view.h"
#include "planner/retention_view.h"

namespace {

using planner::Outcome;
using planner::PlanSession;

const std::string kRecordersSite = std::string(OSTREL_CLI_PLANS) + "/recorders_site.xml";

// No retention means that the plan's recording duration applies to this camera.
ConfigData Camera(const std::string& name, uint32_t cameras, std::optional<uint32_t> retention) {
  ConfigData record;
  record.ConfigName = name;
  record.NumberOfCamera = cameras;
  record.RetentionDays = retention;
  return record;
}

Plan PlanOf(const std::vector<ConfigData>& records) {
  Plan plan;
  // Capacity comes before the records, as RestoreConfig fills slots by number. The extra growth
  // step leaves room for rows to be added.
  plan.configs.SetCapacity(static_cast<uint32_t>(records.size()) + CameraConfigs::kGrowthStep);
  for (uint32_t slot = 0; slot < records.size(); ++slot) plan.configs.RestoreConfig(slot, records[slot]);
  return plan;
}

// Works on its own copy, so the cases can share one model and each change a single number of it.
// SetRecorderNumber also brings the value into range, which is why 5000 drive bays can be passed
// in below.
RecorderModel WithNumber(RecorderModel model, planner::RecorderNumber number, double value) {
  planner::SetRecorderNumber(model, number, value);
  return model;
}

// The check looks at the plan right after the command. It is a function because each case concerns
// other fields, some in the model and some in the plan's own disks.
struct RecorderCase {
  const char* name;
  std::function<Outcome(PlanSession&)> command;
  Outcome::Kind kind;
  std::string step;
  std::function<void(const Plan&)> check;  // the plan after
};

TEST(RecorderCommands, EachIsOneNamedStepThatUndoAndRedoTakeBack) {
  Plan withoutModel = PlanOf({Camera("Entrance", 10, 90)});
  // 12 TB is set before the model is proposed, so the same figure must turn up in the model's
  // disks and remain in the plan's.
  withoutModel.disks.DiskSizeTB = 12;
  Plan withModel = withoutModel;
  withModel.recorders = planner::ProposedRecorderModel(withoutModel);
  // A copy that the commands below capture by value, so they do not depend on the plan it came
  // from.
  const RecorderModel model = *withModel.recorders;
  using planner::RecorderNumber;
  // Each case brings its starting plan, since the same command acts on other fields depending on
  // whether a model is set.
  const std::vector<std::pair<Plan, RecorderCase>> cases = {
      {withoutModel,
       {"turned on: the model starts with the plan's disk inputs",
        [](PlanSession& s) { return s.SetRecorders(planner::ProposedRecorderModel(s.Current())); },
        Outcome::Kind::Changed, "Change Recorders",
        [](const Plan& p) {
          // A failed ASSERT leaves only this lambda, which is enough to keep the next line from
          // reading an empty optional.
          ASSERT_TRUE(p.recorders);
          EXPECT_EQ(p.recorders->Disks.DiskSizeTB, 12);
        }}},
      {withModel,
       {"turned off: one pool again, the plan's own disks as they were",
        [](PlanSession& s) { return s.SetRecorders(std::nullopt); }, Outcome::Kind::Changed,
        "Change Recorders",
        [](const Plan& p) {
          EXPECT_FALSE(p.recorders);
          // The plan's own disks stay in place while a model is set, so turning the model off
          // needs no copying back.
          EXPECT_EQ(p.disks.DiskSizeTB, 12);
        }}},
      {withoutModel,
       {"off while off", [](PlanSession& s) { return s.SetRecorders(std::nullopt); },
        Outcome::Kind::Unchanged, "", [](const Plan& p) { EXPECT_FALSE(p.recorders); }}},
      {withModel,
       {"a number",
        [model](PlanSession& s) {
          // The key says which input was typed into; the step here is named after that number and
          // not after the recorders in general.
          return s.SetRecorders(WithNumber(model, RecorderNumber::MaxCameras, 32), "maxCameras");
        },
        Outcome::Kind::Changed, "Change Recorder Maximum Cameras",
        [](const Plan& p) { EXPECT_EQ(p.recorders->MaxCameras, 32u); }}},
      {withModel,
       {"a number over its range is brought under it",
        [model](PlanSession& s) {
          return s.SetRecorders(WithNumber(model, RecorderNumber::DriveBays, 5000), "driveBays");
        },
        Outcome::Kind::Changed, "Change Recorder Drive Bays",
        [](const Plan& p) { EXPECT_EQ(p.recorders->DriveBays, RecorderModel::kMaxDriveBays); }}},
      {withModel,
       {"the name",
        [model](PlanSession& s) {
          RecorderModel named = model;
          named.Name = "NVR-64";
          return s.SetRecorders(named, "name");
        },
        Outcome::Kind::Changed, "Change Recorder Model",
        [](const Plan& p) { EXPECT_EQ(p.recorders->Name, "NVR-64"); }}},
      {withModel,
       {"the disk inputs are the model's while it is set",
        [](PlanSession& s) {
          // DiskInputsOf picks the disks in force: the model's when there is one, otherwise the
          // plan's. SetDisks writes to the same place, so a view can read, change and write back
          // without asking which it is.
          SitePlanning disks = planner::DiskInputsOf(s.Current());
          disks.HotSpares = 2;
          return s.SetDisks(disks, "hotSpares");
        },
        Outcome::Kind::Changed, "Change Hot Spares",
        [](const Plan& p) {
          EXPECT_EQ(p.recorders->Disks.HotSpares, 2u);
          // The plan's own disks must not follow, or turning the model off would bring back
          // figures that were never entered for them.
          EXPECT_EQ(p.disks.HotSpares, 0u);
        }}},
      {withModel,
       {"a RAID level with its disks per array, the model's",
        [](PlanSession& s) { return s.SetRaidLevel(RaidLevel::Raid1); }, Outcome::Kind::Changed,
        "Change RAID Level",
        [](const Plan& p) {
          // RAID 1 brings its 2 disks per array with it, in the model only; the plan's own level
          // stays RAID 5.
          EXPECT_EQ(p.recorders->Disks.DisksPerArray, 2u);
          EXPECT_EQ(p.disks.Level, RaidLevel::Raid5);
        }}},
      {withoutModel,
       {"without a model the disk inputs are the plan's, as before",
        [](PlanSession& s) {
          SitePlanning disks = planner::DiskInputsOf(s.Current());
          disks.HotSpares = 2;
          return s.SetDisks(disks, "hotSpares");
        },
        Outcome::Kind::Changed, "Change Hot Spares",
        [](const Plan& p) {
          EXPECT_EQ(p.disks.HotSpares, 2u);
          EXPECT_FALSE(p.recorders);
        }}},
  };
  // The starting plan is kept beside the session, because the undo is compared with it below.
  for (const auto& [start, c] : cases) {
    SCOPED_TRACE(c.name);
    PlanSession session(start);
    const Outcome outcome = c.command(session);
    EXPECT_EQ(outcome.kind, c.kind);
    EXPECT_EQ(session.UndoName(), c.step);
    c.check(session.Current());
    // Turning off a model that is not set leaves no step, so that case ends here.
    if (!outcome.DidChange()) continue;
    const Plan after = session.Current();
    ASSERT_TRUE(session.Undo().DidChange());
    // Recorders and disks are both compared on the way back and forth, since a command that wrote
    // to the wrong one of the two could otherwise pass.
    EXPECT_EQ(session.Current().recorders, start.recorders);
    EXPECT_EQ(session.Current().disks, start.disks);
    ASSERT_TRUE(session.Redo().DidChange());
    EXPECT_EQ(session.Current().recorders, after.recorders);
    EXPECT_EQ(session.Current().disks, after.disks);
  }
}

TEST(RecorderCommands, KeysTypedIntoOneInputAreOneStepAndTypedBackNone) {
  Plan start = PlanOf({Camera("Entrance", 10, std::nullopt)});
  // A default model, so that the steps below change numbers only and none of them turns the
  // recorders on.
  start.recorders = RecorderModel{};
  PlanSession session(start);
  using planner::RecorderNumber;
  // The values on the way to typing 60, under one key as one input sends them.
  for (const double cameras : {6.0, 60.0})
    session.SetRecorders(WithNumber(*start.recorders, RecorderNumber::MaxCameras, cameras),
                         "maxCameras");
  EXPECT_EQ(session.Current().recorders->MaxCameras, 60u);
  EXPECT_EQ(session.UndoName(), "Change Recorder Maximum Cameras");
  // The same 60 again changes nothing and must not add a step: the single undo below empties the
  // history.
  session.SetRecorders(WithNumber(*start.recorders, RecorderNumber::MaxCameras, 60), "maxCameras");
  ASSERT_TRUE(session.Undo().DidChange());
  EXPECT_FALSE(session.CanUndo());

  session.SetRecorders(WithNumber(*start.recorders, RecorderNumber::LiveStreams, 1), "liveStreams");
  // A value typed and then taken back removes its own step, so the session is neither undoable nor
  // modified.
  session.SetRecorders(start.recorders, "liveStreams");  // back where that typing began
  EXPECT_FALSE(session.CanUndo());
  EXPECT_FALSE(session.Modified());
}

TEST(RecordersView, TheWorkedSiteShowsTheSummarysFiguresAndAPlanWithoutAModelNone) {
  PlanSession session;
  ASSERT_TRUE(session.Open(kRecordersSite, kRecordersSite).DidChange());
  const Plan& plan = session.Current();
  const planner::RecordersView view = planner::RecordersViewOf(plan);
  ASSERT_TRUE(view.on);
  // The expected figures are calculated here directly from the plan, so the test holds the view to
  // the calculation and not to fixed numbers.
  const RecorderPlan recorders =
      PlanRecorders(plan.configs, plan.planning.ExpectedRecordDurationDays, *plan.recorders);
  EXPECT_EQ(view.siteText, RecorderPlanText(recorders));
  // The sizes are asserted before any index is used, as a shorter list would otherwise be read
  // past its end.
  ASSERT_EQ(view.recorders.size(), recorders.Recorders.size());
  ASSERT_EQ(view.site.size(), 5u);
  EXPECT_EQ(view.site[0], (planner::LabelledText{"Recorders in Use:", std::to_string(recorders.Recorders.size())}));
  EXPECT_EQ(view.site[1].text, "1");
  EXPECT_EQ(view.site[2].text, std::to_string(recorders.Disks));
  for (size_t i = 0; i < view.recorders.size(); ++i) {
    // Recorders are numbered from 1 after the model's name, so the first is "NVR-64 1".
    EXPECT_EQ(view.recorders[i].name, "NVR-64 " + std::to_string(i + 1));
    // The view splits each summary line into a label and a text. Joined again with one space they
    // must give the line itself, so the two outputs cannot drift apart.
    const std::vector<std::string> lines = RecorderLines(plan.configs, recorders.Recorders[i]);
    ASSERT_EQ(view.recorders[i].lines.size(), lines.size());
    for (size_t l = 0; l < lines.size(); ++l)
      EXPECT_EQ(view.recorders[i].lines[l].label + " " + view.recorders[i].lines[l].text, lines[l]);
  }
  EXPECT_EQ(view.columns, (std::vector<std::string>{"Recorder", "Cameras", "Configurations",
                                                     "Incoming", "Write Rate", "Storage Required",
                                                     "Disks", "Usable", "Days Held"}));
  // The addresses are compared, not the values: DiskInputsOf returns a reference into the plan. It
  // is valid only as long as that plan, and a caller who wants to edit has to copy it first.
  EXPECT_EQ(&planner::DiskInputsOf(plan), &plan.recorders->Disks);

  Plan withoutModel = plan;
  withoutModel.recorders.reset();
  const planner::RecordersView none = planner::RecordersViewOf(withoutModel);
  // Without a model even the column headings are empty, so a view can leave out the whole table.
  EXPECT_FALSE(none.on);
  EXPECT_TRUE(none.recorders.empty());
  EXPECT_TRUE(none.columns.empty());
  EXPECT_EQ(&planner::DiskInputsOf(withoutModel), &withoutModel.disks);
}

TEST(RecordersView, ACameraOverALimitIsNamedWithItAndAModelThatHoldsNothingSaysWhy) {
  // The configuration stands for 4 cameras but is refused as one entry, as the single refusal
  // below shows.
  Plan plan = PlanOf({Camera("Entrance", 4, std::nullopt)});
  RecorderModel model;
  model.MaxIncomingMbps = 1;  // under one camera's bit-rate
  plan.recorders = model;
  planner::RecordersView view = planner::RecordersViewOf(plan);
  ASSERT_EQ(view.refused.size(), 1u);
  // The refusal must name both the configuration and the unit of the limit it breaks, so the user
  // knows which of the two to change.
  EXPECT_NE(view.refused[0].find("Entrance"), std::string::npos);
  EXPECT_NE(view.refused[0].find("Mbit/s"), std::string::npos);

  // With no camera allowed at all there is no plan to show: the reason takes the place of the site
  // text and the list of figures stays empty.
  plan.recorders->MaxCameras = 0;
  view = planner::RecordersViewOf(plan);
  EXPECT_NE(view.siteText.find("No recorder can be planned"), std::string::npos);
  EXPECT_TRUE(view.site.empty());
}

// Missing days alone do not tell an empty input from a wrong one: "", "1.5" and "0" all give none.
// A caller has to look at the verdict first.
TEST(RetentionInput, EmptyIsThePlansDurationAndANumberOutsideItsRangeIsRefusedWithIt) {
  struct Case {
    const char* text;
    TypedNumber verdict;
    std::optional<uint32_t> days;
  };
  // 100000 is the last number that fits and 100001 the first refused. 0 lies below the range but
  // is only incomplete, unlike the fraction 1.5, which is refused at once.
  for (const Case& c : std::vector<Case>{{"", TypedNumber::Fits, std::nullopt},
                                         {"90", TypedNumber::Fits, 90u},
                                         {"100000", TypedNumber::Fits, 100000u},
                                         {"100001", TypedNumber::Refused, std::nullopt},
                                         {"1.5", TypedNumber::Refused, std::nullopt},
                                         {"0", TypedNumber::Incomplete, std::nullopt}}) {
    SCOPED_TRACE(c.text);
    const planner::TypedRetention typed = planner::ReadRetention(c.text);
    EXPECT_EQ(typed.verdict, c.verdict);
    EXPECT_EQ(typed.days, c.days);
    // Incomplete input gets the tip with the range as well, not only refused input.
    EXPECT_EQ(typed.tip.empty(), c.verdict == TypedNumber::Fits);
    if (!typed.tip.empty()) {
      EXPECT_EQ(typed.tip, "Retention: 1 to 100000 days");
    }
    // The editor's OK: what is not a retention yet is refused with the range.
    const std::optional<Outcome> refusal = planner::RetentionRefusal(c.text);
    // At OK the difference between incomplete and refused ends: 0 is turned down like 100001.
    ASSERT_EQ(refusal.has_value(), c.verdict != TypedNumber::Fits);
    if (refusal) {
      EXPECT_EQ(refusal->messages.front(),
                (planner::Message{"Validation Error", "Retention: 1 to 100000 days", false}));
    }
  }
  // The way back from record to input: 90 days become "90" and no retention becomes an empty text,
  // which reads as no retention again.
  EXPECT_EQ(planner::OpenedEditor(Camera("Entrance", 1, 90)).retentionText, "90");
  EXPECT_EQ(planner::OpenedEditor(Camera("Entrance", 1, std::nullopt)).retentionText, "");
}

TEST(RetentionInput, AnEditOfTheRetentionIsOneStepAndTheColumnComesOnlyWithRetention) {
  // Both rows have 2 cameras and the same settings, so they need the same storage per day and
  // differ only in the retention set next.
  PlanSession session(PlanOf({Camera("Entrance", 2, std::nullopt), Camera("Car Park", 2, std::nullopt)}));
  EXPECT_FALSE(planner::DaysHeldColumnOf(session.Current()));
  ASSERT_TRUE(session.Edit(0, Camera("Entrance", 2, 90)).DidChange());
  EXPECT_EQ(session.UndoName(), "Edit Entrance");
  const std::optional<planner::DaysHeldColumn> column = planner::DaysHeldColumnOf(session.Current());
  ASSERT_TRUE(column);
  EXPECT_EQ(column->heading, "Days Held");
  // One row with a retention is enough for the column, and then every row gets a cell, including
  // the one that follows the plan's duration.
  ASSERT_EQ(column->cells.size(), 2u);
  // 1 TB held against 90 and 30 days of the same storage per day: three times the days.
  const double first = std::stod(column->cells[0]);
  const double second = std::stod(column->cells[1]);
  // The cells are rounded for display and the second one's rounding error is multiplied by 3, so
  // the comparison needs a small tolerance.
  EXPECT_NEAR(first, 3 * second, 0.002);
  session.Undo();
  // The column is worked out from the current plan, so it goes as soon as undo takes the last
  // retention away.
  EXPECT_FALSE(planner::DaysHeldColumnOf(session.Current()));
}

}  // namespace
