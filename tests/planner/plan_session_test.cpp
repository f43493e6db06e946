// Every command of a plan, once for both front ends: what it does to the plan, the step it
// leaves and its name, and undo and redo back.
#include "planner/plan_session.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "config_file/config_file_commands.h"
#include "config_file/xml_wrappers.h"
#include "planner/texts.h"

namespace {

using planner::Outcome;
using planner::PlanSession;

// The folder comes from the build as a string literal. Making it a std::string first lets the file
// name be added with a plus.
const std::string kSitePlan = std::string(OSTREL_CLI_PLANS) + "/site.xml";

// All other fields keep their defaults, so two records with the same name and camera count are
// equal. The case of an edit without a change relies on this.
ConfigData Named(const std::string& name, uint32_t cameras = 1) {
  ConfigData record;
  record.ConfigName = name;
  record.NumberOfCamera = cameras;
  return record;
}

// A plan of these configurations, in this order, as a file may hold them (names alike too).
Plan PlanOf(const std::vector<ConfigData>& records) {
  Plan plan;
  // The growth step leaves free slots after the records, and gives an empty list some capacity as
  // well.
  plan.configs.SetCapacity(static_cast<uint32_t>(records.size()) + CameraConfigs::kGrowthStep);
  for (uint32_t slot = 0; slot < records.size(); ++slot) {
    plan.configs.RestoreConfig(slot, records[slot]);
  }
  return plan;
}

// Names come in slot order and free slots are passed over, so the list reads like the rows on
// show.
std::vector<std::string> NamesOf(const Plan& plan) {
  std::vector<std::string> names;
  plan.configs.ForEachInUse([&](uint32_t, const ConfigData& c) { names.push_back(c.ConfigName); });
  return names;
}

// The camera count tells rows of the same name apart. Names alone could not show which Lobby was
// deleted or brought back.
std::vector<uint32_t> CamerasOf(const Plan& plan) {
  std::vector<uint32_t> cameras;
  plan.configs.ForEachInUse([&](uint32_t, const ConfigData& c) { cameras.push_back(c.NumberOfCamera); });
  return cameras;
}

// One command with what it should leave behind. The kind, the step name and the names are all
// checked, since a refused command and one without effect leave the same plan.
struct CommandCase {
  const char* name;
  std::function<Outcome(PlanSession&)> command;
  Outcome::Kind kind;
  std::string step;  // the undo step's name; "" when none is left
  std::vector<std::string> namesAfter;
};

TEST(PlanSessionCommands, EachLeavesOneNamedStepThatUndoAndRedoTakeBackAndAgain) {
  // The two Lobby rows have 1 and 4 cameras, so a command that went by name instead of by row
  // would be caught.
  const Plan start = PlanOf({Named("Entrance"), Named("Lobby"), Named("Lobby", 4)});
  const std::vector<std::string> startNames = NamesOf(start);
  // Names are trimmed before they are compared or stored: "  Car Park " is added as "Car Park",
  // and "Entrance " clashes with "Entrance". Edit keeps the row's name whatever the record says,
  // so "ignored" never appears and only the 9 cameras are taken over. A step is named after the
  // row as it was before the command, as in "Rename Lobby to Hall".
  const std::vector<CommandCase> cases = {
      {"add", [](PlanSession& s) { return s.Add(Named("  Car Park ")); }, Outcome::Kind::Changed,
       "Add Car Park", {"Entrance", "Lobby", "Lobby", "Car Park"}},
      {"add a name taken", [](PlanSession& s) { return s.Add(Named("Entrance ")); },
       Outcome::Kind::Refused, "", startNames},
      {"edit", [](PlanSession& s) { return s.Edit(0, Named("ignored", 9)); },
       Outcome::Kind::Changed, "Edit Entrance", startNames},
      {"edit without a change", [](PlanSession& s) { return s.Edit(0, Named("Entrance")); },
       Outcome::Kind::Unchanged, "", startNames},
      {"edit of no row", [](PlanSession& s) { return s.Edit(std::nullopt, Named("x")); },
       Outcome::Kind::Refused, "", startNames},
      {"rename", [](PlanSession& s) { return s.Rename(1, " Hall "); }, Outcome::Kind::Changed,
       "Rename Lobby to Hall", {"Entrance", "Hall", "Lobby"}},
      {"rename to a name taken", [](PlanSession& s) { return s.Rename(1, "Entrance"); },
       Outcome::Kind::Refused, "", startNames},
      {"rename to nothing", [](PlanSession& s) { return s.Rename(1, "  "); },
       Outcome::Kind::Refused, "", startNames},
      {"rename to itself", [](PlanSession& s) { return s.Rename(0, "Entrance"); },
       Outcome::Kind::Unchanged, "", startNames},
      {"rename of a name alike but for spaces", [](PlanSession& s) { return s.Rename(0, "Entrance "); },
       Outcome::Kind::Unchanged, "", startNames},
      {"delete the second of two named alike", [](PlanSession& s) { return s.Delete({2}); },
       Outcome::Kind::Changed, "Delete Lobby", {"Entrance", "Lobby"}},
      {"delete two", [](PlanSession& s) { return s.Delete({0, 2}); }, Outcome::Kind::Changed,
       "Delete 2 Configurations", {"Lobby"}},
      {"delete nothing selected", [](PlanSession& s) { return s.Delete({}); },
       Outcome::Kind::Refused, "", startNames},
      {"new plan", [](PlanSession& s) { return s.NewPlan(); }, Outcome::Kind::Changed, "New Plan",
       {}},
  };
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a session of its own, so the undo name can only come from the command under
    // test.
    PlanSession session(start);
    const Outcome outcome = c.command(session);
    EXPECT_EQ(outcome.kind, c.kind);
    // Messages come with a refusal and only then; a command without effect stays silent.
    EXPECT_EQ(outcome.Refused(), !outcome.messages.empty());
    EXPECT_EQ(session.UndoName(), c.step);
    // A new plan changes the session but holds no unsaved work, so it is the one change here that
    // does not count as modified.
    EXPECT_EQ(session.Modified(), outcome.DidChange() && c.step != "New Plan");
    EXPECT_EQ(NamesOf(session.Current()), c.namesAfter);
    // Refused and unchanged commands left no step, so there is nothing to take back.
    if (!outcome.DidChange()) continue;
    // This has to be a copy, because the undo below replaces the session's current plan.
    const Plan after = session.Current();
    ASSERT_TRUE(session.Undo().DidChange());
    EXPECT_EQ(NamesOf(session.Current()), startNames);
    // For the edit the names are the same before and after; only the cameras, 9, 1, 4 back to 1,
    // 1, 4, show that the undo worked.
    EXPECT_EQ(CamerasOf(session.Current()), CamerasOf(start));
    // Undo back to the starting plan clears the modified state too, since it follows the plan and
    // not the number of commands run.
    EXPECT_FALSE(session.Modified());
    EXPECT_EQ(session.RedoName(), c.step);
    ASSERT_TRUE(session.Redo().DidChange());
    EXPECT_EQ(NamesOf(session.Current()), NamesOf(after));
    EXPECT_EQ(CamerasOf(session.Current()), CamerasOf(after));
  }
}

