// The page's planner: what it shows and keeps is the desktop's, and no change is lost or made
// behind the user's back.
#include "web/bindings/planner.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "calc/config_list_export.h"
#include "config_file/config_file_commands.h"
#include "config_file/config_file_writer.h"
#include "web/bindings/config_json.h"

namespace {

using nlohmann::json;

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const std::string kSitePlan = std::string(OSTREL_CLI_PLANS) + "/site.xml";

json View(const Planner& planner) { return json::parse(planner.View()); }

class PlannerTest : public ::testing::Test {
 protected:
  void OpenSite() {
    const json opened = json::parse(planner.Open(FileBytes(kSitePlan), "site.xml"));
    ASSERT_TRUE(opened["ok"].get<bool>()) << opened;
  }
  std::string Saved() const {
    std::string outcome;
    return planner.Save(&outcome);
  }
  Planner planner;
};

TEST_F(PlannerTest, OpensAndSavesThePlanAsTheDesktopDoes) {
  OpenSite();
  const json view = View(planner);
  EXPECT_EQ(view["rows"].size(), 3u);
  EXPECT_EQ(view["rows"][2]["cells"][1], "Lobby & Café");
  EXPECT_EQ(view["fileName"], "site.xml");
  EXPECT_FALSE(view["modified"].get<bool>());
  // The desktop's own reading and writing of the same file.
  PlanReadResult read = LoadConfiguration(kSitePlan, Plan{});
  ASSERT_TRUE(read.Succeeded());
  EXPECT_EQ(Saved(), ComposePlanFile(read.Value()));
  EXPECT_EQ(view["totals"]["storagePerDayText"], CapacityPlanningOf(read.Value()).StoragePerDayText);
}

TEST_F(PlannerTest, ARefusedFileLeavesThePlanAsItWas) {
  OpenSite();
  ASSERT_TRUE(json::parse(planner.SetProject(R"({"name": "Depot"})"))["ok"].get<bool>());
  const std::string before = planner.View();
  for (const auto& [bytes, reason] :
       {std::pair<std::string, std::string>{"not xml at all", "well-formed"},
        {"<?xml version=\"1.0\"?>\r\n<other/>\r\n", "root"},
        {"", ""}}) {
    const json opened = json::parse(planner.Open(bytes, "broken.xml"));
    EXPECT_FALSE(opened["ok"].get<bool>()) << bytes;
    EXPECT_NE(opened["message"].get<std::string>().find("Error in reading configuration file."),
              std::string::npos)
        << opened;
    EXPECT_NE(opened["message"].get<std::string>().find(reason), std::string::npos) << opened;
    EXPECT_EQ(planner.View(), before);
  }
}

// As the desktop shows them: named as the file writes them, marked, and kept as they are (the
// reference bit-rate does not replace one outside its range).
TEST_F(PlannerTest, ValuesOutsideTheirRangesAreListedAndMarkedNotChanged) {
  const struct {
    const char* leaf;
    const char* written;
    const char* problem;
    int row;
    int column;
    const char* cell;
    const char* key;
    int64_t value;  // as the editor shows it
  } cases[] = {
      {"<NumberOfCamera>4</NumberOfCamera>", "<NumberOfCamera>70000</NumberOfCamera>",
       "Car Park: Number of Cameras is 70000", 1, 3, "70000", "cameras", 70000},
      {"<NumberOfCamera>1</NumberOfCamera>", "<NumberOfCamera>-5</NumberOfCamera>",
       "Entrance: Number of Cameras is -5,", 0, 3, "-5", "cameras", -5},
      {"<VideoBitRate>3000</VideoBitRate>", "<VideoBitRate>999999999</VideoBitRate>",
       "Car Park: Bit-rate is 999999999", 1, 7, "999999999 kbps", "bitRateKbps", 999999999},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written);
    std::string bytes = FileBytes(kSitePlan);
    const std::string leaf = c.leaf;
    bytes.replace(bytes.find(leaf), leaf.size(), c.written);
    const json opened = json::parse(planner.Open(bytes, "site.xml"));
    ASSERT_TRUE(opened["ok"].get<bool>());
    EXPECT_NE(opened["problems"].get<std::string>().find(c.problem), std::string::npos) << opened;
    const json row = View(planner)["rows"][c.row];
    EXPECT_EQ(row["cells"][c.column], c.cell);
    EXPECT_EQ(row["outOfRange"], json::array({c.column}));
    const json state = json::parse(planner.EditorState(planner.ConfigAt(c.row)));
    EXPECT_EQ(state["config"][c.key], c.value);
    EXPECT_EQ(state["outOfRange"], json::array({c.key}));
    // What the editor shows comes back as the same values.
    ConfigData echoed;
    ApplyConfigJson(state["config"], echoed);
    const ConfigData& held = planner.Current().configs.Slot(static_cast<uint32_t>(c.row));
    for (const NumericInputLimit& limit : kNumericInputLimits)
      EXPECT_EQ(echoed.*limit.field, held.*limit.field);
    // OK asks for a value in range first, and changes nothing till then.
    const std::string before = planner.View();
    const json refused =
        json::parse(planner.Edit(static_cast<size_t>(c.row), state["config"].dump()));
    EXPECT_FALSE(refused["ok"].get<bool>());
    EXPECT_EQ(refused["message"].get<std::string>().rfind("Please type a value in range for:\n", 0),
              0u)
        << refused;
    EXPECT_EQ(planner.View(), before);
    json fixed = state["config"];
    fixed[c.key] = "40";
    EXPECT_TRUE(
        json::parse(planner.Edit(static_cast<size_t>(c.row), fixed.dump()))["ok"].get<bool>());
    EXPECT_EQ(View(planner)["rows"][c.row]["outOfRange"], json::array());
  }
}

