// The window from the keyboard: the tab order, every command in the context menu with its
// keys, Escape and the undo keys in fields, several rows at once, and the questions' keys.
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QAction>
#include <QClipboard>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <QPlainTextEdit>

#include "tests/ui/main_window_fixture.h"
#include "ui/qt_desktop.h"

namespace {

using SaveChoice = Desktop::SaveChoice;

// These tests send real key events to the main window and check where the focus lands, what the
// list shows and which questions were asked. In the window tests desktop_ stands in for the
// message boxes and path dialogs: a test queues an answer, sends the key that raises the question,
// then reads the recorded Calls(). The order matters, because the answer is taken while the key is
// still being handled. Editors and other dialogs run modally, so WithModal gets both the step that
// opens one and the steps to do inside it. The last test uses a real QtDesktop and answers its
// message box from a timer.
class WindowKeyboardTest : public MainWindowTest {
 protected:
  QAction* Action(const char* name) const { return Find<QAction>(name); }
  QStringList Names() const {
    QStringList names;
    // Column 1 holds the name. Names are gathered in row order, so a comparison with Names()
    // checks the order of the rows as well.
    for (int row = 0; row < RowCount(); ++row) names << Row(row)[1];
    return names;
  }
  void Activate() const {
    window_->activateWindow();
    // A window system may activate the window some time after the request, and shortcuts need an
    // active window, hence the wait. ASSERT_TRUE compiles only in a function returning void.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  }
  // The widget that has the focus, a spin box for its line edit.
  static QString FocusName() {
    QWidget* focus = QApplication::focusWidget();
    // With no focus the name is empty, which shows up as a mismatch in the expected list.
    if (focus == nullptr) return {};
    // The line edit inside a spin box carries a name of Qt's own, so the parent's name is
    // reported. A focused widget without a parent is fine: qobject_cast of null gives null.
    if (qobject_cast<QAbstractSpinBox*>(focus->parentWidget()) != nullptr)
      focus = focus->parentWidget();
    return focus->objectName();
  }
  void SelectRows(std::initializer_list<int> rows) const {
    List()->selectionModel()->clearSelection();
    for (int row : rows) {
      // Select adds to what is already selected, so rows with gaps between them can be built up
      // one by one. Rows widens the single cell to its whole row.
      List()->selectionModel()->select(
          Cell(row), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
  }
};

TEST_F(WindowKeyboardTest, TabVisitsTheWindowAsTheScreenShowsIt) {
  // Top to bottom, left to right.
  const QStringList expected = {
      "configList",         // the list
      "addButton",          // its buttons
      "deleteButton",       //
      "editButton",         //
      "durationEdit",       // "Calculate Storage Space Requirement", on the left
      "availableStorageEdit",  // "Validate Available Storage Space"
      "unitList",           //
      "diskSizeSpin",       // "Network and Disks"
      "raidLevelList",      //
      "disksPerArraySpin",  //
      "hotSparesSpin",      //
      "reservePercentSpin", //
      "recordersGroup",     // "Recorders": its box, the model's inputs hidden while unticked
      "exportCsvButton",    // the row of commands, left to right
      "projectButton",      //
      "saveButton",         //
      "loadButton",         //
      "paperSizeList",      //
      "printButton",        //
      "closeButton",        //
  };
  Activate();
  List()->setFocus(Qt::TabFocusReason);
  QStringList visited = {FocusName()};
  // Twenty names take twenty presses, which with the starting point gives 21 visits. The last one
  // must be the list again.
  for (qsizetype i = 1; i <= expected.size(); ++i) {
    // The key goes to whatever has the focus now, so each press continues from where the previous
    // one landed.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    visited << FocusName();
  }
  EXPECT_EQ(visited.mid(0, expected.size()), expected);
  EXPECT_EQ(visited.back(), expected.front());  // round again
}

TEST_F(WindowKeyboardTest, ContextMenuHoldsEveryCommandWithItsKeys) {
  struct Case {
    const char* action;
    const char* text;
    QList<QKeySequence> keys;
  };
  const QKeySequence none;
  const Case cases[] = {
      {"undoAction", "&Undo", {QKeySequence(Qt::CTRL | Qt::Key_Z)}},
      {"redoAction",
       "&Redo",
       {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)}},
      {"addAction", "Add &Configuration", {QKeySequence(Qt::Key_Insert)}},
      {"editAction", "&Edit Configuration", {}},
      {"duplicateAction", "Dupl&icate Configuration", {QKeySequence(Qt::CTRL | Qt::Key_D)}},
      {"renameAction", "Rena&me Configuration", {QKeySequence(Qt::Key_F2)}},
      {"newPlanAction", "&New Plan", {QKeySequence(Qt::CTRL | Qt::Key_N)}},
      {"deleteAction", "&Delete Configuration", {QKeySequence(Qt::Key_Delete)}},
      {"saveAction", "&Save Configuration", {QKeySequence(Qt::CTRL | Qt::Key_S)}},
      {"saveAsAction", "Sa&ve As...", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}},
      {"loadAction", "&Load Configuration", {QKeySequence(Qt::CTRL | Qt::Key_O)}},
      {"printAction", "&Print Configuration", {QKeySequence(Qt::CTRL | Qt::Key_P)}},
      {"exportCsvAction", "E&xport CSV...", {}},
      {"projectDetailsAction", "Pro&ject Details...", {}},
      {"aboutAction", "&About...", {QKeySequence(Qt::Key_F1)}},
      {"closeAction", "Cl&ose", {QKeySequence(Qt::CTRL | Qt::Key_Q)}},
  };
  QSet<QChar> mnemonics;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    QAction* action = Action(c.action);
    // With the ActionsContextMenu policy checked below, Qt builds the menu from the window's own
    // actions, so being in actions() means being in the menu.
    EXPECT_TRUE(window_->actions().contains(action));
    // Only the start is compared, because a command may add to its text: undo can read "&Undo
    // Delete 3 Configurations".
    EXPECT_TRUE(action->text().startsWith(QString::fromLatin1(c.text)));
    // List equality counts the order too: for redo, Ctrl+Shift+Z must come before Ctrl+Y. An empty
    // list means that the command has no keys.
    EXPECT_EQ(action->shortcuts(), c.keys);
    const QString text = QString::fromLatin1(c.text);
    // The letter after the ampersand, in lower case since mnemonics ignore case: "Dupl&icate" has
    // it at index 4, so the mnemonic is the "i" at index 5.
    const QChar mnemonic = text.at(text.indexOf(QLatin1Char('&')) + 1).toLower();
    EXPECT_FALSE(mnemonics.contains(mnemonic)) << "mnemonic used twice";
    mnemonics.insert(mnemonic);
  }
  EXPECT_TRUE(window_->actions().contains(Find<QMenu>("recentFilesMenu")->menuAction()));
  EXPECT_EQ(window_->contextMenuPolicy(), Qt::ActionsContextMenu);

