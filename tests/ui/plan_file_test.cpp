// Save as a desktop document saves: a plan with a file is saved to that file without a
// question, Save As asks with the current name and folder, and the answer Save of the
// save-changes question follows the same rule.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QFileInfo>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <string>

#include "file_io/output_target.h"
#include "tests/ui/main_window_fixture.h"

namespace {

using SaveChoice = Desktop::SaveChoice;

// Runs the main window against a scripted desktop: a test queues the answers to the dialogs to
// come, clicks a button or triggers an action, then looks at the recorded calls and at the files
// on disk. LoadedPlan gives most tests their start, a clean window on a plan that exists as a
// file, with the call record emptied. TypeAvailable then modifies the plan with a value that
// AvailableElement finds again in the saved text. An answer has to be queued before the click that
// uses it, and the record cleared before the step whose dialogs are counted.
class PlanFileTest : public MainWindowTest {
 protected:
  QAction* Action(const char* name) const { return Find<QAction>(name); }
  QString PathOf(const std::string& name) const {
    return QString::fromStdString((folder_ / name).string());
  }
  static std::string Read(const QString& path) {
    std::ifstream file(path.toStdString(), std::ios::binary);
    // A file that cannot be opened reads as an empty string, not as a failure of its own.
    return {std::istreambuf_iterator<char>(file), {}};
  }
  // Folders are listed as well as files, one level deep; as a set the names compare in whatever
  // order the directory gives them.
  std::set<std::string> FolderFiles() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
      names.insert(entry.path().filename().string());
    return names;
  }
  // A plan of one configuration written under name, then loaded: the window is clean.
  QString LoadedPlan(const std::string& name) {
    AddConfig(QStringLiteral("Gate"));
    // The plan is saved under a fixed name and renamed on disk, outside the window, so the wanted
    // name does not pass through Save As, which can add ".xml" to it.
    desktop_.QueueSavePath(PathOf("written.xml"));
    Action("saveAsAction")->trigger();
    const QString path = PathOf(name);
    std::filesystem::rename(folder_ / "written.xml", path.toStdString());
    desktop_.QueueAnswer(true);
    Click("deleteButton");
    // The deletion leaves the window modified, so opening the file asks about the changes first.
    // Discard lets the load go on, and the configuration then comes from the file.
    desktop_.QueueSaveChoice(SaveChoice::Discard);
    EXPECT_TRUE(window_->OpenFile(path));
    EXPECT_FALSE(window_->isWindowModified());
    // Cleared last, so that a test counts its own dialogs from zero and not those of this setup.
    desktop_.ClearCalls();
    return path;
  }
  void TypeAvailable(const QString& text) const {
    // With the old value selected, the typed keys replace it instead of being added to it.
    Available()->selectAll();
    QTest::keyClicks(Available(), text);
  }
  static std::string AvailableElement(const std::string& text) {
    const std::string open = "<AvailableStorageSpace>";
    const size_t begin = text.find(open);
    if (begin == std::string::npos) return {};
    // Searching from begin + 1 skips the bracket of the opening tag itself and stops at the
    // closing tag. For <AvailableStorageSpace>77</ at position 0 the tag is 23 characters long and
    // the next bracket is at 25, which leaves 25 - 0 - 23 = 2 characters, "77".
    return text.substr(begin + open.size(), text.find('<', begin + 1) - begin - open.size());
  }
};

TEST_F(PlanFileTest, SaveAfterLoadWritesTheLoadedFileAndNothingElse) {
  // The name is kept as it is: no ".xml" is added to a file that came without one.
  for (const char* name : {"manual.xml", "MANUAL.XML", "site.plan"}) {
    SCOPED_TRACE(name);
    // Each name gets an empty folder and a new window, so nothing left by the round before can
    // satisfy the checks.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    // Without this reset the assignment below would build the new window while the old one still
    // lives.
    window_.reset();
    window_ = std::make_unique<COstrelStorageSpaceCalculatorDlg>(desktop_);
    window_->show();
    const QString plan = LoadedPlan(name);
    ASSERT_EQ(FolderFiles(), std::set<std::string>{name});
    TypeAvailable(QStringLiteral("77"));
    ASSERT_TRUE(window_->isWindowModified());

    Click("saveButton");
    EXPECT_TRUE(desktop_.Calls().empty());  // no dialog, no message
    EXPECT_EQ(AvailableElement(Read(plan)), "77");
    EXPECT_EQ(FolderFiles(), std::set<std::string>{name});
    // A relative path, so this looks in the working directory: the name proposed for an untitled
    // plan must not turn up there.
    EXPECT_FALSE(std::filesystem::exists("ConfigData.xml"));
    EXPECT_FALSE(window_->isWindowModified());
    // The "[*]" is Qt's placeholder for the modified mark; windowTitle() returns it as written,
    // whether the window is modified or not.
    EXPECT_TRUE(window_->windowTitle().startsWith(QString::fromLatin1(name) + "[*]"));
  }
}

