// The page's planner: what it shows and keeps is the desktop's, and no change is lost or made
// behind the user's back.
#include "web/bindings/planner.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "calc/config_list_export.h"
#include "calc/input_ranges.h"
#include "calc/measured_settings.h"
#include "config_file/config_file_commands.h"
#include "config_file/config_file_writer.h"
#include "web/bindings/config_json.h"

namespace {

using nlohmann::json;

// Reads the file in binary mode, so that no platform translates its line ends. A path that cannot
// be opened gives an empty string and no error of its own.
std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const std::string kSitePlan = std::string(OSTREL_CLI_PLANS) + "/site.xml";

// Parses a fresh snapshot each time, so an earlier View can be held and compared after later
// changes. Values are compared as JSON, where the order of keys does not matter. The result is not
// const, so a key that is missing reads as null and fails the comparison it is used in.
json View(const Planner& planner) { return json::parse(planner.View()); }

// Googletest builds a new fixture for each test, so each one starts with its own empty planner and
// no steps to undo. A test that needs the site plan calls OpenSite itself.
class PlannerTest : public ::testing::Test {
 protected:
  // The open is itself a step of undo, which tests that count their undos have to include.
  // ASSERT_TRUE needs a function returning void and, when it fails, leaves this helper only, not
  // the test that called it.
  void OpenSite() {
    const json opened = json::parse(planner.Open(FileBytes(kSitePlan), "site.xml"));
    ASSERT_TRUE(opened["ok"].get<bool>()) << opened;
  }
  // Composes the bytes a save would write and drops the outcome text. It is const, so it does not
  // make the plan count as saved; MarkSaved is the separate call that does.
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
  // Cell 1 of a row is the name. An ampersand has to be escaped in XML and the last letter is not
  // ASCII, so this one name checks both the unescaping and the text encoding on the way to the
  // view.
  EXPECT_EQ(view["rows"][2]["cells"][1], "Lobby & Café");
  EXPECT_EQ(view["fileName"], "site.xml");
  EXPECT_FALSE(view["modified"].get<bool>());
  // The desktop's own reading and writing of the same file.
  PlanReadResult read = LoadConfiguration(kSitePlan, Plan{});
  ASSERT_TRUE(read.Succeeded());
  // The page's bytes are compared with the plan read and written again by the core, not with the
  // file itself, so the test does not depend on how site.xml happens to be laid out.
  EXPECT_EQ(Saved(), ComposePlanFile(read.Value()));
  EXPECT_EQ(view["totals"]["storagePerDayText"], CapacityPlanningOf(read.Value()).StoragePerDayText);
}

TEST_F(PlannerTest, ARefusedFileLeavesThePlanAsItWas) {
  OpenSite();
  // Changes the plan before the refused opens, so that it is no longer what site.xml holds. A
  // refusal that reset the plan, the undo steps or the modified mark would then show in the view,
  // which is compared as a whole string.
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
  // Too large: refused before the page reads the file, with the reason Open would give.
  const json large = json::parse(planner.CheckFileSize(300.0 * 1048576, "large.xml"));
  // The size asked about is 300 x 1048576 = 314572800 bytes, over the limit of 256 MiB, which is
  // 268435456 bytes.
  EXPECT_FALSE(large["ok"].get<bool>());
  EXPECT_NE(large["messages"][0]["text"].get<std::string>().find("large.xml: too large"),
            std::string::npos)
      << large;
  EXPECT_NE(large["messages"][0]["text"].get<std::string>().find("256 MiB"), std::string::npos) << large;
  EXPECT_TRUE(json::parse(planner.CheckFileSize(1e6, "small.xml"))["ok"].get<bool>());
  // 1e300 fits in a double but in no 64-bit integer, so a size this large has to be refused
  // without relying on a conversion to an integer.
  EXPECT_FALSE(json::parse(planner.CheckFileSize(1e300, "huge.xml"))["ok"].get<bool>());
  EXPECT_EQ(planner.View(), before);
}

TEST_F(PlannerTest, SaveAsAfterTheBrowserRefusedTheFileProposesAnotherName) {
  OpenSite();
  EXPECT_EQ(planner.ProposedFileName(false), "site.xml");
  // With true the number goes before the extension, so the proposed name still ends in .xml.
  EXPECT_EQ(planner.ProposedFileName(true), "site (2).xml");
}

// As the desktop shows them: named as the file writes them, marked, and kept as they are (the
// reference bit-rate does not replace one outside its range).
TEST_F(PlannerTest, ValuesOutsideTheirRangesAreListedAndMarkedNotChanged) {
  // Each case names a leaf as site.xml has it, the text put in its place, and where the result has
  // to show: a part of the problem text, the row and column in the table, and the key and value in
  // the editor. JSON tells a number from a text, so 70000 is expected as a number and -5 as the
  // text "-5".
  const struct {
    const char* leaf;
    const char* written;
    const char* problem;
    int row;
    int column;
    const char* cell;
    const char* key;
    json value;  // as the editor shows it: a file's text that no count holds as written
  } cases[] = {
      {"<NumberOfCamera>4</NumberOfCamera>", "<NumberOfCamera>70000</NumberOfCamera>",
       "Car Park: Number of Cameras is 70000", 1, 3, "70000", "cameras", 70000},
      {"<NumberOfCamera>1</NumberOfCamera>", "<NumberOfCamera>-5</NumberOfCamera>",
       "Entrance: Number of Cameras is -5,", 0, 3, "-5", "cameras", "-5"},
      {"<VideoBitRate>3000</VideoBitRate>", "<VideoBitRate>999999999</VideoBitRate>",
       "Car Park: Bit-rate is 999999999", 1, 7, "999999999 kbps", "bitRateKbps", 999999999},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written);
    std::string bytes = FileBytes(kSitePlan);
    const std::string leaf = c.leaf;
    // Only the first occurrence is replaced, so the leaf has to occur first in the row the case
    // names. If site.xml lost the leaf, find would give npos and replace would throw
    // std::out_of_range.
    bytes.replace(bytes.find(leaf), leaf.size(), c.written);
    const json opened = json::parse(planner.Open(bytes, "site.xml"));
    ASSERT_TRUE(opened["ok"].get<bool>());
    EXPECT_NE(opened["problems"].get<std::string>().find(c.problem), std::string::npos) << opened;
    const json row = View(planner)["rows"][c.row];
    EXPECT_EQ(row["cells"][c.column], c.cell);
    EXPECT_EQ(row["outOfRange"], json::array({2, c.column}));  // with the storage it keeps
    // Column 2 is marked as well because its figure cannot be worked out from the bad value. rfind
    // with position 0 looks at the start only: it gives 0 when the text begins with the prefix and
    // npos otherwise.
    EXPECT_EQ(row["cells"][2].get<std::string>().rfind("no figure: ", 0), 0u) << row;
    const json state = json::parse(planner.EditorState(planner.ConfigAt(c.row), ""));
    EXPECT_EQ(state["config"][c.key], c.value);
    // The editor's marks are keys such as "cameras", while the marks of a table row above are
    // column numbers.
    EXPECT_EQ(state["outOfRange"], json::array({c.key}));
    // What the editor shows comes back as the same record: no edit, no change.
    const ConfigData& held = planner.Current().configs.Slot(static_cast<uint32_t>(c.row));
    // The copy starts equal to the record, so a difference after ApplyConfigJson can only come
    // from a field it set. The case with -5 matters most: its text has to turn back into exactly
    // what the record held.
    ConfigData echoed = held;
    ApplyConfigJson(state["config"], echoed);
    EXPECT_EQ(echoed, held);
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
    // The new value is sent as text. The cases share it, so 40 has to lie in the range of the
    // bit-rate as well as in that of the cameras.
    fixed[c.key] = "40";
    EXPECT_TRUE(
        json::parse(planner.Edit(static_cast<size_t>(c.row), fixed.dump()))["ok"].get<bool>());
    // No mark is left, not even on column 2: with the input mended, the storage has a figure
    // again.
    EXPECT_EQ(View(planner)["rows"][c.row]["outOfRange"], json::array());
  }
}

