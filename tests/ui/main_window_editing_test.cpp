// Safe editing in the main window: selection, questions before work is lost, undo and redo,
// duplicate, keys, and plans opened from the command line, a drop or the recent files.
#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QUrl>
#include <cstdio>

#include "tests/ui/main_window_fixture.h"
#include "ui/application.h"
#include "ui/input_tip.h"
#include "ui/qt_desktop.h"

namespace {

using SaveChoice = Desktop::SaveChoice;

// Compared word for word with what the window asks, so a reworded question has to be changed here
// too.
const QString kDeleteQuestion = QStringLiteral("Do you want to remove the selected configuration?");
const QString kCloseQuestion = QStringLiteral("Do you want to close the application?");

// Adds the steps that these tests share. A command gets its reply from desktop_ while it runs, so
// a helper queues the reply before it triggers the command.
class MainWindowEditingTest : public MainWindowTest {
 protected:
  QAction* Action(const char* name) const { return Find<QAction>(name); }
  void Undo() const { Action("undoAction")->trigger(); }
  void Redo() const { Action("redoAction")->trigger(); }
  QStringList Names() const {
    QStringList names;
    // Column 1 of a row holds the configuration's name.
    for (int row = 0; row < RowCount(); ++row) names << Row(row)[1];
    return names;
  }
  // Save As, so that a plan with a file can be saved under another name too.
  QString SavePlan(const char* name) {
    // The path returned is the one queued, which need not be the one written: "site plan" ends up
    // as "site plan.xml" in the title test. Give the extension where the file is used afterwards.
    const QString path = QString::fromStdString((folder_ / name).string());
    desktop_.QueueSavePath(path);
    Action("saveAsAction")->trigger();
    return path;
  }
  // The delete question uses up the queued Yes. If no question came, the Yes would stay behind and
  // answer the next one.
  void DeleteRow(int row) {
    SelectRow(row);
    desktop_.QueueAnswer(true);
    Click("deleteButton");
  }
  // The first function opens the editor and the second works in it while it is open. Selecting all
  // first makes the typed digits replace the old count instead of extending it.
  void EditCameras(int row, const QString& cameras) {
    SelectRow(row);
    WithModal([&] { Click("editButton"); },
              [&](QDialog* editor) {
                auto* edit = editor->findChild<QLineEdit*>(QStringLiteral("cameraCountEdit"));
                edit->selectAll();
                QTest::keyClicks(edit, cameras);
                ConfirmEditor(editor);
              });
  }
  // Sends keys and does not call setText, so the change is made as a user makes it and a whole
  // number can be undone in one step.
  void TypeAvailable(const QString& text) const {
    Available()->selectAll();
    QTest::keyClicks(Available(), text);
  }
  // The window must be active for its keys to reach the actions.
  void Activate() const {
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  }
  // Runs trigger; any modal dialog it opens is closed unanswered. The title of that dialog.
  static QString ModalOpenedBy(const std::function<void()>& trigger) {
    QString title;
    // Set before trigger runs, because trigger does not return while a modal dialog is up. The
    // timer then fires in the dialog's own event loop.
    QTimer::singleShot(0, [&] {
      if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        title = dialog->windowTitle();
        dialog->done(QDialog::Rejected);
      }
    });
    trigger();
    // If no dialog came up, the timer may still be waiting. It has to fire here, while title
    // exists, because the lambda refers to it; the returned title is then empty.
    QApplication::processEvents();
    return title;
  }
};

TEST_F(MainWindowEditingTest, SelectionFollowsTheRowThatWasAddedEditedOrDeleted) {
  for (const char* name : {"A", "B", "C"}) AddConfig(QString::fromLatin1(name));
  SelectRow(0);
  // The new row goes to the end, row 3, and takes the selection away from row 0.
  AddConfig(QStringLiteral("D"));
  EXPECT_EQ(SelectedRow(), 3);

  EditCameras(2, QStringLiteral("4"));
  EXPECT_EQ(SelectedRow(), 2);
  EXPECT_EQ(Row(2)[3], QStringLiteral("4"));

  DeleteRow(1);  // the row that takes its place
  EXPECT_EQ(Names(), (QStringList{"A", "C", "D"}));
  EXPECT_EQ(SelectedRow(), 1);
  // The rows are A, C and D here. With D gone there is no row 2 any more, so the selection moves
  // up to C in row 1.
  DeleteRow(2);  // the new last row
  EXPECT_EQ(SelectedRow(), 1);

  // A new configuration fills the gap of B and is selected there.
  AddConfig(QStringLiteral("E"));
  // The places of B and D are both free by now and the first of them is taken, so E stands before
  // C.
  EXPECT_EQ(Names(), (QStringList{"A", "E", "C"}));
  EXPECT_EQ(SelectedRow(), 1);
}