// White space around a new name is no part of it: the same name for the duplicate-name rule, and
// the name is kept without it.
TEST_F(PlannerTest, ANameIsTheSameWithWhiteSpaceAroundIt) {
  OpenSite();
  const json refused = json::parse(planner.Add(R"({"name": " Entrance\t"})"));
  EXPECT_FALSE(refused["ok"].get<bool>());
  ASSERT_TRUE(json::parse(planner.Add(R"({"name": "  Dock "})"))["ok"].get<bool>());
  EXPECT_EQ(View(planner)["rows"][3]["cells"][1], "Dock");
  EXPECT_EQ(planner.Current().configs.Slot(3).ConfigName, "Dock");
}

TEST_F(PlannerTest, EveryChangeIsOneStepOfUndoAndUndoingToTheSaveIsNotModified) {
  OpenSite();
  json opened = View(planner);
  json added = json::parse(planner.NewConfig());
  EXPECT_EQ(added["name"], "Config001");
  ASSERT_TRUE(json::parse(planner.Add(added.dump()))["ok"].get<bool>());
  ASSERT_TRUE(json::parse(planner.Edit(0, R"({"cameras": "12", "name": "Renamed"})"))["ok"].get<bool>());
  ASSERT_TRUE(json::parse(planner.Delete({1, 2}))["ok"].get<bool>());
  ASSERT_TRUE(json::parse(planner.SetPlanning(R"({"expectedRecordDurationDays": 60})"))["ok"].get<bool>());
  json view = View(planner);
  EXPECT_TRUE(view["modified"].get<bool>());
  ASSERT_EQ(view["rows"].size(), 2u);
  EXPECT_EQ(view["rows"][0]["cells"][1], "Entrance");  // the editor does not rename
  EXPECT_EQ(view["rows"][0]["cells"][3], "12");
  EXPECT_EQ(view["rows"][1]["cells"][1], "Config001");
  for (int step = 0; step < 4; ++step) EXPECT_TRUE(planner.Undo());
  EXPECT_FALSE(planner.Undo());
  json undone = View(planner);
  EXPECT_TRUE(undone["canRedo"].get<bool>());
  undone.erase("canRedo");
  opened.erase("canRedo");
  EXPECT_EQ(undone, opened);  // modified no more, too
  for (int step = 0; step < 4; ++step) EXPECT_TRUE(planner.Redo());
  EXPECT_EQ(View(planner)["planning"]["expectedRecordDurationDays"], 60.0);
  planner.MarkSaved("copy.xml");
  view = View(planner);
  EXPECT_FALSE(view["modified"].get<bool>());
  EXPECT_EQ(view["fileName"], "copy.xml");
}

