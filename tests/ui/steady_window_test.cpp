// The main window holds still while one types: the result texts keep room for their longest
// forms, so no planning input moves when a result grows; the wheel changes a value only in the
// input that has the focus; Shift+F10 and the Menu key open the list's context menu.
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLayout>
#include <QMenu>
#include <QSpinBox>
#include <QWheelEvent>
#include <map>
#include <string>
#include <vector>

#include "planner/result_texts.h"
#include "tests/ui/main_window_fixture.h"

namespace {

// Compares the window before and after a disturbance: result texts of extreme length, wheel turns,
// or the keys that open a menu.
class SteadyWindowTest : public MainWindowTest {
 protected:
  // Lays the window out as a shown window would be before it is painted.
  void Settle() const {
    // Handling one layout request can post new ones for the enclosing widgets, so a single pass
    // may leave the geometry half updated.
    for (int pass = 0; pass < 3; ++pass) {
      QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
      QApplication::processEvents();
    }
  }
  // Positions are taken relative to the window and not to the parent, so an input also counts as
  // moved when the whole panel around it shifts.
  std::map<std::string, QRect> InputGeometry() const {
    std::map<std::string, QRect> geometry;
    for (const char* name : kInputs) {
      auto* input = Find<QWidget>(name);
      geometry[name] = QRect(input->mapTo(window_.get(), QPoint(0, 0)), input->size());
    }
    return geometry;
  }

  static constexpr const char* kInputs[] = {
      "durationEdit",      "availableStorageEdit", "unitList",          "diskSizeSpin",
      "raidLevelList",     "disksPerArraySpin",    "hotSparesSpin",     "reservePercentSpin"};
};

// Puts each long form straight into its label, so no plan has to be built that would produce it.
// Each window width gets its own baseline, because the width changes how texts wrap.
TEST_F(SteadyWindowTest, NoPlanningInputMovesWhenAResultTakesItsLongestForm) {
  const planner::LongestResultForms& longest = planner::LongestResultTexts();
  const std::vector<std::pair<const char*, std::vector<std::string>>> results = {
      {"siteCamerasLabel", longest.cameras},
      {"siteWriteRateLabel", longest.writeRate},
      {"storageRequiredLabel", longest.storageRequired},
      {"maxRecordingDurationLabel", longest.maxRecordingDuration},
      {"siteNetworkLoadLabel", longest.networkLoad},
      {"diskPlanLabel", longest.diskPlan},
  };
  for (const QSize size : {QSize(900, 700), QSize(1280, 800), QSize(1920, 1000)}) {
    window_->resize(size);
    Settle();
    const auto before = InputGeometry();
    for (const auto& [label, forms] : results) {
      const QString shown = Label(label);
      for (const std::string& form : forms) {
        Find<QLabel>(label)->setText(QString::fromStdString(form));
        Settle();
        EXPECT_EQ(InputGeometry(), before) << label << " as \"" << form << "\" at "
                                           << size.width() << " px";
      }
      // The original text goes back so that each label is tried alone against the same baseline.
      // The next Settle() lays it out.
      Find<QLabel>(label)->setText(shown);
    }
  }
}

TEST_F(SteadyWindowTest, TheWheelChangesAValueOnlyInTheInputThatHasTheFocus) {
  AddConfig(QStringLiteral("Gate"));
  window_->activateWindow();
  // A widget has the keyboard focus only while its window is active, so the second half of the
  // test depends on this wait.
  ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  const auto valueOf = [this](const char* name) {
    if (auto* box = qobject_cast<QComboBox*>(Find<QWidget>(name))) return QString::number(box->currentIndex());
    return qobject_cast<QAbstractSpinBox*>(Find<QWidget>(name))->text();
  };
  const auto turnWheel = [this](const char* name, int delta) {
    QWidget* input = Find<QWidget>(name);
    const QPointF at = QRectF(input->rect()).center();
    // A delta of 120 is one notch of a common wheel; positive turns it away from the user.
    QWheelEvent wheel(at, input->mapToGlobal(at), {}, QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(input, &wheel);
  };
  for (const char* name : {"unitList", "diskSizeSpin", "raidLevelList", "hotSparesSpin",
                           "reservePercentSpin"}) {
    QWidget* input = Find<QWidget>(name);
    // With Qt::WheelFocus the turn itself would hand the input the focus, and a rule that asks for
    // the focus would no longer hold anything back.
    EXPECT_NE(input->focusPolicy(), Qt::WheelFocus) << name << " would take the focus by the wheel";
    // The previous round left the focus on its own input; the list takes it so that no tested
    // input has it.
    List()->setFocus();
    const QString before = valueOf(name);
    // One notch up and two down do not cancel out: a disk size that reacted would go from 8 to
    // 8.5, 8 and then 7.5.
    turnWheel(name, 120);
    turnWheel(name, -120);
    turnWheel(name, -120);
    EXPECT_EQ(valueOf(name), before) << name << " changed without the focus";
    input->setFocus();
    // Both notches go up, since the hot spares start at 0 and have no room below.
    turnWheel(name, 120);
    turnWheel(name, 120);
    EXPECT_NE(valueOf(name), before) << name << " with the focus";
  }
}

TEST_F(SteadyWindowTest, ShiftF10AndTheMenuKeyOpenTheCurrentRowsMenu) {
  AddConfig(QStringLiteral("Gate"));
  AddConfig(QStringLiteral("Door"));
  // The second row, so that a menu that fell back to the first row would show in the selection
  // afterwards.
  SelectRow(1);
  for (const auto& [key, modifiers] : std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>>{
           {Qt::Key_F10, Qt::ShiftModifier}, {Qt::Key_Menu, Qt::NoModifier}}) {
    bool rowMenu = false;
    // Set up before the key, because the open menu runs its own event loop and keyClick returns
    // only once it is closed. The timer fires inside that loop, looks at the menu and closes it.
    QTimer::singleShot(0, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      ASSERT_NE(menu, nullptr);
      // Finding the window's own rename action tells the row's menu from any other popup. With no
      // popup the flag stays false.
      rowMenu = menu->actions().contains(window_->findChild<QAction*>(QStringLiteral("renameAction")));
      menu->close();
    });
    QTest::keyClick(List(), key, modifiers);
    EXPECT_TRUE(rowMenu) << "key " << key;
    EXPECT_EQ(SelectedRow(), 1) << "the menu is the current row's";
  }
}

}  // namespace