TEST_F(MainWindowEditingTest, DeleteQuestionNamesTheConfigurationAndDefaultsToNo) {
  for (const char* name : {"Lobby", "Gate", "Yard"}) AddConfig(QString::fromLatin1(name));
  SelectRow(2);
  // Starts the record afresh, so that the delete question has to be the only call in it.
  desktop_.ClearCalls();
  desktop_.QueueAnswer(false);
  Click("deleteButton");
  ASSERT_EQ(desktop_.Calls().size(), 1u);
  const DesktopCall& question = desktop_.Calls()[0];
  EXPECT_EQ(question.title, QStringLiteral("Confirmation"));
  EXPECT_EQ(question.text, kDeleteQuestion);
  EXPECT_EQ(question.detail, QStringLiteral("Yard"));
  EXPECT_TRUE(question.defaultIsNo);
  EXPECT_EQ(RowCount(), 3);
}

// Uses the real QtDesktop and its message boxes, to check that the keys give the replies which the
// other tests merely queue.
TEST(QtDesktopQuestions, EnterAnswersTheDefaultAndEscapeCancels) {
  QtDesktop desktop;
  // Schedules the key before the question opens, since Ask returns only when its box is closed.
  // The inner lambda captures by value because press has returned, and its parameters are gone, by
  // the time the timer fires.
  const auto press = [](Qt::Key key, QString* detail = nullptr) {
    QTimer::singleShot(0, [=] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      if (detail != nullptr) *detail = box->informativeText();
      QTest::keyClick(box, key);
    });
  };
  QString detail;
  press(Qt::Key_Return, &detail);
  EXPECT_FALSE(desktop.Ask(nullptr, QStringLiteral("Confirmation"), kDeleteQuestion,
                           Desktop::DefaultAnswer::No, QStringLiteral("Yard")));
  EXPECT_EQ(detail, QStringLiteral("Yard"));
  // The same key now gives Yes, so Return presses the default button and not a fixed one.
  press(Qt::Key_Return);
  EXPECT_TRUE(desktop.Ask(nullptr, QStringLiteral("Confirmation"), kDeleteQuestion,
                          Desktop::DefaultAnswer::Yes, {}));
  // Escape means No even where Yes is the default.
  press(Qt::Key_Escape);
  EXPECT_FALSE(desktop.Ask(nullptr, QStringLiteral("Confirmation"), kDeleteQuestion,
                           Desktop::DefaultAnswer::Yes, {}));
  press(Qt::Key_Return);
  EXPECT_EQ(desktop.AskSaveChanges(nullptr, QStringLiteral("Confirmation"), QStringLiteral("?")),
            SaveChoice::Save);
  press(Qt::Key_Escape);
  EXPECT_EQ(desktop.AskSaveChanges(nullptr, QStringLiteral("Confirmation"), QStringLiteral("?")),
            SaveChoice::Cancel);
}

// The ways to leave the present plan. The first three close the window, while Load replaces the
// plan and keeps the window open.
enum class Leave { CloseButton, Escape, CloseBox, Load };

// One way to leave, with one answer to the save question. Set savePathGiven only together with the
// choice Save, since the test expects the plan's file to exist exactly when it is true.
struct UnsavedCase {
  const char* name;
  Leave leave;
  SaveChoice choice;
  bool savePathGiven;  // for Save: the save dialog is answered, not cancelled
  bool goesOn;         // the window closes, or the open dialog comes
};

void PrintTo(const UnsavedCase& c, std::ostream* out) { *out << c.name; }

class MainWindowUnsavedWorkTest : public MainWindowEditingTest,
                                  public testing::WithParamInterface<UnsavedCase> {};