TEST(PlanSessionCommands, DeleteTakesTheSelectedRowAndSelectsTheOneInItsPlace) {
  // The counts 1, 2 and 3 identify the rows. Deleting row 1 must leave 1 and 3, which a search for
  // the name Lobby could get wrong by taking row 0.
  PlanSession session(PlanOf({Named("Lobby", 1), Named("Lobby", 2), Named("Yard", 3)}));
  planner::Question question;
  // Asking only fills in the question. The plan is still whole when Delete runs, as the two rows
  // left after it show.
  ASSERT_FALSE(session.DeleteQuestion({1}, question).Refused());
  EXPECT_EQ(question.detail, "Lobby");
  // Delete is not the default answer, so it takes a deliberate yes.
  EXPECT_FALSE(question.defaultYes);
  const Outcome deleted = session.Delete({1});
  EXPECT_EQ(CamerasOf(session.Current()), (std::vector<uint32_t>{1, 3}));
  // Row 1 is now Yard, which moved up into the deleted row's place.
  EXPECT_EQ(deleted.row, 1u);
  EXPECT_TRUE(session.DeleteQuestion({}, question).Refused());
}

TEST(PlanSessionCommands, AddRefusesWhatTheEditorWouldRefuse) {
  PlanSession session(PlanOf({Named("Entrance")}));
  ConfigData outside = Named("Yard");
  // A camera count beyond what the editor accepts. The name is free, so the refusal can only come
  // from the number.
  outside.NumberOfCamera = 70000;
  const Outcome refused = session.Add(outside);
  ASSERT_TRUE(refused.Refused());
  EXPECT_EQ(refused.messages.front().title, planner::texts::kValidationError);
  // A refusal leaves no step behind, so undo cannot land on a plan that was never accepted.
  EXPECT_FALSE(session.CanUndo());
}

