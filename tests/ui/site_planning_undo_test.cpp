// The disk inputs of the "Network and Disks" group as part of the document: each change is
// unsaved work, can be undone and redone, and is saved like the rest of the plan.
#include <gtest/gtest.h>

#include <QAction>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <functional>
#include <string>

#include "tests/ui/main_window_fixture.h"

namespace {

using SaveChoice = Desktop::SaveChoice;

class SitePlanningUndoTest : public MainWindowTest {
 protected:
  // One configuration kept long enough to fill several arrays, saved: the plan starts clean
  // with a disk result that every input changes.
  void StartWithASavedPlan() {
    AddConfig(QStringLiteral("Gate"));
    Duration()->selectAll();
    QTest::keyClicks(Duration(), QStringLiteral("3000"));
    desktop_.QueueSavePath(QString::fromStdString((folder_ / "plan.xml").string()));
    Click("saveButton");
    ASSERT_FALSE(window_->isWindowModified());
    desktop_.ClearCalls();
  }
  QWidget* Panel() const { return Find<QWidget>("sitePlanningGroup"); }
  QString Disks() const { return Label("diskPlanLabel"); }
  QAction* Action(const char* name) const { return Find<QAction>(name); }
  void Undo() const { Action("undoAction")->trigger(); }
  void Redo() const { Action("redoAction")->trigger(); }
  // The disk inputs as the panel shows them.
  SitePlanning Shown() const {
    SitePlanning shown;
    shown.DiskSizeTB = Find<QDoubleSpinBox>("diskSizeSpin")->value();
    const auto level =
        RaidLevelFromText(Find<QComboBox>("raidLevelList")->currentText().toStdString());
    EXPECT_TRUE(level.has_value());
    shown.Level = level.value_or(RaidLevel::Jbod);
    shown.DisksPerArray = static_cast<uint32_t>(Find<QSpinBox>("disksPerArraySpin")->value());
    shown.HotSpares = static_cast<uint32_t>(Find<QSpinBox>("hotSparesSpin")->value());
    shown.ReservePercent = static_cast<uint32_t>(Find<QSpinBox>("reservePercentSpin")->value());
    return shown;
  }
  // Close with unsaved work asks to save it first; Cancel keeps the window.
  void ExpectCloseAsksToSave() {
    desktop_.ClearCalls();
    desktop_.QueueSaveChoice(SaveChoice::Cancel);
    Click("closeButton");
    ASSERT_EQ(desktop_.Calls().size(), 1u);
    EXPECT_EQ(desktop_.Calls()[0].kind, DesktopCall::Kind::AskSaveChanges);
    EXPECT_EQ(desktop_.Calls()[0].text, QStringLiteral("Save changes to plan.xml before closing?"));
    EXPECT_TRUE(window_->isVisible());
  }
};

template <typename Spin>
Spin* Child(QWidget& panel, const char* name) {
  return panel.findChild<Spin*>(QString::fromLatin1(name));
}

void Step(QAbstractSpinBox* spin, Qt::Key key, int times) {
  for (int i = 0; i < times; ++i) QTest::keyClick(spin, key);
}

struct DiskInputCase {
  const char* name;
  // Changes one input as a user does: several keys that make one change.
  std::function<void(QWidget& panel)> change;
  std::function<void(SitePlanning&)> expect;  // on the defaults
  const char* undoText;
};

void PrintTo(const DiskInputCase& c, std::ostream* out) { *out << c.name; }

class DiskInputUndoTest : public SitePlanningUndoTest,
                          public testing::WithParamInterface<DiskInputCase> {};

TEST_P(DiskInputUndoTest, IsUnsavedWorkThatUndoesAndRedoesInOneStep) {
  const DiskInputCase& c = GetParam();
  StartWithASavedPlan();
  const QString disksBefore = Disks();
  SitePlanning changed;
  c.expect(changed);

  c.change(*Panel());
  ASSERT_EQ(window_->Site(), changed);
  const QString disksAfter = Disks();
  EXPECT_NE(disksAfter, disksBefore);
  EXPECT_TRUE(window_->isWindowModified());
  EXPECT_EQ(Action("undoAction")->text(), QString::fromLatin1(c.undoText));
  ExpectCloseAsksToSave();

  Undo();  // every key of the change at once
  EXPECT_EQ(window_->Site(), SitePlanning{});
  EXPECT_EQ(Shown(), SitePlanning{});
  EXPECT_EQ(Disks(), disksBefore);
  EXPECT_FALSE(window_->isWindowModified());

  Redo();
  EXPECT_EQ(window_->Site(), changed);
  EXPECT_EQ(Shown(), changed);
  EXPECT_EQ(Disks(), disksAfter);
  EXPECT_TRUE(window_->isWindowModified());
  EXPECT_FALSE(Action("redoAction")->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    EachInput, DiskInputUndoTest,
    testing::Values(
        DiskInputCase{"DiskSize",
                      [](QWidget& panel) {
                        Step(Child<QDoubleSpinBox>(panel, "diskSizeSpin"), Qt::Key_Up, 3);
                      },
                      [](SitePlanning& s) { s.DiskSizeTB = 9.5; }, "&Undo Change Disk Size"},
        // The level proposes its own disks per array: one step with it.
        DiskInputCase{"RaidLevelWithItsDisksPerArray",
                      [](QWidget& panel) {
                        QTest::keyClick(Child<QComboBox>(panel, "raidLevelList"), Qt::Key_Down);
                      },
                      [](SitePlanning& s) {
                        s.Level = RaidLevel::Raid6;
                        s.DisksPerArray = 12;
                      },
                      "&Undo Change RAID Level"},
        DiskInputCase{"DisksPerArray",
                      [](QWidget& panel) {
                        Step(Child<QSpinBox>(panel, "disksPerArraySpin"), Qt::Key_Down, 5);
                      },
                      [](SitePlanning& s) { s.DisksPerArray = 3; }, "&Undo Change Disks per Array"},
        DiskInputCase{
            "HotSpares",
            [](QWidget& panel) { Step(Child<QSpinBox>(panel, "hotSparesSpin"), Qt::Key_Up, 2); },
            [](SitePlanning& s) { s.HotSpares = 2; }, "&Undo Change Hot Spares"},
        DiskInputCase{"ReserveTyped",
                      [](QWidget& panel) {
                        auto* reserve = Child<QSpinBox>(panel, "reservePercentSpin");
                        reserve->selectAll();
                        QTest::keyClicks(reserve, QStringLiteral("40"));
                      },
                      [](SitePlanning& s) { s.ReservePercent = 40; }, "&Undo Change Reserve"}),
    [](const testing::TestParamInfo<DiskInputCase>& info) { return std::string(info.param.name); });

TEST_F(SitePlanningUndoTest, EachInputIsItsOwnStep) {
  StartWithASavedPlan();
  auto* spares = Find<QSpinBox>("hotSparesSpin");
  Step(spares, Qt::Key_Up, 1);
  QTest::keyClick(Find<QComboBox>("raidLevelList"), Qt::Key_Down);
  Step(spares, Qt::Key_Up, 1);
  ASSERT_EQ(window_->Site().HotSpares, 2u);

  Undo();
  EXPECT_EQ(Shown().HotSpares, 1u);
  EXPECT_EQ(Shown().Level, RaidLevel::Raid6);
  Undo();
  EXPECT_EQ(Shown().Level, RaidLevel::Raid5);
  EXPECT_EQ(Shown().DisksPerArray, 8u);
  EXPECT_EQ(Shown().HotSpares, 1u);
  EXPECT_TRUE(window_->isWindowModified());
  Undo();
  EXPECT_EQ(window_->Site(), SitePlanning{});
  EXPECT_FALSE(window_->isWindowModified());
}

TEST_F(SitePlanningUndoTest, SaveAfterAChangeMakesItClean) {
  StartWithASavedPlan();
  auto* spares = Find<QSpinBox>("hotSparesSpin");
  Step(spares, Qt::Key_Up, 1);
  Click("saveButton");  // to plan.xml, without asking again
  EXPECT_FALSE(window_->isWindowModified());
  desktop_.ClearCalls();
  desktop_.QueueAnswer(false);  // a saved plan gets the plain close question
  Click("closeButton");
  ASSERT_EQ(desktop_.Calls().size(), 1u);
  EXPECT_EQ(desktop_.Calls()[0].kind, DesktopCall::Kind::Ask);

  // A change after the Save is a step of its own, back to what was saved.
  Step(spares, Qt::Key_Up, 1);
  EXPECT_TRUE(window_->isWindowModified());
  Undo();
  EXPECT_EQ(window_->Site().HotSpares, 1u);
  EXPECT_FALSE(window_->isWindowModified());

  // Stepping back to the saved value leaves nothing unsaved.
  Step(spares, Qt::Key_Up, 1);
  Step(spares, Qt::Key_Down, 1);
  EXPECT_FALSE(window_->isWindowModified());
}

}  // namespace