// Leaves a plan that has one unsaved configuration, then reads from the recorded calls that the
// save question came first and that its answer decided what followed.
TEST_P(MainWindowUnsavedWorkTest, AsksToSaveAndDoesWhatTheAnswerSays) {
  const UnsavedCase& c = GetParam();
  AddConfig(QStringLiteral("Lobby"));
  desktop_.ClearCalls();
  desktop_.QueueSaveChoice(c.choice);
  const QString planPath = QString::fromStdString((folder_ / "plan.xml").string());
  if (c.choice == SaveChoice::Save) {
    // Only Save leads on to the save dialog. A null path is a cancelled dialog, after which the
    // plan must stay open as if the answer had been Cancel.
    desktop_.QueueSavePath(c.savePathGiven ? std::optional(planPath) : std::nullopt);
  }
  // The open dialog is cancelled when it comes, so reaching it is tested without loading a file.
  // That is why the list still holds Lobby at the end of the Load rows.
  if (c.leave == Leave::Load && c.goesOn) desktop_.QueueOpenPath(std::nullopt);

  switch (c.leave) {
    case Leave::CloseButton:
      Click("closeButton");
      break;
    case Leave::Escape:
      QTest::keyClick(List(), Qt::Key_Escape);
      break;
    case Leave::CloseBox:
      window_->close();
      break;
    case Leave::Load:
      Click("loadButton");
      break;
  }
  ASSERT_FALSE(desktop_.Calls().empty());
  const DesktopCall& question = desktop_.Calls()[0];
  EXPECT_EQ(question.kind, DesktopCall::Kind::AskSaveChanges);
  EXPECT_EQ(question.title, QStringLiteral("Confirmation"));
  EXPECT_EQ(question.text,
            c.leave == Leave::Load
                ? QStringLiteral("Save changes to Untitled before loading another file?")
                : QStringLiteral("Save changes to Untitled before closing?"));
  // The save question takes the place of the plain close question, so a user is not asked twice.
  for (const DesktopCall& call : desktop_.Calls()) EXPECT_NE(call.text, kCloseQuestion);
  if (c.leave == Leave::Load) {
    EXPECT_TRUE(window_->isVisible());
    // Compares two truth values: the last call is the open dialog exactly when the row goes on.
    EXPECT_EQ(desktop_.Calls().back().kind == DesktopCall::Kind::ChooseOpenPath, c.goesOn);
  } else {
    EXPECT_EQ(window_->isVisible(), !c.goesOn);
  }
  // savePathGiven is false in the Cancel and Discard rows, so this also checks that those answers
  // write no file.
  EXPECT_EQ(std::filesystem::exists(planPath.toStdString()), c.savePathGiven);
  EXPECT_EQ(Names(), QStringList{"Lobby"});
}

// In CloseSaveCancelled and LoadSaveCancelled the answer is Save but the save dialog is then
// cancelled, so goesOn is false although the user did not choose Cancel. Escape and the close box
// repeat only some of the answers tried with the button.
INSTANTIATE_TEST_SUITE_P(
    Answers, MainWindowUnsavedWorkTest,
    testing::Values(
        UnsavedCase{"CloseCancel", Leave::CloseButton, SaveChoice::Cancel, false, false},
        UnsavedCase{"CloseDiscard", Leave::CloseButton, SaveChoice::Discard, false, true},
        UnsavedCase{"CloseSave", Leave::CloseButton, SaveChoice::Save, true, true},
        UnsavedCase{"CloseSaveCancelled", Leave::CloseButton, SaveChoice::Save, false, false},
        UnsavedCase{"EscapeCancel", Leave::Escape, SaveChoice::Cancel, false, false},
        UnsavedCase{"EscapeDiscard", Leave::Escape, SaveChoice::Discard, false, true},
        UnsavedCase{"CloseBoxCancel", Leave::CloseBox, SaveChoice::Cancel, false, false},
        UnsavedCase{"CloseBoxSave", Leave::CloseBox, SaveChoice::Save, true, true},
        UnsavedCase{"LoadCancel", Leave::Load, SaveChoice::Cancel, false, false},
        UnsavedCase{"LoadDiscard", Leave::Load, SaveChoice::Discard, false, true},
        UnsavedCase{"LoadSave", Leave::Load, SaveChoice::Save, true, true},
        UnsavedCase{"LoadSaveCancelled", Leave::Load, SaveChoice::Save, false, false}),
    [](const testing::TestParamInfo<UnsavedCase>& info) { return std::string(info.param.name); });

TEST_F(MainWindowEditingTest, AFailedSaveKeepsTheWindowAndTheWork) {
  AddConfig();
  desktop_.QueueSaveChoice(SaveChoice::Save);
  // The folder "missing" is not created, so writing the file fails with the system's text for a
  // path that does not exist. The close must then be called off, or the work would be lost.
  const QString path = QString::fromStdString((folder_ / "missing" / "plan.xml").string());
  desktop_.QueueSavePath(path);
  Click("closeButton");
  EXPECT_TRUE(window_->isVisible());
  EXPECT_EQ(desktop_.Calls().back().kind, DesktopCall::Kind::Warn);
  EXPECT_EQ(desktop_.Calls().back().text,
            QStringLiteral("Error in saving configuration file.\nNo such file or directory\n") +
                path);
  EXPECT_TRUE(window_->isWindowModified());
}