TEST(PlanSessionCommands, DuplicateProposesTheNextFreeNameAndAddsTheWholeRecord) {
  PlanSession session(PlanOf({Named("Entrance", 5)}));
  ConfigData proposal;
  // The proposal only fills the record; the plan changes when Add is called with it. In this way a
  // view can let the user edit the name first.
  ASSERT_FALSE(session.CopyProposal(0, proposal).Refused());
  EXPECT_EQ(proposal.NumberOfCamera, 5u);
  // The exact name is left open here. That Add accepts it below proves it is free.
  EXPECT_NE(proposal.ConfigName, "Entrance");
  EXPECT_TRUE(session.Add(proposal).DidChange());
  EXPECT_EQ(CamerasOf(session.Current()), (std::vector<uint32_t>{5, 5}));
  EXPECT_TRUE(session.CopyProposal(std::nullopt, proposal).Refused());
}

// Keys typed into one input are one step; typing back to where it began leaves none.
TEST(PlanSessionInputs, TypingIsOneStepAndTypingBackLeavesNone) {
  PlanSession session(PlanOf({Named("Entrance")}));
  const PlanningInputs start = session.Current().planning;
  // These are the values an input passes through while 600 is typed. The key "days", the same in
  // each call, joins them into one step.
  for (const double days : {6.0, 60.0, 600.0}) {
    PlanningInputs typed = start;
    typed.ExpectedRecordDurationDays = days;
    session.SetPlanning(typed, "days");
  }
  EXPECT_EQ(session.UndoName(), "Change Expected Recording Duration");
  // One undo goes from 600 straight to the start, without stopping at 60 or 6.
  ASSERT_TRUE(session.Undo().DidChange());
  EXPECT_EQ(session.Current().planning, start);
  EXPECT_FALSE(session.CanUndo());

  session.Redo();
  PlanningInputs back = start;
  back.ExpectedRecordDurationDays = 30;
  // The saved plan is the one with 600 days that Redo brought back. The values typed after it, 31
  // and then 45, make the session modified again.
  session.MarkSaved();
  back.ExpectedRecordDurationDays = 31;
  session.SetPlanning(back, "days");
  back.ExpectedRecordDurationDays = 45;
  session.SetPlanning(back, "days");
  EXPECT_TRUE(session.Modified());
  SitePlanning disks = session.Current().disks;
  const double size = disks.DiskSizeTB;
  disks.DiskSizeTB = size + 1;
  // Another key begins a typing run of its own, so the disk size does not join the duration's
  // step.
  session.SetDisks(disks, "disk");
  disks.DiskSizeTB = size;
  session.SetDisks(disks, "disk");  // back to where that typing began
  // With the disk step gone again, the latest step is still the one for the duration.
  EXPECT_EQ(session.UndoName(), "Change Expected Recording Duration");
}