TEST_F(PlannerTest, RefusalsSayWhatTheDesktopSaysAndChangeNothing) {
  OpenSite();
  const std::string before = planner.View();
  const struct {
    const char* name;
    std::string outcome;
    const char* message;
  } cases[] = {
      {"duplicate name", planner.Add(R"({"name": "Entrance"})"),
       "The configuration name already exists. Please type another config name"},
      {"edit of no row", planner.Edit(7, "{}"), "Please select configuration to edit"},
      {"delete of nothing", planner.Delete({}), "Please select configuration to delete"},
      {"copy of no row", planner.AddCopy(9, "{}"), "Please select configuration to edit"},
  };
  for (const auto& c : cases) {
    const json outcome = json::parse(c.outcome);
    EXPECT_FALSE(outcome["ok"].get<bool>()) << c.name;
    EXPECT_EQ(outcome["message"], c.message) << c.name;
  }
  EXPECT_EQ(planner.View(), before);
  EXPECT_FALSE(planner.Undo() && planner.Undo() && planner.Undo() && planner.Undo());
}

TEST_F(PlannerTest, DuplicateAddsTheWholeRecordAsTheEditorLeftItUnderTheNextFreeName) {
  OpenSite();
  json proposal = json::parse(planner.CopyProposal(1))["config"];
  EXPECT_EQ(proposal["name"], "Car Park (2)");
  EXPECT_EQ(View(planner)["rows"].size(), 3u);  // nothing added before the editor's OK
  proposal["cameras"] = 9;
  const json outcome = json::parse(planner.AddCopy(1, proposal.dump()));
  ASSERT_TRUE(outcome["ok"].get<bool>()) << outcome;
  json copy = json::parse(planner.ConfigAt(3));
  json source = json::parse(planner.ConfigAt(1));
  EXPECT_EQ(copy["name"], "Car Park (2)");
  EXPECT_EQ(copy["cameras"], 9);
  for (const char* edited : {"name", "cameras"}) {
    copy.erase(edited);
    source.erase(edited);
  }
  EXPECT_EQ(copy, source);
}

TEST_F(PlannerTest, TypingIntoOneInputIsOneStepOfUndo) {
  OpenSite();
  for (const char* days : {"6", "60", "600"}) {
    planner.SetPlanning(std::string(R"({"typing": "days", "expectedRecordDurationDays": )") + days + "}");
  }
  planner.SetDisks(R"({"typing": "reserve", "reservePercent": 1})");
  planner.SetDisks(R"({"typing": "reserve", "reservePercent": 10})");
  EXPECT_EQ(View(planner)["planning"]["expectedRecordDurationDays"], 600.0);
  ASSERT_TRUE(planner.Undo());
  EXPECT_EQ(View(planner)["disks"]["reservePercent"], 5);
  ASSERT_TRUE(planner.Undo());
  EXPECT_EQ(View(planner)["planning"]["expectedRecordDurationDays"], 30.0);
  EXPECT_FALSE(planner.Undo());
  EXPECT_FALSE(View(planner)["modified"].get<bool>());
}

TEST_F(PlannerTest, ARestoredCopyIsUnsavedWork) {
  const json restored = json::parse(planner.Restore(FileBytes(kSitePlan), ""));
  ASSERT_TRUE(restored["ok"].get<bool>());
  const json view = View(planner);
  EXPECT_TRUE(view["modified"].get<bool>());
  EXPECT_EQ(view["fileName"], "");
  EXPECT_EQ(view["rows"].size(), 3u);
}

TEST_F(PlannerTest, RowsCopiedAndExportedAsTheDesktopDoes) {
  std::string outcome;
  EXPECT_TRUE(planner.ExportCsv(&outcome).empty());
  EXPECT_EQ(json::parse(outcome)["message"], "No configurations defined in the tool.");
  OpenSite();
  EXPECT_EQ(planner.ExportCsv(&outcome), ComposeConfigListCsv(planner.Current().configs));
  const std::string rows = planner.CopyRows({2, 0});
  EXPECT_EQ(rows, ComposeConfigListRowsTsv(planner.Current().configs, {2, 0}));
  EXPECT_NE(rows.find("Lobby & Café"), std::string::npos);
}