// The planning inputs a file held as no number show as written and give no result; typing into
// the other input keeps them (the page sends both), typing into one mends it. A refused file
// names itself.
TEST_F(PlannerTest, PlanningInputsAsWrittenStayUntilTypedInto) {
  std::string bytes = FileBytes(kSitePlan);
  // Replaces what stands between the leaf's first start tag and the next "<". This works for a
  // leaf that is in the file, has no attributes in its start tag and holds text alone.
  const auto put = [&bytes](const std::string& leaf, const std::string& text) {
    const std::string start = "<" + leaf + ">";
    const size_t at = bytes.find(start) + start.size();
    bytes.replace(at, bytes.find('<', at) - at, text);
  };
  put("ExpectedRecordDurationDays", "NaN");
  put("AvailableStorageSpace", "-5");
  ASSERT_TRUE(json::parse(planner.Open(bytes, "site.xml"))["ok"].get<bool>());
  json planning = View(planner)["planning"];
  EXPECT_EQ(planning["expectedText"], "NaN");
  EXPECT_EQ(planning["availableText"], "-5");
  // Each result names the input that keeps it from being worked out: the storage required needs
  // the expected days, the longest recording duration needs the available space. Both inputs are
  // spoiled here, so each text shows which one its result depends on.
  EXPECT_EQ(planning["storageRequiredText"], "no figure: Expected Recording Duration is NaN");
  EXPECT_EQ(planning["maxRecordingDurationText"], "no figure: Available Storage Space is -5");

  // "typing" tells which of the two inputs the user changed. The other one is sent back with the
  // -5 it was showing, and the call has to succeed and keep that value although it gives no
  // result.
  const std::string daysTyped =
      R"({"typing": "expectedRecordDurationDays", "expectedRecordDurationDays": 60,)"
      R"( "availableStorageSpace": -5, "unit": "TB"})";
  ASSERT_TRUE(json::parse(planner.SetPlanning(daysTyped))["ok"].get<bool>());
  planning = View(planner)["planning"];
  EXPECT_EQ(planning["expectedText"], "60");
  EXPECT_EQ(planning["availableText"], "-5");
  EXPECT_EQ(planning["maxRecordingDurationText"], "no figure: Available Storage Space is -5");
  const std::string spaceTyped =
      R"({"typing": "availableStorageSpace", "expectedRecordDurationDays": 60,)"
      R"( "availableStorageSpace": 20, "unit": "TB"})";
  ASSERT_TRUE(json::parse(planner.SetPlanning(spaceTyped))["ok"].get<bool>());
  planning = View(planner)["planning"];
  EXPECT_EQ(planning["availableText"], "20");
  EXPECT_EQ(planning["maxRecordingDurationText"].get<std::string>().find("no figure"),
            std::string::npos);

  // The name says xml and the content begins as a PDF does, so the reason in the message has to
  // come from the bytes and not from the extension.
  const json refused = json::parse(planner.Open("%PDF-1.4\n", "scan.xml"));
  EXPECT_FALSE(refused["ok"].get<bool>());
  EXPECT_NE(refused["message"].get<std::string>().find(
                "scan.xml: not a configuration file: it is a PDF document"),
            std::string::npos)
      << refused;
}