TEST(PlanSessionInputs, ALevelThatChangesTheDisksPerArraySaysSo) {
  PlanSession session;
  SitePlanning disks = session.Current().disks;
  disks.Level = RaidLevel::Raid1;
  // RAID 1 does not take 8 disks per array here: the session sets 2 and explains it in the tip.
  // The change is accepted and not refused, so a view has to show the tip for the user to notice.
  disks.DisksPerArray = 8;
  const Outcome outcome = session.SetDisks(disks);
  EXPECT_EQ(session.Current().disks.DisksPerArray, 2u);
  EXPECT_NE(outcome.tip.find("RAID 1"), std::string::npos);
  // Two fields changed, but the step is named after the level, which caused the other change.
  EXPECT_EQ(session.UndoName(), "Change RAID Level");
}

TEST(PlanSessionFiles, OpenAndNewAreOneStepEachUndoneBackToThePlanAndFileTheyReplaced) {
  PlanSession session(PlanOf({Named("Entrance")}));
  // Add and Undo leave the plan as it was, but with a step that could be redone. Open then has to
  // record its own step from the middle of a history.
  session.Add(Named("Yard"));
  session.Undo();
  // Open takes the path to read and the file name to remember. The display name is the last part
  // of it.
  ASSERT_TRUE(session.Open(kSitePlan, kSitePlan).DidChange());
  EXPECT_EQ(session.DisplayName(), "site.xml");
  EXPECT_EQ(session.UndoName(), "Load site.xml");
  EXPECT_FALSE(session.Modified());
  ASSERT_TRUE(session.NewPlan().DidChange());
  EXPECT_EQ(session.DisplayName(), planner::texts::kUntitled);
  EXPECT_EQ(session.Current().configs.InUseCount(), 0u);
  // The file belongs to the step as much as the plan does. If undo brought back only the plan, a
  // later save could go to the wrong file.
  session.Undo();
  EXPECT_EQ(session.DisplayName(), "site.xml");
  EXPECT_FALSE(session.Modified());
  session.Undo();
  // The first plan never had a file, so the name is empty again.
  EXPECT_EQ(session.File(), "");
  EXPECT_EQ(NamesOf(session.Current()), std::vector<std::string>{"Entrance"});
  EXPECT_FALSE(session.Modified());  // as it was before the Open
}

TEST(PlanSessionFiles, AFileThatCannotBeReadChangesNothing) {
  PlanSession session(PlanOf({Named("Entrance")}));
  // The path to read and the name to show may differ, as they do here.
  const Outcome refused = session.Open("/nonexistent/plan.xml", "plan.xml");
  ASSERT_TRUE(refused.Refused());
  EXPECT_EQ(refused.messages.front().title, planner::texts::kProgramTitle);
  // The failed open leaves neither a step nor a file name, so the next save does not aim at a file
  // that was never read.
  EXPECT_FALSE(session.CanUndo());
  EXPECT_EQ(session.File(), "");
}