TEST_F(PlannerTest, TypedNumbersAreJudgedByTheDesktopsRanges) {
  const struct {
    const char* key;
    const char* text;
    const char* context;
    const char* verdict;
    const char* tip;
  } cases[] = {
      {"cameras", "65000", "{}", "fits", ""},
      {"cameras", "70000", "{}", "refused", "Number of Cameras: 0 to 65000"},
      {"cameras", "12a", "{}", "refused", "Only digits are accepted here."},
      {"hoursPerDay", "25", "{}", "refused", "Hours per Day: 0 to 24"},
      {"reservePercent", "51", "{}", "refused", "Reserve: 0 to 50 %"},
      {"availableStorageSpace", "7.5", R"({"unit": "TB"})", "refused",
       "Whole numbers only: 7.5 TB is 7680 GB"},
      {"disksPerArray", "1", R"({"raidLevel": "RAID 10"})", "incomplete",
       "Disks per Array for RAID 10: 4 to 32, in steps of 2"},
      {"diskSizeTB", "0.55", "{}", "refused", "Disk Size: 0.5 to 100 TB, one decimal"},
      {"expectedRecordDurationDays", "30.5", "{}", "fits", ""},
  };
  for (const auto& c : cases) {
    const json verdict = json::parse(planner.CheckTyped(c.key, c.text, c.context));
    EXPECT_EQ(verdict["verdict"], c.verdict) << c.key << " " << c.text;
    EXPECT_EQ(verdict["tip"], c.tip) << c.key << " " << c.text;
  }
}

TEST_F(PlannerTest, TheEditorShowsTheReferenceBitRateAndTheRulesOfItsInputs) {
  json config = json::parse(planner.NewConfig());
  json state = json::parse(planner.EditorState(config.dump()));
  EXPECT_EQ(state["config"]["bitRateKbps"], 1024);
  EXPECT_EQ(state["storagePerDayText"], "11.614 GB");
  EXPECT_EQ(state["limitText"], "");
  config["frameRate"] = "";
  config["recordingMode"] = "Rule Based - On Alarm";
  state = json::parse(planner.EditorState(config.dump()));
  EXPECT_EQ(state["config"]["bitRateKbps"], 64);
  EXPECT_EQ(state["limitText"], "Minimum bitrate limit");
  EXPECT_EQ(state["enabled"]["hoursPerDay"], false);
  EXPECT_EQ(state["enabled"]["preAlarmSeconds"], true);
  EXPECT_EQ(state["enabled"]["bitRateKbps"], false);
}

TEST_F(PlannerTest, ARaidLevelThatChangesTheDisksPerArraySaysSo) {
  const json outcome =
      json::parse(planner.SetDisks(R"({"raidLevel": "RAID 1", "disksPerArray": 8})"));
  ASSERT_TRUE(outcome["ok"].get<bool>());
  EXPECT_NE(outcome.value("tip", std::string()).find("RAID 1"), std::string::npos) << outcome;
  const json disks = View(planner)["disks"];
  EXPECT_EQ(disks["disksPerArray"], 2);
  EXPECT_TRUE(disks["disksPerArrayFixed"].get<bool>());
}

TEST_F(PlannerTest, NothingToSaveOrPrintInAnEmptyPlan) {
  std::string outcome;
  EXPECT_TRUE(planner.Save(&outcome).empty());
  EXPECT_EQ(json::parse(outcome)["message"], "No configurations defined in the tool.");
  EXPECT_TRUE(planner.Report(&outcome).empty());
  EXPECT_FALSE(json::parse(outcome)["ok"].get<bool>());
}

TEST_F(PlannerTest, TheReportIsAPdfNamedForToday) {
  OpenSite();
  std::string outcome;
  const std::string pdf = planner.Report(&outcome);
  EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
  const json result = json::parse(outcome);
  EXPECT_EQ(result["fileName"].get<std::string>().rfind("OstrelStorageSpaceCalculationReport_", 0), 0u);
  EXPECT_EQ(result["namesNotShown"], "");
}

}  // namespace