// White space around a new name is no part of it: the same name for the duplicate-name rule, and
// the name is kept without it.
TEST_F(PlannerTest, ANameIsTheSameWithWhiteSpaceAroundIt) {
  OpenSite();
  // Inside the raw string \t is two characters, which the JSON parser turns into one tab. The name
  // therefore has a space before it and a tab after it when it is compared with Entrance.
  const json refused = json::parse(planner.Add(R"({"name": " Entrance\t"})"));
  EXPECT_FALSE(refused["ok"].get<bool>());
  ASSERT_TRUE(json::parse(planner.Add(R"({"name": "  Dock "})"))["ok"].get<bool>());
  EXPECT_EQ(View(planner)["rows"][3]["cells"][1], "Dock");
  // The test takes slot 3 to be the record shown in row 3, right after an open and one add. Other
  // tests ask SlotOfRow for the slot that belongs to a row.
  EXPECT_EQ(planner.Current().configs.Slot(3).ConfigName, "Dock");
}

TEST_F(PlannerTest, EveryChangeIsOneStepOfUndoAndUndoingToTheSaveIsNotModified) {
  OpenSite();
  json opened = View(planner);
  json added = json::parse(planner.NewConfig());
  EXPECT_EQ(added["name"], "Config001");
  ASSERT_TRUE(json::parse(planner.Add(added.dump()))["ok"].get<bool>());
  // The count arrives as text and the new name is to be ignored. The edit still succeeds and
  // counts as one step.
  ASSERT_TRUE(json::parse(planner.Edit(0, R"({"cameras": "12", "name": "Renamed"})"))["ok"].get<bool>());
  // The indices are those before the delete and are taken together. Of Entrance, Car Park, Lobby &
  // Café and Config001, rows 1 and 2 go, and Config001 moves up to row 1.
  ASSERT_TRUE(json::parse(planner.Delete({1, 2}))["ok"].get<bool>());
  ASSERT_TRUE(json::parse(planner.SetPlanning(R"({"expectedRecordDurationDays": 60})"))["ok"].get<bool>());
  json view = View(planner);
  EXPECT_TRUE(view["modified"].get<bool>());
  ASSERT_EQ(view["rows"].size(), 2u);
  EXPECT_EQ(view["rows"][0]["cells"][1], "Entrance");  // the editor does not rename
  EXPECT_EQ(view["rows"][0]["cells"][3], "12");
  EXPECT_EQ(view["rows"][1]["cells"][1], "Config001");
  // Add, Edit, Delete and SetPlanning are four steps, so four undos lead back to the plan just
  // after the open.
  for (int step = 0; step < 4; ++step) EXPECT_TRUE(planner.Undo());
  json undone = View(planner);
  EXPECT_TRUE(undone["canRedo"].get<bool>());
  // Only the redo keys are left out, since four steps can be redone now and none could be then.
  // The undo keys stay in the comparison, so the next undo has to be the open again.
  for (json* v : {&undone, &opened}) {
    v->erase("canRedo");
    v->erase("redoName");
    v->erase("redoTip");
  }
  EXPECT_EQ(undone, opened);  // modified no more, too
  EXPECT_TRUE(planner.Undo());  // the open itself
  EXPECT_FALSE(planner.Undo());
  EXPECT_TRUE(planner.Redo());
  for (int step = 0; step < 4; ++step) EXPECT_TRUE(planner.Redo());
  EXPECT_EQ(View(planner)["planning"]["expectedRecordDurationDays"], 60.0);
  // All five steps are redone at this point. MarkSaved makes this state the saved one and gives
  // the plan its new file name.
  planner.MarkSaved("copy.xml");
  view = View(planner);
  EXPECT_FALSE(view["modified"].get<bool>());
  EXPECT_EQ(view["fileName"], "copy.xml");
}

TEST_F(PlannerTest, RefusalsSayWhatTheDesktopSaysAndChangeNothing) {
  OpenSite();
  const std::string before = planner.View();
  // The refused calls run here, while the array is being filled, and not in the loop below. The
  // view to compare with therefore has to be taken before this point.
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
  // The open is the only step, so the first Undo succeeds and the second gives false, which ends
  // the chain. All four could succeed only if refused calls had left steps behind.
  EXPECT_FALSE(planner.Undo() && planner.Undo() && planner.Undo() && planner.Undo());
}