TEST_F(MainWindowEditingTest, TitleNamesTheFileAndMarksUnsavedWork) {
  // Qt replaces [*] with a mark while the window counts as modified, but windowTitle() returns the
  // placeholder itself. The mark is therefore tested through isWindowModified.
  const QString suffix = QStringLiteral("[*] - Ostrel Storage Space Calculator");
  AddConfig();
  EXPECT_EQ(window_->windowTitle(), QStringLiteral("Untitled") + suffix);
  EXPECT_TRUE(window_->isWindowModified());

  SavePlan("site plan");
  EXPECT_EQ(window_->windowTitle(), QStringLiteral("site plan.xml") + suffix);
  EXPECT_FALSE(window_->isWindowModified());
  TypeAvailable(QStringLiteral("5"));
  EXPECT_TRUE(window_->isWindowModified());
  Undo();  // back where it was saved
  EXPECT_FALSE(window_->isWindowModified());
  EXPECT_EQ(Available()->text(), QStringLiteral("1"));
  // Steps back past the saved state by taking out the added configuration. The mark tells whether
  // the plan differs from the file, not whether something was done since the save, so it comes
  // back here and goes away again with Redo.
  Undo();
  EXPECT_TRUE(window_->isWindowModified());
  Redo();
  EXPECT_FALSE(window_->isWindowModified());

  // The close question of a saved plan is the plain one.
  desktop_.ClearCalls();
  desktop_.QueueAnswer(false);
  Click("closeButton");
  EXPECT_EQ(desktop_.Calls().back().text, kCloseQuestion);
}

// Builds the history add A, add B, add C, edit C, delete B, then walks three steps back and three
// forward. A and B are therefore what remains at the lowest point.
TEST_F(MainWindowEditingTest, UndoAndRedoAddEditAndDelete) {
  for (const char* name : {"A", "B", "C"}) AddConfig(QString::fromLatin1(name));
  EditCameras(2, QStringLiteral("6"));
  DeleteRow(1);
  ASSERT_EQ(Names(), (QStringList{"A", "C"}));

  Undo();  // Delete: B comes back in its place, selected
  EXPECT_EQ(Names(), (QStringList{"A", "B", "C"}));
  EXPECT_EQ(SelectedRow(), 1);
  Undo();  // Edit
  EXPECT_EQ(Row(2)[3], QStringLiteral("1"));
  EXPECT_EQ(SelectedRow(), 2);
  Undo();  // Add of C
  EXPECT_EQ(Names(), (QStringList{"A", "B"}));
  // The totals must follow an undo as the rows do; this is the amount for A and B together.
  EXPECT_EQ(PerDay(), QStringLiteral("23.229 GB"));

  // These two bring back C and then its edit. The third Redo, below, deletes B again.
  Redo();
  Redo();
  EXPECT_EQ(Row(2)[3], QStringLiteral("6"));
  Redo();
  EXPECT_EQ(Names(), (QStringList{"A", "C"}));
  // The list shows two rows, yet UsedCount is 3, because the empty place of B between A and C is
  // counted too. Don't take it for the number of rows.
  EXPECT_EQ(window_->Configs().UsedCount(), 3u);
  // The text names the step that the next Undo takes back, and the & marks the key letter of the
  // menu entry.
  EXPECT_EQ(Action("undoAction")->text(), QStringLiteral("&Undo Delete B"));
  EXPECT_FALSE(Action("redoAction")->isEnabled());
}