TEST(PlanSessionFiles, SaveGoesToTheOwnFileOrAsksAndMarksTheWorkSaved) {
  // The process number in the name keeps test runs at the same time out of each other's folder.
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("planner-save-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  PlanSession session;
  EXPECT_EQ(session.Save().kind, planner::SaveRoute::Kind::Refused);  // nothing to save
  session.Add(Named("Entrance"));
  // There is work now but no file yet, so the session asks for a name.
  EXPECT_EQ(session.Save().kind, planner::SaveRoute::Kind::SaveAs);
  EXPECT_EQ(session.ProposedFileName(), planner::texts::kUntitledFileName);
  const std::string chosen = (folder / "plan").string();
  ASSERT_FALSE(session.SaveTo(chosen).Refused());
  // SaveTo adds the missing extension, and the session remembers the name actually written. A view
  // must read File() afterwards and not keep the name that was chosen.
  EXPECT_EQ(session.File(), chosen + ".xml");
  EXPECT_FALSE(session.Modified());
  EXPECT_EQ(session.Save().kind, planner::SaveRoute::Kind::OwnFile);
  // This replaces all permissions with reading by the owner, so the plan's own file can no longer
  // be written.
  std::filesystem::permissions(chosen + ".xml", std::filesystem::perms::owner_read);
  const planner::SaveRoute readOnly = session.Save();
  // A read-only file leads to a question and not to a plain refusal, because the work can still be
  // saved under another name.
  EXPECT_EQ(readOnly.kind, planner::SaveRoute::Kind::AskSaveAs);
  ASSERT_TRUE(readOnly.question.has_value());
  EXPECT_TRUE(readOnly.question->defaultYes);
  EXPECT_EQ(readOnly.question->detail, planner::texts::kSaveUnderAnotherName);
  // Save As then proposes a name beside it that no file has, never the file that refused.
  EXPECT_EQ(session.ProposedFileName(), "plan (2).xml");
  // The temporary stream is closed at the end of this statement, so the file exists when the next
  // proposal looks for a free name.
  std::ofstream(folder / "plan (2).xml") << "taken";
  EXPECT_EQ(session.ProposedFileName(), "plan (3).xml");
  // The folder does not exist, so the write fails. The session must keep its earlier file and not
  // take over the name that failed.
  const Outcome failed = session.SaveTo((folder / "missing" / "plan.xml").string());
  EXPECT_TRUE(failed.Refused());
  EXPECT_EQ(session.File(), chosen + ".xml");
  std::filesystem::permissions(chosen + ".xml", std::filesystem::perms::owner_all);
  std::filesystem::remove_all(folder);
}

TEST(PlanSessionFiles, AViewRefusedWritingTheOwnFileIsProposedAnotherName) {
  PlanSession session(PlanOf({Named("Entrance")}));
  session.MarkSaved("yard.xml");  // the page's plan: a file name without a folder
  EXPECT_EQ(session.ProposedFileName(), "yard.xml");
  // The view passes on that its write was refused, and the proposal then skips the plan's own
  // name.
  EXPECT_EQ(session.ProposedFileName(/*ownFileRefused=*/true), "yard (2).xml");
}

// The page asks before it reads a file; the answer is the one reading the file gives.
TEST(PlanSessionFiles, AFileTooLargeIsRefusedBeforeReadingWithTheReasonReadingGives) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                     ("planner-large-" + std::to_string(::getpid()) + ".xml");
  // resize_file needs a file that exists, so an empty one is made first.
  std::ofstream(file).close();
  std::filesystem::resize_file(file, kMaxPlanFileBytes + 1);  // sparse: nothing is written
  PlanSession session(PlanOf({Named("Entrance")}));
  const Outcome read = session.Open(file.string(), "large.xml");
  // The file is removed before the first assertion, so a failing test does not leave it behind.
  std::filesystem::remove(file);
  ASSERT_TRUE(read.Refused());
  const Outcome asked = PlanSession::CheckFileSize(kMaxPlanFileBytes + 1, "large.xml");
  ASSERT_TRUE(asked.Refused());
  // Equal texts keep the two ways in step: a user gets the same reason whether the size is checked
  // beforehand or while opening.
  EXPECT_EQ(asked.messages.front().text, read.messages.front().text);
  EXPECT_NE(asked.messages.front().text.find("256 MiB"), std::string::npos);
  // The limit itself is still allowed; one byte more is the first size refused.
  EXPECT_FALSE(PlanSession::CheckFileSize(kMaxPlanFileBytes, "large.xml").Refused());
  EXPECT_EQ(NamesOf(session.Current()), std::vector<std::string>{"Entrance"});
}

TEST(PlanSessionFiles, UnsavedWorkIsAskedAboutWithSaveAsTheDefault) {
  PlanSession session;
  // An empty new plan has nothing to lose, so there is no question and the caller may go straight
  // on.
  EXPECT_FALSE(session.UnsavedWorkQuestion(planner::texts::kBeforeNewPlan).has_value());
  session.Add(Named("Entrance"));
  const auto question = session.UnsavedWorkQuestion(planner::texts::kBeforeNewPlan);
  ASSERT_TRUE(question.has_value());
  // The text joins the display name, Untitled while there is no file, with the reason the caller
  // passes in.
  EXPECT_EQ(question->text, "Save changes to Untitled before starting a new plan?");
  EXPECT_TRUE(question->defaultYes);
}

}  // namespace