TEST_F(PlannerTest, DuplicateAddsTheWholeRecordAsTheEditorLeftItUnderTheNextFreeName) {
  OpenSite();
  json proposal = json::parse(planner.CopyProposal(1))["config"];
  EXPECT_EQ(proposal["name"], "Car Park (2)");
  EXPECT_EQ(View(planner)["rows"].size(), 3u);  // nothing added before the editor's OK
  proposal["cameras"] = 9;
  // The row says which record is copied, and the JSON carries what the editor changed on top of
  // it. The copy lands in row 3, after the three rows of the site plan.
  const json outcome = json::parse(planner.AddCopy(1, proposal.dump()));
  ASSERT_TRUE(outcome["ok"].get<bool>()) << outcome;
  json copy = json::parse(planner.ConfigAt(3));
  json source = json::parse(planner.ConfigAt(1));
  EXPECT_EQ(copy["name"], "Car Park (2)");
  EXPECT_EQ(copy["cameras"], 9);
  // Only the two values that are meant to differ are removed, so any other value the editor shows
  // that got lost or altered in the copy fails the comparison.
  for (const char* edited : {"name", "cameras"}) {
    copy.erase(edited);
    source.erase(edited);
  }
  EXPECT_EQ(copy, source);
}

TEST_F(PlannerTest, TypingIntoOneInputIsOneStepOfUndo) {
  OpenSite();
  // These are the values the input holds while 600 is typed key by key. The three calls share one
  // "typing" name, so they merge into one step, and the undo goes from 600 straight back to 30.
  for (const char* days : {"6", "60", "600"}) {
    planner.SetPlanning(std::string(R"({"typing": "days", "expectedRecordDurationDays": )") + days + "}");
  }
  // Another "typing" name starts a new step, and the 1 and 10 that follow merge into it. The first
  // undo therefore takes back the reserve alone, from 10 to 5, and leaves the 600 days.
  planner.SetDisks(R"({"typing": "reserve", "reservePercent": 1})");
  planner.SetDisks(R"({"typing": "reserve", "reservePercent": 10})");
  EXPECT_EQ(View(planner)["planning"]["expectedRecordDurationDays"], 600.0);
  ASSERT_TRUE(planner.Undo());
  EXPECT_EQ(View(planner)["disks"]["reservePercent"], 5);
  ASSERT_TRUE(planner.Undo());
  EXPECT_EQ(View(planner)["planning"]["expectedRecordDurationDays"], 30.0);
  EXPECT_FALSE(View(planner)["modified"].get<bool>());
  ASSERT_TRUE(planner.Undo());  // the open
  EXPECT_EQ(View(planner)["rows"].size(), 0u);
}

// As the desktop's merged typing: keys that bring an input back to where the typing began leave
// no step, and the plan is as saved again.
TEST_F(PlannerTest, TypingBackToWhereItBeganLeavesNoStep) {
  OpenSite();
  // Sends the value under the same "typing" name each time, so that calls in a row can merge. The
  // method is made a std::string before it is compared, because comparing two char pointers would
  // compare addresses. Inside the lambda, json is the text being sent and hides the type of that
  // name.
  const auto typed = [this](const char* method, const std::string& given) {
    const std::string json = std::string(R"({"typing": "input", )") + given + "}";
    return method == std::string("disks") ? planner.SetDisks(json) : planner.SetPlanning(json);
  };
  // In the days case the plan holds 30, and the calls bring 3, 300 and 30. The first two make a
  // change and the last one cancels it, so the merged step has to disappear.
  const struct {
    const char* name;
    const char* method;
    std::vector<std::string> keys;  // the values one after the other, the last the first again
  } cases[] = {
      {"available", "planning",
       {R"("availableStorageSpace": 105)", R"("availableStorageSpace": 10)"}},
      {"days", "planning",
       {R"("expectedRecordDurationDays": 3)", R"("expectedRecordDurationDays": 300)",
        R"("expectedRecordDurationDays": 30)"}},
      {"disk size", "disks", {R"("diskSizeTB": 8.5)", R"("diskSizeTB": 8)"}},
  };
  for (const auto& c : cases) {
    const json before = View(planner);
    const std::string first = c.keys.back();
    // The value the case returns to is the plan's own.
    typed(c.method, first);
    // Sending the value the plan already has must leave the whole view alone, undo state included.
    // This also guards the case itself: if site.xml held another value, the test would stop here
    // and not fail later for an unclear reason.
    ASSERT_EQ(View(planner), before) << c.name;
    for (const std::string& key : c.keys) typed(c.method, key);
    json after = View(planner);
    // From the second case on, the undo that ended the case before has left something to redo, and
    // typing discards it. That is why the redo keys cannot be compared.
    json was = before;
    // What was undone before the typing is gone, as after any step.
    for (json* v : {&after, &was}) {
      v->erase("canRedo");
      v->erase("redoName");
      v->erase("redoTip");
    }
    EXPECT_EQ(after, was) << c.name;  // not modified, and undo goes to the open
    // Typing on after that is a step from the plan as it was.
    typed(c.method, c.keys.front());
    EXPECT_TRUE(View(planner)["modified"].get<bool>()) << c.name;
    ASSERT_TRUE(planner.Undo()) << c.name;
    EXPECT_EQ(View(planner)["modified"], false) << c.name;
    // Three rows show that the undo took back the typing alone. Without a step of its own, the
    // undo would have reached the open and left the plan without rows.
    EXPECT_EQ(View(planner)["rows"].size(), 3u) << c.name;
  }
}