TEST_F(MainWindowEditingTest, UndoAndRedoThePlanningInputs) {
  AddConfig();
  const QString oneTB = MaxDuration();
  TypeAvailable(QStringLiteral("512"));
  Unit()->setCurrentIndex(Unit()->findText(QStringLiteral("GB")));
  Duration()->selectAll();
  QTest::keyClicks(Duration(), QStringLiteral("7.5"));
  // One configuration needs 11.6145 GB a day, half of the 23.229 GB that two of them need in the
  // undo test above, and 512 / 11.6145 is 44.083.
  EXPECT_EQ(MaxDuration(), QStringLiteral("44.083 days"));

  Undo();  // the whole typed duration at once
  EXPECT_EQ(Duration()->text(), QStringLiteral("30"));
  EXPECT_EQ(window_->Planning().ExpectedRecordDurationDays, 30.0);
  // Amount, unit and duration are steps of their own, so they come back one at a time in reverse
  // order.
  Undo();
  EXPECT_EQ(Unit()->currentText(), QStringLiteral("TB"));
  Undo();
  EXPECT_EQ(Available()->text(), QStringLiteral("1"));
  EXPECT_EQ(MaxDuration(), oneTB);
  Redo();
  Redo();
  Redo();
  EXPECT_EQ(Available()->text(), QStringLiteral("512"));
  EXPECT_EQ(Unit()->currentText(), QStringLiteral("GB"));
  EXPECT_EQ(Duration()->text(), QStringLiteral("7.5"));
  EXPECT_EQ(MaxDuration(), QStringLiteral("44.083 days"));
}

TEST_F(MainWindowEditingTest, UndoOfLoadRestoresTheSetAndInputsFromBeforeIt) {
  AddConfig(QStringLiteral("Saved"));
  // The file holds Saved and an available storage of 1. The two changes after it exist only in the
  // window, so Load asks about them first and needs both a save choice and a path queued.
  const QString plan = SavePlan("plan.xml");
  AddConfig(QStringLiteral("Unsaved"));
  TypeAvailable(QStringLiteral("9"));
  desktop_.QueueSaveChoice(SaveChoice::Discard);
  desktop_.QueueOpenPath(plan);
  Click("loadButton");
  ASSERT_EQ(Names(), QStringList{"Saved"});
  EXPECT_EQ(Available()->text(), QStringLiteral("1"));
  EXPECT_FALSE(window_->isWindowModified());

  // Load is a single step in the history: taking it back returns the discarded configuration, the
  // typed 9 and the modified mark together.
  Undo();
  EXPECT_EQ(Names(), (QStringList{"Saved", "Unsaved"}));
  EXPECT_EQ(Available()->text(), QStringLiteral("9"));
  EXPECT_TRUE(window_->isWindowModified());
  // Redo puts the loaded plan back without asking. Nothing is queued here, so a question would
  // fail the test.
  Redo();
  EXPECT_EQ(Names(), QStringList{"Saved"});
  EXPECT_EQ(Available()->text(), QStringLiteral("1"));
  EXPECT_FALSE(window_->isWindowModified());
}

TEST_F(MainWindowEditingTest, DuplicateOpensACopyWithTheNextNameAsAnAdd) {
  AddConfig(QStringLiteral("Lobby"));
  EditCameras(0, QStringLiteral("7"));
  SelectRow(0);
  QString name;
  QString cameras;
  QString okText;
  // The fields are copied out before the editor is confirmed, because it is only at hand inside
  // the second function.
  WithModal([&] { Action("duplicateAction")->trigger(); },
            [&](QDialog* editor) {
              name = editor->findChild<QLineEdit*>(QStringLiteral("configNameEdit"))->text();
              cameras = editor->findChild<QLineEdit*>(QStringLiteral("cameraCountEdit"))->text();
              okText = editor->findChild<QPushButton*>(QStringLiteral("okButton"))->text();
              ConfirmEditor(editor);
            });
  EXPECT_EQ(name, QStringLiteral("Lobby (2)"));
  EXPECT_EQ(cameras, QStringLiteral("7"));
  // The button's label shows that the copy is entered as a new configuration and not as an edit of
  // Lobby.
  EXPECT_EQ(okText, QStringLiteral("Add"));
  EXPECT_EQ(Names(), (QStringList{"Lobby", "Lobby (2)"}));
  EXPECT_EQ(Row(1)[3], QStringLiteral("7"));
  EXPECT_EQ(SelectedRow(), 1);
  Undo();
  EXPECT_EQ(Names(), QStringList{"Lobby"});
}