  // The new entries run their commands.
  AddConfig();
  // Calls made while adding are dropped, so that entries 0 and 1 below belong to the two commands.
  desktop_.ClearCalls();
  // No path means that the user cancelled, so each command gets as far as its question and no file
  // is needed.
  desktop_.QueueSavePath(std::nullopt);
  Action("exportCsvAction")->trigger();
  desktop_.QueueSavePath(std::nullopt);
  Action("saveAsAction")->trigger();
  ASSERT_EQ(desktop_.Calls().size(), 2u);
  EXPECT_EQ(desktop_.Calls()[0].title,
            QStringLiteral("Select path to export the configuration list"));
  EXPECT_EQ(desktop_.Calls()[1].title, QStringLiteral("Select path to save configurations file"));
  QString title;
  WithModal([&] { Action("projectDetailsAction")->trigger(); },
            [&](QDialog* dialog) {
              title = dialog->windowTitle();
              // The dialog has to be closed here, otherwise trigger() would not return.
              dialog->reject();
            });
  EXPECT_EQ(title, QStringLiteral("Project Details"));
}

TEST_F(WindowKeyboardTest, EscapeInAFieldEndsTheTypingAndDoesNotClose) {
  AddConfig();
  for (QWidget* field : {static_cast<QWidget*>(Duration()), static_cast<QWidget*>(Available()),
                         Find<QWidget>("diskSizeSpin")}) {
    SCOPED_TRACE(field->objectName().toStdString());
    Activate();
    field->setFocus(Qt::TabFocusReason);
    // A typed digit leaves an edit in progress for Escape to end.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // Calls are not cleared between rounds, so this covers the earlier fields too, and the count
    // of one further down depends on it.
    EXPECT_TRUE(desktop_.Calls().empty());
    EXPECT_TRUE(window_->isVisible());
    EXPECT_EQ(FocusName(), QStringLiteral("configList"));
  }
  // From the list Escape closes, after the question.
  desktop_.QueueSaveChoice(SaveChoice::Cancel);
  QTest::keyClick(List(), Qt::Key_Escape);
  ASSERT_EQ(desktop_.Calls().size(), 1u);
  EXPECT_EQ(desktop_.Calls()[0].kind, DesktopCall::Kind::AskSaveChanges);
}

TEST_F(WindowKeyboardTest, UndoKeysInAPlanningFieldUseThePlansUndoAsInTheList) {
  AddConfig();
  const QString thirtyDays = Required();
  Duration()->setFocus();
  // Selecting first makes the key replace the text: "30" becomes "7", not "307".
  Duration()->selectAll();
  QTest::keyClicks(Duration(), QStringLiteral("7"));
  // The storage text is compared with its earlier self, so the test needs no computed figure of
  // its own.
  const QString sevenDays = Required();
  ASSERT_NE(sevenDays, thirtyDays);

  QTest::keyClick(Duration(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Duration()->text(), QStringLiteral("30"));
  // The result must go back along with the text, which an undo local to the field's characters
  // would not ensure.
  EXPECT_EQ(Required(), thirtyDays);
  QTest::keyClick(Duration(), Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(Duration()->text(), QStringLiteral("7"));
  EXPECT_EQ(Required(), sevenDays);
  // Steps back to 30 once more so that the second redo key, Ctrl+Shift+Z, has something to redo.
  QTest::keyClick(Duration(), Qt::Key_Z, Qt::ControlModifier);
  QTest::keyClick(Duration(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Duration()->text(), QStringLiteral("7"));
  EXPECT_EQ(window_->Planning().ExpectedRecordDurationDays, 7.0);

  // The same keys in the list.
  Activate();
  List()->setFocus();
  QTest::keyClick(List(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Duration()->text(), QStringLiteral("30"));
  QTest::keyClick(List(), Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(Duration()->text(), QStringLiteral("7"));
}

TEST_F(WindowKeyboardTest, SeveralRowsAreCopiedAndDeletedAsOneStep) {
  for (const char* name : {"Lobby", "Gate", "Yard", "Dock"}) AddConfig(QString::fromLatin1(name));
  // Row 1, "Gate", is left out on purpose: a copy or delete that took the whole span from first to
  // last would be caught.
  SelectRows({0, 2, 3});
  // Text left from before must not be able to satisfy the checks.
  QApplication::clipboard()->clear();
  QTest::keyClick(List(), Qt::Key_C, Qt::ControlModifier);
  const QStringList lines =
      QApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 4);
  EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Sr No\tName\t")));  // the heading row
  EXPECT_TRUE(lines[1].contains(QStringLiteral("Lobby")));
  EXPECT_TRUE(lines[2].contains(QStringLiteral("Yard")));
  EXPECT_TRUE(lines[3].contains(QStringLiteral("Dock")));

  desktop_.ClearCalls();
  // The first question is answered with No. The rows and their selection must survive it, since
  // the button then has to ask about the same three.
  desktop_.QueueAnswer(false);
  Activate();  // for the Delete key to reach its command
  List()->setFocus();
  QTest::keyClick(List(), Qt::Key_Delete);
  desktop_.QueueAnswer(true);
  Click("deleteButton");
  ASSERT_EQ(desktop_.Calls().size(), 2u);
  for (const DesktopCall& question : desktop_.Calls()) {
    EXPECT_EQ(question.text,
              QStringLiteral("Do you want to remove the 3 selected configurations?"));
    EXPECT_EQ(question.detail, QStringLiteral("Lobby\nYard\nDock"));
    EXPECT_TRUE(question.defaultIsNo);
  }
  EXPECT_EQ(Names(), QStringList{"Gate"});
  EXPECT_EQ(Action("undoAction")->text(), QStringLiteral("&Undo Delete 3 Configurations"));

  Action("undoAction")->trigger();
  // One undo brings back all three, each at its old place around "Gate".
  EXPECT_EQ(Names(), (QStringList{"Lobby", "Gate", "Yard", "Dock"}));
  // No deletion is left to undo, so the three rows made up a single step.
  EXPECT_FALSE(Action("undoAction")->text().contains(QStringLiteral("Delete")));
  Action("redoAction")->trigger();
  EXPECT_EQ(Names(), QStringList{"Gate"});
  EXPECT_EQ(window_->Configs().InUseCount(), 1u);
}

TEST_F(WindowKeyboardTest, DuplicateNamesTheCopyAfterItsSource) {
  AddConfig(QStringLiteral("Lobby"));
  const auto duplicate = [&] {
    QString name;
    WithModal([&] { Action("duplicateAction")->trigger(); },
              [&](QDialog* editor) {
                // The name is read before confirming, so it is the one the editor proposes.
                name = editor->findChild<QLineEdit*>(QStringLiteral("configNameEdit"))->text();
                ConfirmEditor(editor);
              });
    return name;
  };
  SelectRow(0);
  EXPECT_EQ(duplicate(), QStringLiteral("Lobby (2)"));
  SelectRow(0);
  EXPECT_EQ(duplicate(), QStringLiteral("Lobby (3)"));
  SelectRow(1);
  // The source here is "Lobby (2)". Its number is replaced rather than extended, and 2 and 3 are
  // taken, so the copy becomes "Lobby (4)" and not "Lobby (2) (2)".
  EXPECT_EQ(duplicate(), QStringLiteral("Lobby (4)"));
  EXPECT_EQ(Names(), (QStringList{"Lobby", "Lobby (2)", "Lobby (3)", "Lobby (4)"}));
}

TEST_F(WindowKeyboardTest, EditorClosesWithoutAskingWhenNothingChanged) {
  AddConfig(QStringLiteral("Gate"));
  SelectRow(0);
  desktop_.ClearCalls();
  bool closed = false;
  WithModal([&] { Click("editButton"); },
            [&](QDialog* editor) {
              QTest::keyClick(editor, Qt::Key_Escape);
              // Visibility is read inside the callback, while the editor surely still exists.
              closed = !editor->isVisible();
            });
  EXPECT_TRUE(closed);
  EXPECT_TRUE(desktop_.Calls().empty());
}

TEST_F(WindowKeyboardTest, ProjectDetailsAskBeforeEscapeDropsChangedText) {
  // Unchanged: Escape closes at once.
  WithModal([&] { Click("projectButton"); },
            [&](QDialog* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
  EXPECT_TRUE(desktop_.Calls().empty());

  bool stayedAfterNo = false;
  WithModal([&] { Click("projectButton"); },
            [&](QDialog* dialog) {
              auto* notes = dialog->findChild<QPlainTextEdit*>(QStringLiteral("projectNotesEdit"));
              QTest::keyClicks(notes, QStringLiteral("Gate 4"));
              desktop_.QueueAnswer(false);
              QTest::keyClick(notes, Qt::Key_Escape);
              stayedAfterNo = dialog->isVisible();
              // The same key again, now answered with Yes: the dialog closes and the typed notes
              // are dropped, as the unchanged project below shows.
              desktop_.QueueAnswer(true);
              QTest::keyClick(notes, Qt::Key_Escape);
            });
  EXPECT_TRUE(stayedAfterNo);
  ASSERT_EQ(desktop_.Calls().size(), 2u);
  EXPECT_EQ(desktop_.Calls()[0].title, QStringLiteral("Confirmation"));
  EXPECT_EQ(desktop_.Calls()[0].text,
            QStringLiteral("Discard the changes to the project details?"));
  EXPECT_TRUE(desktop_.Calls()[0].defaultIsNo);
  EXPECT_EQ(window_->Project(), ProjectDetails{});
  EXPECT_FALSE(window_->isWindowModified());
}

TEST(QtDesktopSaveChanges, AnswersCarryMnemonics) {
  QtDesktop desktop;
  struct Case {
    Qt::Key key;
    SaveChoice choice;
  };
  for (const Case& c : {Case{Qt::Key_S, SaveChoice::Save}, Case{Qt::Key_D, SaveChoice::Discard},
                        Case{Qt::Key_C, SaveChoice::Cancel}}) {
    QStringList texts;
    // AskSaveChanges blocks until the box is answered, so the key press is scheduled beforehand
    // and runs inside the box's own event loop.
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      for (QAbstractButton* button : box->buttons()) texts << button->text();
      QTest::keyClick(box, c.key);  // a message box takes the underlined letter alone too
      // Should the letter do nothing, the test fails instead of waiting for ever.
      QTimer::singleShot(5000, box, [box] { box->done(QMessageBox::NoButton); });
    });
    EXPECT_EQ(desktop.AskSaveChanges(nullptr, QStringLiteral("Confirmation"), QStringLiteral("?")),
              c.choice);
    // The order of buttons in a message box differs between platforms, so the texts are sorted
    // before comparing.
    texts.sort();
    EXPECT_EQ(texts, (QStringList{"&Cancel", "&Discard", "&Save"}));
  }
}

}  // namespace