// Open is one step, as the desktop's Load: undone, the replaced plan with its file and unsaved;
// the file name goes with the open, not with the changes after it.
TEST_F(PlannerTest, OpenIsOneStepOfUndo) {
  // Gives the planner unsaved work without a file, so that the undo of the open has a plan to
  // bring back and a modified mark to restore.
  ASSERT_TRUE(json::parse(planner.Add(planner.NewConfig()))["ok"].get<bool>());
  const json untitled = View(planner);
  OpenSite();
  EXPECT_TRUE(View(planner)["canUndo"].get<bool>());
  ASSERT_TRUE(planner.Undo());
  json view = View(planner);
  EXPECT_EQ(view["rows"], untitled["rows"]);
  EXPECT_EQ(view["fileName"], "");
  EXPECT_TRUE(view["modified"].get<bool>());
  ASSERT_TRUE(planner.Redo());
  view = View(planner);
  EXPECT_EQ(view["rows"].size(), 3u);
  EXPECT_EQ(view["fileName"], "site.xml");
  EXPECT_FALSE(view["modified"].get<bool>());

  planner.MarkSaved("renamed.xml");
  ASSERT_TRUE(json::parse(planner.SetProject(R"({"name": "Depot"})"))["ok"].get<bool>());
  ASSERT_TRUE(planner.Undo());
  EXPECT_EQ(View(planner)["fileName"], "renamed.xml");
  ASSERT_TRUE(planner.Undo());
  EXPECT_EQ(View(planner)["fileName"], "");
  ASSERT_TRUE(planner.Redo());
  // The name given by MarkSaved stays with the step of the open: redoing that step brings back
  // renamed.xml, not the site.xml it was opened as. The redone plan is the one that was saved, so
  // it is not modified.
  EXPECT_EQ(View(planner)["fileName"], "renamed.xml");
  EXPECT_FALSE(View(planner)["modified"].get<bool>());

  // A copy of unsaved work restored is a new start.
  ASSERT_TRUE(json::parse(planner.Restore(FileBytes(kSitePlan), ""))["ok"].get<bool>());
  EXPECT_FALSE(View(planner)["canUndo"].get<bool>());
}

// The page's copy of unsaved work holds every plan, one without configurations too, and
// reads back as it was.
TEST_F(PlannerTest, TheCopyOfUnsavedWorkHoldsAPlanWithoutConfigurations) {
  OpenSite();
  // Changes the reserve so that the copy has something to carry once the rows are gone.
  ASSERT_TRUE(json::parse(planner.SetDisks(R"({"reservePercent": 12})"))["ok"].get<bool>());
  ASSERT_TRUE(json::parse(planner.Delete({0, 1, 2}))["ok"].get<bool>());
  std::string outcome;
  // Save gives no bytes for a plan without configurations, so the copy of unsaved work cannot come
  // from it. CopyBytes has to write such a plan all the same.
  EXPECT_TRUE(planner.Save(&outcome).empty());
  const std::string copy = planner.CopyBytes();
  ASSERT_FALSE(copy.empty());
  Planner later;
  const json restored = json::parse(later.Restore(copy, "site.xml"));
  ASSERT_TRUE(restored["ok"].get<bool>()) << restored;
  json view = View(later);
  EXPECT_TRUE(view["modified"].get<bool>());
  EXPECT_EQ(view["rows"].size(), 0u);
  json shown = View(planner);
  // These keys follow from each planner's own history and differ by right: one plan was opened and
  // changed, the other was restored. Everything else has to match, the file name too, since
  // Restore was given site.xml.
  for (json* v : {&view, &shown})
    for (const char* key : {"modified", "canUndo", "canRedo", "undoName", "redoName", "undoTip", "redoTip", "title"})
      v->erase(key);
  EXPECT_EQ(view, shown);
  EXPECT_EQ(later.CopyBytes(), copy);
}

TEST_F(PlannerTest, ARestoredCopyIsUnsavedWork) {
  const json restored = json::parse(planner.Restore(FileBytes(kSitePlan), ""));
  ASSERT_TRUE(restored["ok"].get<bool>());
  const json view = View(planner);
  // The same bytes count as saved when they come through Open. Restore has to mark them as
  // modified, or the user could leave the page without being asked about them.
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
  // The rows are asked for out of order on purpose. The core gets the same list, so whatever order
  // it writes them in, the page has to give the same.
  const std::string rows = planner.CopyRows({2, 0});
  EXPECT_EQ(rows, ComposeConfigListRowsTsv(planner.Current().configs, {2, 0}));
  EXPECT_NE(rows.find("Lobby & Café"), std::string::npos);
}