// Checks the keys twice: first as they are set on the actions and named in the tooltips, then by
// pressing them on the window, since a shortcut can be set and still not fire.
TEST_F(MainWindowEditingTest, KeysRunTheCommandsAndTooltipsNameThem) {
  struct Case {
    const char* action;
    QList<QKeySequence> keys;
    const char* button;  // whose tooltip names the keys
  };
  const Case cases[] = {
      {"addAction", {QKeySequence(Qt::Key_Insert)}, "addButton"},
      {"newPlanAction", {QKeySequence(Qt::CTRL | Qt::Key_N)}, nullptr},
      {"deleteAction", {QKeySequence(Qt::Key_Delete)}, "deleteButton"},
      {"saveAction", {QKeySequence(Qt::CTRL | Qt::Key_S)}, "saveButton"},
      {"loadAction", {QKeySequence(Qt::CTRL | Qt::Key_O)}, "loadButton"},
      {"printAction", {QKeySequence(Qt::CTRL | Qt::Key_P)}, "printButton"},
      {"undoAction", {QKeySequence(Qt::CTRL | Qt::Key_Z)}, nullptr},
      {"redoAction",
       {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)},
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    EXPECT_EQ(Action(c.action)->shortcuts(), c.keys);
    // A shortcut works only when its action has been added to a widget, so finding the action by
    // name is not enough.
    EXPECT_TRUE(window_->actions().contains(Action(c.action)));
    // New plan, Undo and Redo are listed without a button, so there is no tooltip to check for
    // them.
    if (c.button == nullptr) continue;
    for (const QKeySequence& key : c.keys) {
      EXPECT_TRUE(
          Find<QPushButton>(c.button)->toolTip().contains(key.toString(QKeySequence::NativeText)));
    }
  }
  // Return is tested at the list in the next test and is not among the action shortcuts above, so
  // its tooltip is checked by itself.
  EXPECT_TRUE(Find<QPushButton>("editButton")->toolTip().contains(QStringLiteral("Return")));

  // Pressed for real on the window, which is active again after every modal dialog.
  const auto press = [&](QKeySequence key) { QTest::keySequence(window_.get(), key); };
  Activate();
  EXPECT_EQ(ModalOpenedBy([&] { press(QKeySequence(Qt::Key_Insert)); }),
            QStringLiteral("Recording Configuration"));
  AddConfig(QStringLiteral("Gate"));
  desktop_.ClearCalls();
  Activate();
  // Each command gets a reply that declines it, so the plan stays as it is and the calls can be
  // told apart by their order: save, print, load, delete.
  desktop_.QueueSavePath(std::nullopt);
  press(QKeySequence(Qt::CTRL | Qt::Key_S));
  desktop_.QueueSavePath(std::nullopt);
  press(QKeySequence(Qt::CTRL | Qt::Key_P));
  // Gate is unsaved, so loading begins with the save question. Cancel ends it there, and no open
  // path has to be queued.
  desktop_.QueueSaveChoice(SaveChoice::Cancel);
  press(QKeySequence(Qt::CTRL | Qt::Key_O));
  desktop_.QueueAnswer(false);
  List()->setFocus();
  QTest::keyClick(List(), Qt::Key_Delete);
  ASSERT_EQ(desktop_.Calls().size(), 4u);
  EXPECT_EQ(desktop_.Calls()[0].title, QStringLiteral("Select path to save configurations file"));
  EXPECT_EQ(desktop_.Calls()[1].title,
            QStringLiteral("Select path to save configurations PDF file"));
  EXPECT_EQ(desktop_.Calls()[2].kind, DesktopCall::Kind::AskSaveChanges);
  EXPECT_EQ(desktop_.Calls()[3].text, kDeleteQuestion);

  // The commands above were all declined, so adding Gate is still the latest step and one Undo
  // empties the list.
  press(QKeySequence(Qt::CTRL | Qt::Key_Z));
  EXPECT_EQ(RowCount(), 0);
  press(QKeySequence(Qt::CTRL | Qt::Key_Y));
  EXPECT_EQ(RowCount(), 1);
  // Undone once more, to try the second of the two Redo keys.
  press(QKeySequence(Qt::CTRL | Qt::Key_Z));
  press(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
  EXPECT_EQ(RowCount(), 1);
}

TEST_F(MainWindowEditingTest, EnterOnARowEditsItAndOnlyALeftDoubleClickDoes) {
  AddConfig(QStringLiteral("Gate"));
  // Qt tells the two apart: Return is on the main block of the keyboard, Enter on the number pad.
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
    EXPECT_EQ(ModalOpenedBy([&] { QTest::keyClick(List(), key); }),
              QStringLiteral("Recording Configuration"));
  }
  // In the viewport's coordinates, which the mouse events below are given in as well.
  const QPoint onRow = List()->visualRect(Cell(0, 1)).center();
  const auto doubleClick = [&](Qt::MouseButton button) {
    QTest::mouseClick(List()->viewport(), button, {}, onRow);  // the press the view expects
    QTest::mouseDClick(List()->viewport(), button, {}, onRow);
  };
  EXPECT_EQ(ModalOpenedBy([&] { doubleClick(Qt::LeftButton); }),
            QStringLiteral("Recording Configuration"));
  // An empty title means that no dialog came up.
  EXPECT_EQ(ModalOpenedBy([&] { doubleClick(Qt::RightButton); }), QString());
  EXPECT_TRUE(desktop_.Calls().empty());
}