TEST_F(PlanFileTest, SaveOfAnUntitledPlanAsksOnceThenSavesToItsFile) {
  AddConfig(QStringLiteral("Gate"));
  desktop_.QueueSavePath(PathOf("first"));
  Click("saveButton");
  ASSERT_EQ(desktop_.Calls().size(), 1u);
  EXPECT_EQ(desktop_.Calls()[0].proposedName, QStringLiteral("ConfigData.xml"));
  // The path was chosen without an extension, and the file has to appear with ".xml" added.
  const QString plan = PathOf("first.xml");
  ASSERT_TRUE(std::filesystem::exists(plan.toStdString()));

  desktop_.ClearCalls();
  TypeAvailable(QStringLiteral("5"));
  // No path is queued for this click: the second save has to know its file from the first.
  Click("saveButton");
  EXPECT_TRUE(desktop_.Calls().empty());
  EXPECT_EQ(AvailableElement(Read(plan)), "5");
  EXPECT_EQ(FolderFiles(), std::set<std::string>{"first.xml"});
}

TEST_F(PlanFileTest, SaveAsProposesTheCurrentFileAndMovesThePlanToTheNewOne) {
  const QString plan = LoadedPlan("manual.xml");
  const std::string before = Read(plan);
  EXPECT_EQ(Action("saveAsAction")->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  TypeAvailable(QStringLiteral("9"));

  desktop_.QueueSavePath(std::nullopt);  // cancelled: nothing written, still modified
  Action("saveAsAction")->trigger();
  ASSERT_EQ(desktop_.Calls().size(), 1u);
  const DesktopCall& asked = desktop_.Calls()[0];
  EXPECT_EQ(asked.kind, DesktopCall::Kind::ChooseSavePath);
  EXPECT_EQ(asked.title, QStringLiteral("Select path to save configurations file"));
  EXPECT_EQ(asked.proposedName, QStringLiteral("manual.xml"));
  EXPECT_EQ(asked.folder, QString::fromStdString(folder_.string()));
  EXPECT_EQ(asked.defaultExtension, QStringLiteral("xml"));
  EXPECT_TRUE(window_->isWindowModified());

  desktop_.QueueSavePath(PathOf("copy"));
  Action("saveAsAction")->trigger();
  const QString copy = PathOf("copy.xml");
  EXPECT_EQ(AvailableElement(Read(copy)), "9");
  // The 9 was typed before Save As, yet it belongs to the copy alone; the file the plan came from
  // keeps its bytes.
  EXPECT_EQ(Read(plan), before);
  EXPECT_EQ(window_->windowTitle(), QStringLiteral("copy.xml[*] - Ostrel Storage Space Calculator"));
  EXPECT_FALSE(window_->isWindowModified());

  // From now on Save goes to the new file.
  desktop_.ClearCalls();
  TypeAvailable(QStringLiteral("3"));
  Click("saveButton");
  EXPECT_TRUE(desktop_.Calls().empty());
  EXPECT_EQ(AvailableElement(Read(copy)), "3");
  EXPECT_EQ(Read(plan), before);
}

TEST_F(PlanFileTest, SaveAnswerOfTheCloseQuestionSavesALoadedPlanToItsFile) {
  const QString plan = LoadedPlan("manual.xml");
  TypeAvailable(QStringLiteral("42"));
  desktop_.QueueSaveChoice(SaveChoice::Save);
  Click("closeButton");
  ASSERT_EQ(desktop_.Calls().size(), 1u);
  EXPECT_EQ(desktop_.Calls()[0].text,
            QStringLiteral("Save changes to manual.xml before closing?"));
  // The close goes through because the save worked; after a failed save the window stays, as the
  // next test checks.
  EXPECT_FALSE(window_->isVisible());
  EXPECT_EQ(AvailableElement(Read(plan)), "42");
  EXPECT_EQ(FolderFiles(), std::set<std::string>{"manual.xml"});
}

TEST_F(PlanFileTest, SaveToALoadedFileThatCannotBeWrittenKeepsTheWork) {
  const QString plan = LoadedPlan("manual.xml");
  const std::string before = Read(plan);
  TypeAvailable(QStringLiteral("8"));
  std::filesystem::remove(plan.toStdString());
  // A folder under the plan's name makes the write fail for every user, root included, which
  // permissions would not do.
  std::filesystem::create_directory(plan.toStdString());  // a folder in its place
  desktop_.QueueSaveChoice(SaveChoice::Save);
  desktop_.QueueAnswer(false);  // not under another name either
  Click("closeButton");
  // The first call is the save-changes question, the second the failure with its offer of another
  // name. Declining that offer also stops the close, so the typed 8 is still in the window.
  ASSERT_EQ(desktop_.Calls().size(), 2u);
  EXPECT_EQ(desktop_.Calls()[1].kind, DesktopCall::Kind::Ask);
  EXPECT_EQ(desktop_.Calls()[1].text,
            QStringLiteral("Error in saving configuration file.\nIs a directory, not a regular "
                           "file\n") + plan);
  EXPECT_TRUE(window_->isVisible());
  EXPECT_TRUE(window_->isWindowModified());
  EXPECT_EQ(Available()->text(), QStringLiteral("8"));
}

// Before anything is written: a plan's file that may not be written is named with its reason,
// and Save As is offered (Yes, the default, since it keeps the work as well).
TEST_F(PlanFileTest, SaveToAFileThatMayNotBeWrittenSaysSoAndOffersSaveAs) {
  struct Case {
    const char* name;
    std::filesystem::path locked;  // made read-only: the plan, or its folder
    int reason;
  };
  // In the second case the plan itself stays writable, so the refusal has to come from its folder
  // alone.
  const Case cases[] = {
      {"ReadOnlyFile", folder_ / "manual.xml", file_io::kTargetIsReadOnly},
      {"FolderThatRefuses", folder_, file_io::kFolderIsReadOnly},
  };
  const QString plan = LoadedPlan("manual.xml");
  const std::string before = Read(plan);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Permission bits do not stop root, so the folder's case cannot be set up there. The read-only
    // file is still tested as root, where its refusal cannot come from a failed open.
    if (c.reason == file_io::kFolderIsReadOnly && ::geteuid() == 0) {
      std::cout << "root may make files in any folder: " << c.name << " left out\n";
      continue;
    }
    // The Save As at the end of a round moves the window to another file, so each round writes the
    // first text back and opens the plan again. This has to come before the lock.
    std::ofstream(plan.toStdString(), std::ios::binary) << before;
    ASSERT_TRUE(window_->OpenFile(plan));
    desktop_.ClearCalls();
    TypeAvailable(QStringLiteral("8"));
    // These permissions replace the old ones. The execute bit matters for the folder: without it
    // the plan inside could not be reached, and the later reads would fail for the wrong reason.
    std::filesystem::permissions(
        c.locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    desktop_.QueueAnswer(false);
    Click("saveButton");
    ASSERT_EQ(desktop_.Calls().size(), 1u);
    const DesktopCall& asked = desktop_.Calls()[0];
    EXPECT_EQ(asked.kind, DesktopCall::Kind::Ask);
    EXPECT_EQ(asked.text, QStringLiteral("Error in saving configuration file.\n") +
                              QString::fromStdString(file_io::ErrorText(c.reason)) +
                              QStringLiteral("\n") + plan);
    EXPECT_EQ(asked.detail, QStringLiteral("Do you want to save it under another name?"));
    EXPECT_FALSE(asked.defaultIsNo);
    EXPECT_EQ(Read(plan), before);
    // A refused save leaves no extra file beside the plan.
    EXPECT_EQ(FolderFiles(), std::set<std::string>{"manual.xml"});
    EXPECT_TRUE(window_->isWindowModified());

    // Yes: Save As, into another folder.
    const std::filesystem::path other = folder_.string() + "-other";
    // This folder lies beside folder_, not in it, because a locked folder_ takes no new entries.
    // It is therefore removed on its own at the end of the round.
    std::filesystem::create_directories(other);
    desktop_.ClearCalls();
    desktop_.QueueAnswer(true);
    desktop_.QueueSavePath(QString::fromStdString((other / "copy.xml").string()));
    Click("saveButton");
    // The same question comes first; the Yes then opens the file dialog as the second call.
    ASSERT_EQ(desktop_.Calls().size(), 2u);
    EXPECT_EQ(desktop_.Calls()[1].kind, DesktopCall::Kind::ChooseSavePath);
    EXPECT_EQ(AvailableElement(Read(QString::fromStdString((other / "copy.xml").string()))), "8");
    EXPECT_EQ(Read(plan), before);
    EXPECT_FALSE(window_->isWindowModified());

    // Unlocked here so that the next round can write the plan again and the scratch folder can be
    // emptied.
    std::filesystem::permissions(c.locked, std::filesystem::perms::owner_all);
    std::filesystem::remove_all(other);
  }
}

// The plan's file dialogs start in the plan's folder; an untitled plan's where the desktop
// chooses.
TEST_F(PlanFileTest, EveryFileDialogOfThePlanStartsInItsFolder) {
  AddConfig(QStringLiteral("Yard"));
  desktop_.ClearCalls();
  desktop_.QueueSavePath(std::nullopt);
  Action("saveAsAction")->trigger();
  ASSERT_EQ(desktop_.Calls().size(), 1u);
  EXPECT_EQ(desktop_.Calls()[0].folder, QString());

  const QString plan = LoadedPlan("manual.xml");
  for (const char* action : {"saveAsAction", "loadAction", "printAction", "exportCsvAction"}) {
    SCOPED_TRACE(action);
    desktop_.ClearCalls();
    // Load asks for a file to open and the other three for a path to save, so the answer goes into
    // the matching queue. Each dialog is cancelled, which keeps the plan and its folder the same
    // for the next round.
    if (std::string(action) == "loadAction") {
      desktop_.QueueOpenPath(std::nullopt);
    } else {
      desktop_.QueueSavePath(std::nullopt);
    }
    Action(action)->trigger();
    // The plan is unmodified, so Load too goes straight to its file dialog, with no save-changes
    // question before it.
    ASSERT_EQ(desktop_.Calls().size(), 1u);
    EXPECT_EQ(desktop_.Calls()[0].folder, QFileInfo(plan).absolutePath());
  }
}

}  // namespace