TEST_F(PlannerTest, TypedNumbersAreJudgedByTheDesktopsRanges) {
  // "incomplete" is for a text that typing on can still bring into range: 1 disk for RAID 10 may
  // become 12. "refused" is for one that cannot, as 25 hours against a limit of 24. The context
  // gives what a range depends on, here the unit or the RAID level; 7.5 TB is refused as a
  // fraction although 7.5 x 1024 = 7680 GB is whole.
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
  json state = json::parse(planner.EditorState(config.dump(), ""));
  EXPECT_EQ(state["config"]["bitRateKbps"], 1024);
  EXPECT_EQ(state["storagePerDayText"], "11.614 GB");
  EXPECT_EQ(state["limitText"], "");
  // Taken before the two changes below, because the second EditorState call is given the earlier
  // configuration along with the changed one.
  const std::string before = config.dump();
  config["frameRate"] = "";
  config["recordingMode"] = "Rule Based - On Alarm";
  state = json::parse(planner.EditorState(config.dump(), before));
  EXPECT_EQ(state["config"]["bitRateKbps"], 64);
  EXPECT_EQ(state["limitText"], "Minimum bitrate limit");
  // The recording mode decides which inputs can be typed into: recording on alarm turns the hours
  // per day off and the pre-alarm seconds on.
  EXPECT_EQ(state["enabled"]["hoursPerDay"], false);
  EXPECT_EQ(state["enabled"]["preAlarmSeconds"], true);
  EXPECT_EQ(state["enabled"]["bitRateKbps"], false);
}

TEST_F(PlannerTest, ARaidLevelThatChangesTheDisksPerArraySaysSo) {
  // RAID 1 takes exactly two disks, so the 8 sent along with it becomes 2. The call succeeds all
  // the same, and the tip is what tells the user that the number changed.
  const json outcome =
      json::parse(planner.SetDisks(R"({"raidLevel": "RAID 1", "disksPerArray": 8})"));
  ASSERT_TRUE(outcome["ok"].get<bool>());
  EXPECT_NE(outcome.value("tip", std::string()).find("RAID 1"), std::string::npos) << outcome;
  const json disks = View(planner)["disks"];
  EXPECT_EQ(disks["disksPerArray"], 2);
  EXPECT_TRUE(disks["disksPerArrayFixed"].get<bool>());
}

// site.xml with Car Park's bit-rate measured, as the desktop's Measure leaves it.
std::string MeasuredSite(Plan* plan) {
  PlanReadResult read = LoadConfiguration(kSitePlan, Plan{});
  // ASSERT_TRUE cannot be used here, because it returns without a value and this function returns
  // a string.
  EXPECT_TRUE(read.Succeeded());
  *plan = read.Value();
  ConfigData& carPark = plan->configs.Slot(*plan->configs.SlotOfRow(1));
  MeasuredRecording day;
  day.FileName = "day.mp4";
  day.Date = "2026-12-14";
  day.Hours = 24;
  day.Codec = "H.264";
  day.Width = 1920;
  day.Height = 1080;
  day.FrameRate = 25;
  day.DurationSeconds = 600;
  // The figures agree with one another: 600 seconds at 25 frames a second are 15000 frames. With a
  // single recording, its average and peak are also those of the whole measurement.
  day.Frames = 15000;
  day.AverageKbps = 4047.625;
  day.PeakKbps = 5712.75;
  carPark.Measurement.Recordings = {day};
  carPark.Measurement.AverageKbps = day.AverageKbps;
  carPark.Measurement.PeakKbps = day.PeakKbps;
  carPark.AutoCalBitRate = false;
  // The measured average of 4047.625 kbps rounded to a whole number. The bit-rate has to match the
  // measurement and the automatic one has to be off, or the measurement would count as stale and
  // be dropped.
  carPark.VideoBitRate = 4048;
  return ComposePlanFile(*plan);
}

// The editor's OK (Edit, and Duplicate's AddCopy) keeps a measurement only while the bit-rate
// is still the measured one: the peak and the saved file are then the desktop's.
TEST_F(PlannerTest, AnEditedBitRateDropsTheMeasurementItNoLongerMatches) {
  const struct {
    const char* name;
    const char* edited;
    bool kept;
  } cases[] = {
      {"another bit-rate", R"({"bitRateKbps": "3000"})", false},
      {"automatic bit-rate", R"({"autoBitRate": true})", false},
      {"another count of cameras", R"({"cameras": 9})", true},
  };
  for (const auto& c : cases) {
    for (const bool copy : {false, true}) {
      Plan plan;
      const std::string bytes = MeasuredSite(&plan);
      ASSERT_TRUE(json::parse(planner.Open(bytes, "measured.xml"))["ok"].get<bool>());
      // The plan has to start with a measured peak, or the check further down that the peak goes
      // away would prove nothing.
      ASSERT_NE(View(planner)["totals"]["networkPeakText"], "") << c.name;
      json config = json::parse(planner.ConfigAt(1));
      // Replaces only the keys the case names and keeps the rest of the record as the editor
      // showed it. A copy also needs a free name, or AddCopy would refuse it for the wrong reason.
      config.update(json::parse(c.edited));
      if (copy) config["name"] = "Car Park (2)";
      const json outcome =
          json::parse(copy ? planner.AddCopy(1, config.dump()) : planner.Edit(1, config.dump()));
      ASSERT_TRUE(outcome["ok"].get<bool>()) << c.name << outcome;
      // The desktop's OK on the same record.
      ConfigData desktop = plan.configs.Slot(*plan.configs.SlotOfRow(1));
      ApplyConfigJson(config, desktop);
      DropStaleMeasurement(desktop);
      const ConfigData& page = planner.Current().configs.Slot(
          *planner.Current().configs.SlotOfRow(copy ? 3 : 1));
      EXPECT_EQ(page.Measurement, desktop.Measurement) << c.name << copy;
      EXPECT_EQ(page.Measurement.IsEmpty(), !c.kept) << c.name << copy;
      if (!copy) {
        // Puts the page's record into the plan that was composed for the desktop. Equal files then
        // show that the edit changed nothing outside this one record.
        plan.configs.Slot(*plan.configs.SlotOfRow(1)) = page;
        EXPECT_EQ(Saved(), ComposePlanFile(plan)) << c.name;
        EXPECT_EQ(View(planner)["totals"]["networkPeakText"] == "", !c.kept) << c.name;
      }
    }
  }
}