TEST_F(MainWindowEditingTest, TabOrderAndFixedColumns) {
  // As the screen shows them: the list and its buttons, the planning groups left to right,
  // the "Network and Disks" group top to bottom, the row of commands left to right.
  const QStringList documented = {
      "configList",        "addButton",     "deleteButton",       "editButton",
      "durationEdit",      "availableStorageEdit", "unitList",    "diskSizeSpin",
      "raidLevelList",     "disksPerArraySpin",    "hotSparesSpin", "reservePercentSpin",
      "exportCsvButton",   "projectButton", "saveButton",         "loadButton",
      "paperSizeList",     "printButton",   "closeButton"};
  QStringList order;
  QWidget* widget = List();
  // The focus chain is a ring, so the walk starts at the list and ends when it is back there; the
  // test comes after the step because start and end are the same widget. Widgets not named above
  // are passed over, so a new input goes unnoticed until its name is added.
  do {
    if (documented.contains(widget->objectName())) order << widget->objectName();
    widget = widget->nextInFocusChain();
  } while (widget != List());
  EXPECT_EQ(order, documented);

  EXPECT_FALSE(List()->header()->sectionsMovable());
}

TEST_F(MainWindowEditingTest, AvailableStorageRefusesAFractionAndSaysHowManyGB) {
  AddConfig();
  Available()->selectAll();
  // The point is refused, and the 5 after it must not turn 7 into 75. The tip still works out the
  // amount meant: 7.5 * 1024 = 7680.
  QTest::keyClicks(Available(), QStringLiteral("7.5"));
  EXPECT_EQ(Available()->text(), QStringLiteral("7"));
  EXPECT_EQ(window_->Planning().AvailableStorageSpace, 7u);
  EXPECT_EQ(InputTip::ShownText(), QStringLiteral("Whole numbers only: 7.5 TB is 7680 GB"));

  // The blanks and the line break around a pasted number are dropped and do not make it invalid.
  QApplication::clipboard()->setText(QStringLiteral(" 60 \n"));
  Available()->selectAll();
  QTest::keyClick(Available(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Available()->text(), QStringLiteral("60"));
  EXPECT_EQ(window_->Planning().AvailableStorageSpace, 60u);

  // Opening the field's context menu leaves an empty field empty.
  Available()->clear();
  // A context menu takes the focus with PopupFocusReason, and the user has not left the input
  // then. A Tab out of an empty editor input, by contrast, puts a 0 into it.
  QFocusEvent toMenu(QEvent::FocusOut, Qt::PopupFocusReason);
  QApplication::sendEvent(Available(), &toMenu);
  EXPECT_EQ(Available()->text(), QString());
}

TEST(PlanPathArgument, FirstArgumentThatIsNotAnOption) {
  struct Case {
    const char* name;
    QStringList arguments;
    std::optional<QString> path;
  };
  // The first entry is the program's own name and does not count. Arguments that start with a dash
  // are passed over, and of several plans the first is taken.
  const Case cases[] = {
      {"None", {"calc"}, std::nullopt},
      {"Plan", {"calc", "plan.xml"}, QStringLiteral("plan.xml")},
      {"AfterAnOption", {"calc", "--verbose", "plan.xml", "other.xml"}, QStringLiteral("plan.xml")},
      {"OnlyOptions", {"calc", "-x"}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(PlanPathArgument(c.arguments), c.path) << c.name;
}

TEST_F(MainWindowEditingTest, OpenFileAsFromTheCommandLineUsesTheLoadPath) {
  AddConfig(QStringLiteral("Gate"));
  const QString plan = SavePlan("plan.xml");
  // With Gate deleted the window differs from the file. OpenFile therefore has to ask about the
  // change, and finding Gate again shows that the file was really read.
  desktop_.QueueAnswer(true);
  Click("deleteButton");
  desktop_.QueueSaveChoice(SaveChoice::Discard);
  EXPECT_TRUE(window_->OpenFile(plan));
  EXPECT_EQ(Names(), QStringList{"Gate"});

  // A bad file: the Load message, and nothing changes.
  const std::filesystem::path bad = folder_ / "bad.xml";
  // The file exists and can be opened, so the failure comes from reading its content and the
  // message can give a line and a column.
  std::FILE* file = std::fopen(bad.string().c_str(), "wb");
  std::fputs("not a plan", file);
  std::fclose(file);
  desktop_.ClearCalls();
  EXPECT_FALSE(window_->OpenFile(QString::fromStdString(bad.string())));
  // There is just one call because the plan loaded above is unmodified, so no save question is due
  // before the bad file is tried.
  ASSERT_EQ(desktop_.Calls().size(), 1u);
  EXPECT_EQ(desktop_.Calls()[0].text,
            QStringLiteral("Error in reading configuration file.\nbad.xml: not well-formed XML at "
                           "line 1, column 1: text outside the root element"));
  EXPECT_EQ(Names(), QStringList{"Gate"});
  EXPECT_EQ(window_->windowTitle(),
            QStringLiteral("plan.xml[*] - Ostrel Storage Space Calculator"));
}

TEST_F(MainWindowEditingTest, ADroppedPlanIsLoaded) {
  AddConfig(QStringLiteral("Gate"));
  const QString plan = SavePlan("plan.xml");
  desktop_.QueueAnswer(true);
  Click("deleteButton");

  QMimeData twoFiles;
  twoFiles.setUrls({QUrl::fromLocalFile(plan), QUrl::fromLocalFile(plan)});
  // Two files give no plan, even if they are the same one twice, and neither does an address that
  // is not a local file.
  EXPECT_EQ(COstrelStorageSpaceCalculatorDlg::DroppedFile(&twoFiles), std::nullopt);
  QMimeData web;
  web.setUrls({QUrl(QStringLiteral("https://example.invalid/plan.xml"))});
  EXPECT_EQ(COstrelStorageSpaceCalculatorDlg::DroppedFile(&web), std::nullopt);

  QMimeData dropped;
  dropped.setUrls({QUrl::fromLocalFile(plan)});
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &dropped, Qt::LeftButton, {});
  QApplication::sendEvent(window_.get(), &enter);
  // Qt delivers a real drop only after the drag was accepted on entering. Both events are sent by
  // hand here, so the acceptance has to be checked by itself.
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &dropped, Qt::LeftButton, {});
  // Gate was deleted after the save, so the drop asks about the unsaved change as Load does.
  desktop_.QueueSaveChoice(SaveChoice::Discard);
  QApplication::sendEvent(window_.get(), &drop);
  // Runs pending events before the names are compared, in case the load is put off until the drop
  // has been handled.
  QApplication::processEvents();
  EXPECT_EQ(Names(), QStringList{"Gate"});
}

TEST_F(MainWindowEditingTest, RecentFilesOpenAndForgetMissingOnes) {
  AddConfig(QStringLiteral("First"));
  const QString first = SavePlan("first.xml");
  AddConfig(QStringLiteral("Second"));
  const QString second = SavePlan("second.xml");
  EXPECT_EQ(RecentFiles().Files(), (QStringList{second, first}));

  auto* menu = Find<QMenu>("recentFilesMenu");
  // Qt emits this signal when a menu is about to open. The menu does not open here, so the test
  // emits it to have the entries up to date.
  emit menu->aboutToShow();
  ASSERT_EQ(menu->actions().size(), 2);
  menu->actions()[1]->trigger();  // first.xml
  // first.xml was written before Second was added, so it holds First alone. The plan had just been
  // saved, so no question comes and none is queued.
  EXPECT_EQ(Names(), QStringList{"First"});
  // Opening a file moves it to the front of the list, so second.xml is at index 1 from here on.
  EXPECT_EQ(RecentFiles().Files(), (QStringList{first, second}));

  std::filesystem::remove(second.toStdString());
  emit menu->aboutToShow();
  desktop_.ClearCalls();
  menu->actions()[1]->trigger();  // second.xml, gone
  ASSERT_EQ(desktop_.Calls().size(), 1u);
  EXPECT_EQ(desktop_.Calls()[0].kind, DesktopCall::Kind::Inform);
  EXPECT_TRUE(desktop_.Calls()[0].text.contains(QStringLiteral("no longer exists")));
  // The missing file was still in the menu; choosing it takes it out of the list and leaves the
  // open plan as it is.
  EXPECT_EQ(RecentFiles().Files(), QStringList{first});
  EXPECT_EQ(Names(), QStringList{"First"});
}

}  // namespace
