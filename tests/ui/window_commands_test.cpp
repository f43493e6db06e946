// The window's commands reach the plan's core and show what it answers: Delete of the selected
// row among rows of one name, Rename by F2 and the row's menu, New Plan with its question about
// unsaved work, and the editor that opens on a loaded record as the list shows it.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QSpinBox>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "calc/plan.h"
#include "config_file/config_file_commands.h"
#include "planner/texts.h"
#include "tests/ui/main_window_fixture.h"

namespace {

namespace texts = planner::texts;
using SaveChoice = Desktop::SaveChoice;

QString Q(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

class WindowCommandsTest : public MainWindowTest {
 protected:
  QAction* Action(const char* name) const { return Find<QAction>(name); }
  QString UndoText() const { return Action("undoAction")->text(); }
  QStringList Names() const {
    QStringList names;
    for (int row = 0; row < RowCount(); ++row) names << Row(row)[1];
    return names;
  }
  // The column of a header's title, -1 when there is none.
  int Column(const QString& title) const {
    for (int c = 0; c < List()->model()->columnCount(); ++c) {
      if (List()->model()->headerData(c, Qt::Horizontal).toString().contains(title)) return c;
    }
    return -1;
  }
  // A plan file of these records, loaded into a clean window. renamed: a name that the file
  // gives every record named renamed + "~", so that two rows may share one name.
  void LoadPlanOf(const std::vector<ConfigData>& records, const std::string& renamed = {}) {
    Plan plan;
    for (const ConfigData& record : records) {
      uint32_t slot = 0;
      ASSERT_EQ(plan.configs.ReserveSlotForNew(slot), ConfigSetOutcome::Done);
      record.CopyTo(plan.configs.Slot(slot));
      ASSERT_EQ(plan.configs.CommitNewConfig(slot), ConfigSetOutcome::Done);
    }
    const std::string path = (folder_ / "plan.xml").string();
    ASSERT_EQ(SaveConfiguration(plan, path), SaveOutcome::Saved);
    if (!renamed.empty()) {
      std::ifstream in(path, std::ios::binary);
      std::string text{std::istreambuf_iterator<char>(in), {}};
      in.close();
      for (size_t at = text.find(renamed + "~"); at != std::string::npos;
           at = text.find(renamed + "~"))
        text.erase(at + renamed.size(), 1);
      std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }
    ASSERT_TRUE(window_->OpenFile(QString::fromStdString(path)));
    ASSERT_FALSE(window_->isWindowModified());
    desktop_.ClearCalls();
  }
  static ConfigData Record(const std::string& name, uint32_t cameras) {
    ConfigData record;
    record.ConfigName = name;
    record.NumberOfCamera = cameras;
    return record;
  }
};

TEST_F(WindowCommandsTest, DeleteRemovesTheSelectedRowAmongRowsOfOneName) {
  LoadPlanOf({Record("Gate~", 3), Record("Gate~", 7), Record("Lobby", 1)}, "Gate");
  ASSERT_EQ(Names(), (QStringList{"Gate", "Gate", "Lobby"}));
  const int cameras = Column(QStringLiteral("Cameras"));
  ASSERT_GE(cameras, 0);

  SelectRow(1);
  desktop_.QueueAnswer(true);
  Click("deleteButton");
  ASSERT_EQ(desktop_.Calls().size(), 1u);
  EXPECT_EQ(desktop_.Calls()[0].detail, QStringLiteral("Gate"));
  EXPECT_TRUE(desktop_.Calls()[0].defaultIsNo);
  EXPECT_EQ(Names(), (QStringList{"Gate", "Lobby"}));
  EXPECT_EQ(Cell(0, cameras).data().toString(), QStringLiteral("3"));
  EXPECT_EQ(SelectedRow(), 1);  // the row that took its place
  EXPECT_EQ(UndoText(), QStringLiteral("&Undo Delete Gate"));

  Action("undoAction")->trigger();
  EXPECT_EQ(Names(), (QStringList{"Gate", "Gate", "Lobby"}));
  EXPECT_EQ(Cell(1, cameras).data().toString(), QStringLiteral("7"));
  EXPECT_EQ(SelectedRow(), 1);
  EXPECT_FALSE(window_->isWindowModified());
}

TEST_F(WindowCommandsTest, F2AndTheRowMenuRenameInOneStepWithTheNameRulesOfAdd) {
  AddConfig(QStringLiteral("Gate"));
  AddConfig(QStringLiteral("Door"));
  SelectRow(0);
  List()->setFocus();

  desktop_.QueueText(QStringLiteral("  Lobby "));
  QTest::keyClick(List(), Qt::Key_F2);
  ASSERT_EQ(desktop_.Calls().size(), 1u);
  EXPECT_EQ(desktop_.Calls()[0].kind, DesktopCall::Kind::AskText);
  EXPECT_EQ(desktop_.Calls()[0].title, Q(texts::kRenameCaption));
  EXPECT_EQ(desktop_.Calls()[0].typed, QStringLiteral("Gate"));
  EXPECT_EQ(Names(), (QStringList{"Lobby", "Door"}));
  EXPECT_EQ(UndoText(), QStringLiteral("&Undo Rename Gate to Lobby"));

  // A name in use is refused as Add refuses it; Cancel changes nothing.
  desktop_.ClearCalls();
  desktop_.QueueText(QStringLiteral("Door"));
  Action("renameAction")->trigger();
  desktop_.QueueText(std::nullopt);
  Action("renameAction")->trigger();
  ASSERT_EQ(desktop_.Calls().size(), 3u);
  EXPECT_EQ(desktop_.Calls()[1].kind, DesktopCall::Kind::Inform);
  EXPECT_EQ(desktop_.Calls()[1].title, Q(texts::kValidationError));
  EXPECT_EQ(desktop_.Calls()[1].text, Q(texts::kDuplicateName));
  EXPECT_EQ(Names(), (QStringList{"Lobby", "Door"}));
  EXPECT_EQ(UndoText(), QStringLiteral("&Undo Rename Gate to Lobby"));

  Action("undoAction")->trigger();
  EXPECT_EQ(Names(), (QStringList{"Gate", "Door"}));
  EXPECT_EQ(SelectedRow(), 0);
  EXPECT_TRUE(Action("renameAction")->isEnabled());

  // The row's menu holds Rename, and Enter still edits.
  bool inRowMenu = false;
  QTimer::singleShot(0, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    inRowMenu = menu->actions().contains(Action("renameAction"));
    menu->close();
  });
  QMetaObject::invokeMethod(List(), "customContextMenuRequested",
                            Q_ARG(QPoint, List()->visualRect(Cell(0)).center()));
  EXPECT_TRUE(inRowMenu);
  EXPECT_EQ(EditorNameOnEdit([&] { QTest::keyClick(List(), Qt::Key_Return); }),
            QStringLiteral("Gate"));
}

TEST_F(WindowCommandsTest, CtrlNAsksAboutUnsavedWorkFirstAndStartsAPlanThatUndoes) {
  AddConfig(QStringLiteral("Gate"));
  window_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  const auto press = [&] { QTest::keySequence(window_.get(), QKeySequence(Qt::CTRL | Qt::Key_N)); };

  desktop_.QueueSaveChoice(SaveChoice::Cancel);
  press();
  ASSERT_EQ(desktop_.Calls().size(), 1u);
  EXPECT_EQ(desktop_.Calls()[0].kind, DesktopCall::Kind::AskSaveChanges);
  EXPECT_EQ(desktop_.Calls()[0].text,
            QStringLiteral("Save changes to Untitled before starting a new plan?"));
  EXPECT_EQ(Names(), QStringList{"Gate"});

  desktop_.QueueSaveChoice(SaveChoice::Discard);
  press();
  EXPECT_EQ(RowCount(), 0);
  EXPECT_FALSE(window_->isWindowModified());
  EXPECT_TRUE(window_->windowTitle().startsWith(QStringLiteral("Untitled[*] - ")));
  EXPECT_EQ(UndoText(), QStringLiteral("&Undo New Plan"));

  // A plan without unsaved work starts again at once.
  desktop_.ClearCalls();
  Action("newPlanAction")->trigger();
  EXPECT_TRUE(desktop_.Calls().empty());
  Action("undoAction")->trigger();
  Action("undoAction")->trigger();
  EXPECT_EQ(Names(), QStringList{"Gate"});
  EXPECT_TRUE(window_->isWindowModified());
}

// Keys typed into one field are one step of undo, named by the field; typed back to where they
// began, they leave no step and no unsaved work.
TEST_F(WindowCommandsTest, TypingIntoOneFieldIsOneStepAndTypingBackLeavesNone) {
  struct Case {
    const char* field;
    std::function<void(QWidget*)> typeAway;
    std::function<void(QWidget*)> typeBack;
    const char* undoText;
  };
  const auto retype = [](const QString& text) {
    return [text](QWidget* field) {
      auto* edit = qobject_cast<QLineEdit*>(field);
      if (edit == nullptr) edit = field->findChild<QLineEdit*>();
      edit->selectAll();
      QTest::keyClicks(edit, text);
    };
  };
  const auto step = [](Qt::Key key) {
    return [key](QWidget* spin) {
      QTest::keyClick(spin, key);
      QTest::keyClick(spin, key);
    };
  };
  const Case cases[] = {
      {"durationEdit", retype(QStringLiteral("365")), retype(QStringLiteral("30")),
       "&Undo Change Expected Recording Duration"},
      {"availableStorageEdit", retype(QStringLiteral("12")), retype(QStringLiteral("1")),
       "&Undo Change Available Storage Space"},
      {"hotSparesSpin", step(Qt::Key_Up), step(Qt::Key_Down), "&Undo Change Hot Spares"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    auto* field = Find<QWidget>(c.field);
    c.typeAway(field);
    EXPECT_TRUE(window_->isWindowModified());
    EXPECT_EQ(UndoText(), QString::fromLatin1(c.undoText));
    c.typeBack(field);
    EXPECT_FALSE(window_->isWindowModified());
    EXPECT_FALSE(Action("undoAction")->isEnabled());
    EXPECT_EQ(UndoText(), QStringLiteral("&Undo"));
  }
}

// The list, the editor and the figures agree for a loaded record with the reference ticked, and
// OK without an edit changes nothing: no step, no unsaved work, the same day's total.
TEST_F(WindowCommandsTest, TheEditorShowsALoadedRecordAsTheListDoesAndOkWithoutAnEditKeepsIt) {
  ConfigData fast = Record("Gate", 4);
  fast.FrameRate = 60;
  fast.VideoBitRate = 3000;
  fast.AutoCalBitRate = true;
  for (const ConfigData& record : {fast, Record("Lobby", 2)}) {
    SCOPED_TRACE(record.ConfigName);
    LoadPlanOf({record});
    const int bitRate = Column(QStringLiteral("Bit"));
    ASSERT_GE(bitRate, 0);
    const QString listed = Cell(0, bitRate).data().toString();
    EXPECT_TRUE(listed.contains(QString::number(record.VideoBitRate))) << listed.toStdString();
    const QString perDay = PerDay();
    const QString undo = UndoText();

    QString shown;
    EXPECT_EQ(SelectedRow(), 0);  // the first row of a loaded plan, after Ctrl held for a key too
    WithModal([&] { Click("editButton"); },
              [&](QDialog* editor) {
                shown = editor->findChild<QLineEdit*>(QStringLiteral("bitRateEdit"))->text();
                ConfirmEditor(editor);
              });
    EXPECT_EQ(shown, QString::number(record.VideoBitRate));
    EXPECT_FALSE(window_->isWindowModified());
    EXPECT_EQ(UndoText(), undo);
    EXPECT_EQ(PerDay(), perDay);
    EXPECT_EQ(Cell(0, bitRate).data().toString(), listed);
  }
  EXPECT_TRUE(desktop_.Calls().empty());
}

}  // namespace
