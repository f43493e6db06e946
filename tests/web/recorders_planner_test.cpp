// The page's recorders and retention: the view shows what the core shows, setRecorders and the
// editor's retention are steps of the core, and a plan without them gives the view as before.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "config_file/config_file_commands.h"
#include "planner/recorders_view.h"
#include "web/bindings/planner.h"

namespace {

using nlohmann::json;

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const std::string kPlans = OSTREL_CLI_PLANS;

json View(const Planner& planner) { return json::parse(planner.View()); }

json Opened(Planner& planner, const std::string& file) {
  return json::parse(planner.Open(FileBytes(kPlans + "/" + file), file));
}

TEST(PageRecorders, TheWorkedSiteShowsTheCoresRecordersAndDaysHeld) {
  Planner planner;
  ASSERT_TRUE(Opened(planner, "recorders_site.xml")["ok"].get<bool>());
  const json view = View(planner);
  const planner::RecordersView core = planner::RecordersViewOf(planner.Current());
  const json& recorders = view["recorders"];
  EXPECT_TRUE(recorders["on"].get<bool>());
  EXPECT_EQ(recorders["title"], "Recorders");
  EXPECT_EQ(recorders["name"], "NVR-64");
  EXPECT_EQ(recorders["siteText"], core.siteText);
  ASSERT_EQ(recorders["items"].size(), core.recorders.size());
  EXPECT_EQ(recorders["columns"], json(core.columns));
  EXPECT_EQ(recorders["columns"][0], "Recorder");
  EXPECT_EQ(recorders["columns"][8], "Days Held");
  for (size_t i = 0; i < core.recorders.size(); ++i) {
    EXPECT_EQ(recorders["items"][i][0], core.recorders[i].name);
    ASSERT_EQ(recorders["items"][i].size(), core.recorders[i].lines.size() + 1);
    EXPECT_EQ(recorders["items"][i][8], core.recorders[i].lines[7].text);
  }
  EXPECT_EQ(recorders["inputs"][0]["key"], "maxCameras");
  EXPECT_EQ(recorders["inputs"][0]["value"], 64);
  // The disk inputs shown are the model's.
  EXPECT_EQ(view["disks"]["diskSizeTB"], 18.0);
  EXPECT_EQ(view["disks"]["raidLevel"], "RAID 6");
  // Retention: the column and the planning group's line.
  EXPECT_EQ(view["columns"].back(), "Days Held");
  EXPECT_EQ(view["rows"][0]["cells"].size(), view["columns"].size());
  EXPECT_TRUE(view["planning"]["retentionHeld"]["used"].get<bool>());
  EXPECT_EQ(view["planning"]["retentionHeld"]["text"],
            CapacityPlanningOf(planner.Current()).RetentionHeldText);
  EXPECT_EQ(json::parse(planner.ConfigAt(0))["retentionDays"], 90);
}

TEST(PageRecorders, APlanWithoutThemShowsTheViewAsBefore) {
  Planner planner;
  ASSERT_TRUE(Opened(planner, "site.xml")["ok"].get<bool>());
  const json view = View(planner);
  EXPECT_FALSE(view["recorders"]["on"].get<bool>());
  EXPECT_TRUE(view["recorders"]["items"].empty());
  EXPECT_EQ(view["columns"].size(), 12u);
  EXPECT_FALSE(view["planning"]["retentionHeld"]["used"].get<bool>());
  EXPECT_EQ(view["disks"]["diskSizeTB"], planner.Current().disks.DiskSizeTB);
  EXPECT_TRUE(json::parse(planner.ConfigAt(0))["retentionDays"].is_null());
}

TEST(PageRecorders, SetRecordersIsOneStepPerInputTypedAndTheDisksGoToTheModel) {
  Planner planner;
  ASSERT_TRUE(Opened(planner, "site.xml")["ok"].get<bool>());
  const std::string saved = [&] { std::string o; return planner.Save(&o); }();
  const json on = json::parse(planner.SetRecorders(R"({"on": true})"));
  EXPECT_TRUE(on["changed"].get<bool>());
  EXPECT_EQ(View(planner)["undoName"], "Change Recorders");
  for (const char* typed : {R"({"maxCameras": 3, "typing": "maxCameras"})",
                            R"({"maxCameras": 32, "typing": "maxCameras"})"})
    planner.SetRecorders(typed);
  EXPECT_EQ(planner.Current().recorders->MaxCameras, 32u);
  EXPECT_EQ(View(planner)["undoName"], "Change Recorder Maximum Cameras");
  planner.SetDisks(R"({"hotSpares": 2, "typing": "hotSpares"})");
  EXPECT_EQ(planner.Current().recorders->Disks.HotSpares, 2u);
  EXPECT_EQ(View(planner)["disks"]["hotSpares"], 2);
  // A number over its range is brought under it.
  planner.SetRecorders(R"({"driveBays": 99999})");
  EXPECT_EQ(planner.Current().recorders->DriveBays, RecorderModel::kMaxDriveBays);
  EXPECT_EQ(json::parse(planner.CheckTyped("driveBays", "2000", "{}"))["verdict"], "refused");
  EXPECT_EQ(json::parse(planner.CheckTyped("retentionDays", "100001", "{}"))["tip"],
            "Retention: 1 to 100000 days");
  for (int step = 0; step < 4; ++step) ASSERT_TRUE(planner.Undo());  // back to the Load
  EXPECT_FALSE(planner.Current().recorders);
  EXPECT_FALSE(View(planner)["modified"].get<bool>());
  std::string outcome;
  EXPECT_EQ(planner.Save(&outcome), saved);
}

TEST(PageRecorders, TheEditorsRetentionIsKeptAsTypedAndEmptyIsTheExpectedDuration) {
  Planner planner;
  ASSERT_TRUE(Opened(planner, "site.xml")["ok"].get<bool>());
  json config = json::parse(planner.ConfigAt(0));
  config["retentionDays"] = "90";
  ASSERT_TRUE(json::parse(planner.Edit(0, config.dump()))["changed"].get<bool>());
  EXPECT_EQ(planner.Current().configs.Slot(0).RetentionDays, 90u);
  EXPECT_EQ(View(planner)["columns"].back(), "Days Held");
  EXPECT_EQ(json::parse(planner.EditorState(planner.ConfigAt(0), ""))["retentionText"], "90");
  // Not a retention yet: refused with its range, as the window's OK, and nothing changes.
  config["retentionDays"] = "0";
  const json refused = json::parse(planner.Edit(0, config.dump()));
  EXPECT_FALSE(refused["ok"].get<bool>());
  EXPECT_EQ(refused["message"], "Retention: 1 to 100000 days");
  EXPECT_EQ(refused["title"], "Validation Error");
  EXPECT_EQ(planner.Current().configs.Slot(0).RetentionDays, 90u);
  config["retentionDays"] = "";
  ASSERT_TRUE(json::parse(planner.Edit(0, config.dump()))["changed"].get<bool>());
  EXPECT_FALSE(planner.Current().configs.Slot(0).RetentionDays);
  EXPECT_EQ(View(planner)["columns"].size(), 12u);
}

}  // namespace