// What is typed into the project details is kept as the desktop's dialog keeps it; details
// from a file stay as the file has them.
TEST_F(PlannerTest, ProjectDetailsAreKeptAsTheDesktopsDialogKeepsThem) {
  // The one-line details lose the white space at both ends. The notes lose the line breaks at
  // their end but keep the one between the two lines.
  ASSERT_TRUE(json::parse(planner.SetProject(
      R"({"name": "  Harbour Depot  ", "customer": " Ostrel ", "preparedBy": "\tJ. L.",
          "notes": "North gate\nSouth quay\n\n"})"))["ok"].get<bool>());
  const ProjectDetails kept{"Harbour Depot", "Ostrel", "J. L.", "North gate\nSouth quay"};
  EXPECT_EQ(planner.Current().project, kept);
  EXPECT_EQ(View(planner)["project"]["notes"], kept.Notes);
  // Takes back the only step there is, so that the check of canUndo below can show that white
  // space alone adds none.
  EXPECT_TRUE(planner.Undo());
  // White space alone is no change.
  EXPECT_TRUE(json::parse(planner.SetProject(R"({"name": " ", "notes": "\n"})"))["ok"].get<bool>());
  EXPECT_TRUE(planner.Current().project.IsEmpty());
  EXPECT_FALSE(View(planner)["canUndo"].get<bool>());

  // A file's own details, untrimmed.
  Plan plan;
  // Only the plan is wanted here. The bytes returned are ignored, because the project details are
  // set afterwards and the file is composed again.
  MeasuredSite(&plan);
  plan.project = {"  Harbour Depot  ", " Ostrel ", "", "North gate\n\n"};
  const std::string bytes = ComposePlanFile(plan);
  ASSERT_TRUE(json::parse(planner.Open(bytes, "details.xml"))["ok"].get<bool>());
  EXPECT_EQ(planner.Current().project, plan.project);
  EXPECT_EQ(Saved(), bytes);
}

// Up and Down in the disk inputs step as the desktop's spin boxes: half a terabyte for the disk
// size, the level's step for the disks per array.
TEST_F(PlannerTest, TheViewGivesTheDiskInputsStepsForTheLevelShown) {
  // RAID 10 goes 4, 6, 8 and so on up to 32, hence the step of 2. RAID 1 has the same minimum and
  // maximum, so its number of disks is fixed.
  const struct {
    const char* level;
    double minimum;
    double maximum;
    double step;
  } cases[] = {
      {"RAID 5", 3, 32, 1},
      {"RAID 10", 4, 32, 2},
      {"RAID 1", 2, 2, 1},
  };
  for (const auto& c : cases) {
    planner.SetDisks(json{{"raidLevel", c.level}}.dump());
    const json ranges = View(planner)["disks"]["ranges"];
    EXPECT_EQ(ranges["diskSizeTB"]["step"], 0.5) << c.level;
    EXPECT_EQ(ranges["diskSizeTB"]["decimals"], 1) << c.level;
    const json& disks = ranges["disksPerArray"];
    EXPECT_EQ(disks["minimum"], c.minimum) << c.level;
    EXPECT_EQ(disks["maximum"], c.maximum) << c.level;
    EXPECT_EQ(disks["step"], c.step) << c.level;
    EXPECT_EQ(disks["tip"], RangeTip(DisksPerArrayInputRange(*RaidLevelFromText(c.level))));
    // Vocabularies has to give the range for the level just set, so it is asked again for each
    // level and compared with the view.
    EXPECT_EQ(json::parse(planner.Vocabularies())["ranges"]["disksPerArray"], disks) << c.level;
  }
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
  // Only the start of the name is compared, as the rest changes with the day the test runs.
  EXPECT_EQ(result["fileName"].get<std::string>().rfind("OstrelStorageSpaceCalculationReport_", 0), 0u);
  EXPECT_EQ(result["namesNotShown"], "");
}

}  // namespace

namespace {

json Parsed(const std::string& text) { return json::parse(text); }

}  // namespace

// The page's Rename and New plan: each one step of undo, asked about and refused with the core's
// texts; the page's own lines come from the module too.
TEST_F(PlannerTest, RenameAndNewPlanAreStepsOfTheCore) {
  OpenSite();
  const json renamed = Parsed(planner.Rename(1, "  Gate  "));
  // "changed" is apart from "ok": giving a row the name it already has, as further down, reports
  // no change, while a name that another row holds is refused.
  ASSERT_TRUE(renamed["changed"].get<bool>()) << renamed;
  EXPECT_EQ(View(planner)["rows"][1]["cells"][1], "Gate");
  EXPECT_EQ(View(planner)["undoTip"], "Undo Rename Car Park to Gate");
  const json taken = Parsed(planner.Rename(1, "Entrance"));
  EXPECT_FALSE(taken["ok"].get<bool>());
  EXPECT_EQ(taken["messages"][0]["title"], "Validation Error");
  EXPECT_EQ(Parsed(planner.Rename(1, "Gate"))["changed"], false);

  const json asked = Parsed(planner.UnsavedWorkQuestion("newPlan"));
  EXPECT_EQ(asked["question"]["text"], "Save changes to site.xml before starting a new plan?");
  EXPECT_TRUE(asked["question"]["defaultYes"].get<bool>());
  ASSERT_TRUE(Parsed(planner.NewPlan())["changed"].get<bool>());
  json view = View(planner);
  EXPECT_EQ(view["rows"].size(), 0u);
  EXPECT_EQ(view["title"], "Untitled - Ostrel Storage Space Calculator");
  EXPECT_EQ(view["undoName"], "New Plan");
  // A new plan has nothing to lose, so there is no question before loading, although the plan has
  // never been saved to a file.
  EXPECT_TRUE(Parsed(planner.UnsavedWorkQuestion("loading"))["question"].is_null());
  ASSERT_TRUE(planner.Undo());
  view = View(planner);
  EXPECT_EQ(view["rows"][1]["cells"][1], "Gate");
  // Undoing the new plan brings back the file name too. The asterisk is there because the rename
  // before it was not saved.
  EXPECT_EQ(view["title"], "site.xml* - Ostrel Storage Space Calculator");
}

// Delete takes the selected row, also where another row has its name.
TEST_F(PlannerTest, DeleteTakesTheSelectedRowAmongSameNamedRows) {
  OpenSite();
  std::string bytes = Saved();
  const std::string::size_type at = bytes.find("Car Park");
  ASSERT_NE(at, std::string::npos);
  // Add and Rename refuse a name that is taken, so the twin rows have to come from a file. Both
  // names are eight characters long. The rows can then be told apart by their cameras: the first
  // has 1, the one to be deleted has 4.
  bytes.replace(at, 8, "Entrance");
  ASSERT_TRUE(Parsed(planner.Open(bytes, "twins.xml"))["ok"].get<bool>());
  const json asked = Parsed(planner.DeleteQuestion({1}));
  EXPECT_EQ(asked["question"]["text"], "Do you want to remove the selected configuration?");
  EXPECT_EQ(asked["question"]["detail"], "Entrance");
  EXPECT_FALSE(asked["question"]["defaultYes"].get<bool>());
  ASSERT_TRUE(Parsed(planner.Delete({1}))["changed"].get<bool>());
  const json view = View(planner);
  ASSERT_EQ(view["rows"].size(), 2u);
  EXPECT_EQ(view["rows"][0]["cells"][3], "1");  // the first Entrance, one camera, stays
  EXPECT_EQ(view["rows"][1]["cells"][1], "Lobby & Café");
  EXPECT_EQ(Parsed(planner.DeleteQuestion({}))["messages"][0]["text"],
            "Please select configuration to delete");
}

TEST_F(PlannerTest, ThePageTakesItsTextsFromTheCore) {
  const json texts = Parsed(planner.Texts());
  EXPECT_EQ(texts["selectToEdit"]["text"], "Please select configuration to edit");
  EXPECT_EQ(texts["cancelAdd"]["defaultYes"], false);
  EXPECT_EQ(Parsed(planner.RestoreOffer("", "1/5/2027, 3:00 AM"))["text"],
            "This browser kept a copy of work that was not saved: Untitled, 1/5/2027, 3:00 AM.\n"
            "Restore it?");
  EXPECT_EQ(planner.ProgressText("open", "site.xml"), "Loading site.xml\u2026");
  EXPECT_EQ(planner.ProgressText("undo", ""), "");
  // The first argument says whether the font was accepted. When it was not, the answer carries
  // both the message and the shorter tip.
  const json refused = Parsed(planner.FontTaken(false, "notes.ttf"));
  EXPECT_EQ(refused["messages"][0]["text"],
            "notes.ttf is not a TrueType font that the report can draw with: it is not used.");
  EXPECT_EQ(refused["tip"], "The report cannot use this file as a TrueType font.");
  EXPECT_TRUE(Parsed(planner.FontTaken(true, "font.ttf"))["ok"].get<bool>());
}

// The page keeps room for each result's longest forms, by the id of the output that shows it.
TEST_F(PlannerTest, ThePageKeepsRoomForTheLongestFormOfEveryResult) {
  const json longest = Parsed(planner.Texts())["longestResults"];
  for (const char* id : {"cameras", "networkLoadText", "averageWriteRateText", "planText",
                         "storageRequiredText", "maxRecordingDurationText"}) {
    ASSERT_TRUE(longest.contains(id)) << id;
    EXPECT_FALSE(longest[id].empty()) << id;
  }
  // A measured plan adds "(measured)" to the network load. Room has to be kept for that longer
  // text, or the output would not fit once a measurement is applied.
  EXPECT_NE(longest["networkLoadText"][0].get<std::string>().find("(measured)"), std::string::npos);
}
