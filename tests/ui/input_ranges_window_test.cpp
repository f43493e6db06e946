// One rule for every numeric input of the window, the editor's and the main window's: a key
// or a paste that would leave the input's range is refused with a tip naming the range, and
// no input holds another value than the one typed without saying so.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QGroupBox>
#include <QTest>
#include <memory>
#include <string_view>
#include <vector>

#include "calc/config_data.h"
#include "calc/vocabularies.h"
#include "tests/ui/fake_desktop.h"
#include "ui/dlg_recording_config.h"
#include "ui/input_tip.h"
#include "ui/main_window.h"
#include "ui/number_edit_guard.h"

namespace {

// Says which of the two windows under test holds the input; HostOf turns it into the widget.
enum class Host { Editor, Window };
// TypedThenLeft also sends a focus-out after the keys, for what can only be judged once typing is
// over: a typed 0 may still become 0.5, so the disk size's minimum is enforced on leaving.
enum class Entry { Typed, Pasted, TypedThenLeft };

// One row of the table: an input, what is entered into it, and the text and tip expected
// afterwards.
struct Case {
  const char* name;
  Host host;
  const char* input;  // object name of the line edit or spin box
  Entry entry;
  const char* text;  // the keys typed, or the clipboard pasted, over the whole input
  // The whole text expected in the input, including a spin box's suffix, as in "15 TB".
  const char* shown;
  const char* tip;  // empty: no tip
  // Used for Host::Window only. It stands last and has a default, so a row names it only when it
  // needs another level.
  const char* raid = "RAID 5";
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the struct's
// raw bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// Shows the main window and a recording editor together, both on the same fake desktop, so that a
// test can reach the inputs of either by object name.
class InputRangesTest : public testing::Test {
 protected:
  void SetUp() override {
    window_ = std::make_unique<COstrelStorageSpaceCalculatorDlg>(desktop_);
    window_->show();
    editor_ = std::make_unique<zkDlgRecordingConfig>(
        &record_, zkDlgRecordingConfig::NameAvailable{}, zkDlgRecordingConfig::Mode::Add, desktop_);
    editor_->show();
    // Every numeric input of the editor enabled.
    Select(*editor_, "recordingModeList", kModeScheduledAndOnAlarm);
    Select(*editor_, "saveAlarmImageList", kYes);
    Select(*editor_, "metaDataList", kYes);
    Select(*editor_, "motionList", kYes);
    // A real click flips the check box, so the result depends on the state it starts in. The bit
    // rate row needs its input enabled by this.
    QTest::mouseClick(editor_->findChild<QCheckBox*>(QStringLiteral("autoBitRateCheck")),
                      Qt::LeftButton);
    // Removes a tip that the set-up may have brought up, so that it is not taken for one the test
    // caused.
    HideTip();
  }
  // A refusal is told by a tip alone, so a recorded desktop call, such as a message box, fails the
  // test. GoogleTest runs this before the members are destroyed, so calls made while the windows
  // go away are not counted.
  void TearDown() override { EXPECT_TRUE(desktop_.Calls().empty()); }

  // Picks a list entry by its exact, case-sensitive text. A failed ASSERT leaves only this
  // function, so the calling test goes on after it. Picking the entry that is already current
  // changes nothing and emits no change signal.
  static void Select(QWidget& host, const char* list, std::string_view text) {
    auto* combo = host.findChild<QComboBox*>(QString::fromLatin1(list));
    ASSERT_NE(combo, nullptr) << list;
    // The length is passed along because a string_view need not end in a zero byte.
    const int index = combo->findText(QString::fromUtf8(text.data(), text.size()));
    ASSERT_GE(index, 0) << text;
    combo->setCurrentIndex(index);
  }
  QWidget& HostOf(Host host) const {
    if (host == Host::Editor) return *editor_;
    return *window_;
  }
  static void HideTip() { InputTip::HideShown(); }
  static QString ShownTip() { return InputTip::ShownText(); }
  // A spin box's text includes its suffix, which is why the table expects " %" for an emptied
  // Reserve. Whatever is not a spin box is cast to QLineEdit without a check, so the table may
  // name only these two kinds.
  static QString TextOf(QWidget* input) {
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(input)) return spin->text();
    return static_cast<QLineEdit*>(input)->text();
  }
  // A spin box selects its number but not the suffix, so what is typed next replaces the number
  // alone.
  static void SelectAll(QWidget* input) {
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(input)) {
      spin->selectAll();
    } else {
      static_cast<QLineEdit*>(input)->selectAll();
    }
  }

  // Members are destroyed in reverse order, so the desktop outlives both windows, and record_
  // outlives the editor that was given its address. Keep this order.
  FakeDesktop desktop_;
  std::unique_ptr<COstrelStorageSpaceCalculatorDlg> window_;
  ConfigData record_;
  std::unique_ptr<zkDlgRecordingConfig> editor_;
};

// The parameter comes in as a mix-in, because the base fixture also serves the plain TEST_F cases
// below.
class InputRangesTableTest : public InputRangesTest, public testing::WithParamInterface<Case> {};

// Enters the row's text over the old value, then compares what stays in the input and what the tip
// says. Typed keys are judged one at a time: of 12345678 cameras, 12345 is still within 65000 but
// 123456 is not, so the input stops at 12345 and the later digits are refused too.
TEST_P(InputRangesTableTest, RefusesWhatLeavesTheRangeAndSaysSo) {
  const Case& c = GetParam();
  QWidget& host = HostOf(c.host);
  // The level decides the range of the disks per array, so it is chosen before the input is
  // touched. The change can show a tip of its own, hence the HideTip after it.
  if (c.host == Host::Window) Select(host, "raidLevelList", c.raid);
  HideTip();
  auto* input = host.findChild<QWidget*>(QString::fromLatin1(c.input));
  ASSERT_NE(input, nullptr) << c.input;
  ASSERT_TRUE(input->isEnabled());

  SelectAll(input);
  const QString text = QString::fromLatin1(c.text);
  if (c.entry == Entry::Pasted) {
    // A paste is judged as a whole, not digit by digit: 70000 cameras leave the former 1 in place,
    // where typing would have got as far as 7000.
    QApplication::clipboard()->setText(text);
    QTest::keyClick(input, Qt::Key_V, Qt::ControlModifier);
  } else {
    // Empties the input first, so that the keys build the number from nothing.
    QTest::keyClick(input, Qt::Key_Delete);
    QTest::keyClicks(input, text);
  }
  if (c.entry == Entry::TypedThenLeft) {
    // Sent straight to the input, so this needs neither an active window nor another widget to
    // take the focus.
    QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(input, &focusOut);
  }
  EXPECT_EQ(TextOf(input), QString::fromLatin1(c.shown));
  // QString treats a null and an empty string as equal, so a row's "" matches whichever of them
  // stands for no tip.
  EXPECT_EQ(ShownTip(), QString::fromLatin1(c.tip));
}

// A typed number stops where the next character would leave the range: 33 disks stop at 3 because
// 33 is above 32, and 8.25 TB stops at 8.2 because of the second decimal. Under RAID 10 a typed 9
// is refused at once, being odd and the start of no allowed number, while a pasted 9 stays in the
// field; both show the tip. The lambda turns the row's name into the test's name, so names must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    EveryNumericInput, InputRangesTableTest,
    testing::Values(
        // The editor: 0 up to each input's largest value.
        Case{"Cameras", Host::Editor, "cameraCountEdit", Entry::Typed, "12345678", "12345",
             "Number of Cameras: 0 to 65000"},
        Case{"CamerasAtLargest", Host::Editor, "cameraCountEdit", Entry::Typed, "65000", "65000",
             ""},
        Case{"CamerasFraction", Host::Editor, "cameraCountEdit", Entry::Typed, "7.5", "7",
             "Only digits are accepted here."},
        Case{"CamerasPasted", Host::Editor, "cameraCountEdit", Entry::Pasted, "70000", "1",
             "Number of Cameras: 0 to 65000"},
        Case{"FrameRate", Host::Editor, "frameRateEdit", Entry::Typed, "1001", "100",
             "Frame-rate: 0 to 1000"},
        Case{"BitRate", Host::Editor, "bitRateEdit", Entry::Typed, "65001", "6500",
             "Bit-rate: 0 to 65000 kbps"},
        Case{"Hours", Host::Editor, "hoursPerDayEdit", Entry::Typed, "25", "2",
             "Hours per Day: 0 to 24"},
        Case{"PreAlarm", Host::Editor, "preAlarmDurationEdit", Entry::Typed, "65001", "6500",
             "Pre-Alarm Recording Duration: 0 to 65000 seconds"},
        Case{"PostAlarm", Host::Editor, "postAlarmDurationEdit", Entry::Typed, "70000", "7000",
             "Post-Alarm Recording Duration: 0 to 65000 seconds"},
        Case{"Alarms", Host::Editor, "alarmsPerHourEdit", Entry::Typed, "99999", "9999",
             "Expected Number of Alarms: 0 to 65000 per hour"},
        Case{"ImagePercent", Host::Editor, "imagePercentEdit", Entry::Typed, "101", "10",
             "For % Alarms: 0 to 100 %"},
        Case{"MetaDataFrameRate", Host::Editor, "metaDataFrameRateEdit", Entry::Typed, "2000",
             "200", "Meta-data Recording Frame-rate: 0 to 1000"},
        Case{"ObjectExistence", Host::Editor, "objectExistenceEdit", Entry::Typed, "150", "15",
             "Expected Object Existence in the Scene: 0 to 100 %"},
        Case{"ObjectCount", Host::Editor, "objectCountEdit", Entry::Typed, "65001", "6500",
             "Expected Average Number of Objects in the Scene: 0 to 65000"},
        Case{"MotionFrameRate", Host::Editor, "motionFrameRateEdit", Entry::Typed, "65001", "6500",
             "Motion History Recording Frame-rate: 0 to 65000"},
        Case{"EmptyEditorInputLeft", Host::Editor, "hoursPerDayEdit", Entry::TypedThenLeft, "", "0",
             ""},
        // The planning inputs.
        Case{"Available", Host::Window, "availableStorageEdit", Entry::Typed, "2147483648",
             "214748364", "Available Storage Space: 0 to 2147483647 TB"},
        Case{"AvailablePasted", Host::Window, "availableStorageEdit", Entry::Pasted,
             " 4294967295\n", "1", "Available Storage Space: 0 to 2147483647 TB"},
        Case{"Duration", Host::Window, "durationEdit", Entry::Typed, "100001", "10000",
             "Expected Recording Duration: 0 to 100000 days"},
        Case{"DurationFraction", Host::Window, "durationEdit", Entry::Typed, "30.25", "30.25", ""},
        // The disk inputs.
        Case{"DiskSize", Host::Window, "diskSizeSpin", Entry::Typed, "150", "15 TB",
             "Disk Size: 0.5 to 100 TB, one decimal"},
        Case{"DiskSizeTwoDecimals", Host::Window, "diskSizeSpin", Entry::Typed, "8.25", "8.2 TB",
             "Disk Size: 0.5 to 100 TB, one decimal"},
        Case{"DiskSizeBelowMinimum", Host::Window, "diskSizeSpin", Entry::TypedThenLeft, "0",
             "8.0 TB", "Disk Size: 0.5 to 100 TB, one decimal"},
        Case{"DiskSizeHalf", Host::Window, "diskSizeSpin", Entry::TypedThenLeft, "0.5", "0.5 TB",
             ""},
        Case{"DisksPerArray", Host::Window, "disksPerArraySpin", Entry::Typed, "33", "3",
             "Disks per Array for RAID 5: 3 to 32"},
        Case{"DisksPerArrayBelowMinimum", Host::Window, "disksPerArraySpin", Entry::TypedThenLeft,
             "2", "8", "Disks per Array for RAID 5: 3 to 32"},
        Case{"DisksPerArrayOddForRaid10", Host::Window, "disksPerArraySpin", Entry::Typed, "9", "",
             "Disks per Array for RAID 10: 4 to 32, in steps of 2", "RAID 10"},
        Case{"DisksPerArrayOddPasted", Host::Window, "disksPerArraySpin", Entry::Pasted, "9", "9",
             "Disks per Array for RAID 10: 4 to 32, in steps of 2", "RAID 10"},
        Case{"HotSpares", Host::Window, "hotSparesSpin", Entry::Typed, "17", "1",
             "Hot Spares: 0 to 16"},
        Case{"Reserve", Host::Window, "reservePercentSpin", Entry::Typed, "60", "6 %",
             "Reserve: 0 to 50 %"},
        Case{"ReserveLetters", Host::Window, "reservePercentSpin", Entry::Typed, "x", " %",
             "Only digits are accepted here."},
        Case{"ReservePasted", Host::Window, "reservePercentSpin", Entry::Pasted, "60", "5 %",
             "Reserve: 0 to 50 %"}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// The steps form a chain: each level starts from the count that the one before it left, so the tip
// for RAID 1 says "changed from 12", which RAID 6 had set. The chain begins at the 8 disks of a
// new window, and reordering the rows would change the expected tips.
TEST_F(InputRangesTest, ARaidLevelThatChangesDisksPerArraySaysSoWithItsRange) {
  struct Step {
    const char* level;
    int disks;
    const char* tip;
  };
  const Step steps[] = {
      {"RAID 6", 12, "Disks per Array for RAID 6: 4 to 32 (changed from 8 to 12)"},
      {"RAID 1", 2, "Disks per Array for RAID 1: 2 (changed from 12 to 2)"},
      {"JBOD", 16, "Disks per Array for JBOD: 1 to 64 (changed from 2 to 16)"},
      {"RAID 10", 8, "Disks per Array for RAID 10: 4 to 32, in steps of 2 (changed from 16 to 8)"},
      {"RAID 5", 8, ""},  // the same count: nothing to say
  };
  auto* disks = window_->findChild<QSpinBox*>(QStringLiteral("disksPerArraySpin"));
  for (const Step& step : steps) {
    SCOPED_TRACE(step.level);
    // The last step expects no tip, so one left over from the step before would be taken for its
    // own.
    HideTip();
    Select(*window_, "raidLevelList", step.level);
    EXPECT_EQ(disks->value(), step.disks);
    EXPECT_EQ(ShownTip(), QString::fromLatin1(step.tip));
  }
}

// Up and Down in the disk inputs: half a terabyte for the disk size, the level's step for the
// disks per array (the module gives the page the same steps).
TEST_F(InputRangesTest, TheArrowsStepTheDiskInputsByTheirSteps) {
  auto* size = window_->findChild<QDoubleSpinBox*>(QStringLiteral("diskSizeSpin"));
  auto* disks = window_->findChild<QSpinBox*>(QStringLiteral("disksPerArraySpin"));
  // Both levels propose 8 disks, so one Up gives 8 + 1 = 9 for RAID 5 and 8 + 2 = 10 for RAID 10.
  // The 9 left by the first round does not carry over to the second.
  const struct {
    const char* level;
    int up;  // disks per array after Up from the level's proposed count
  } levels[] = {{"RAID 5", 9}, {"RAID 10", 10}};
  for (const auto& level : levels) {
    SCOPED_TRACE(level.level);
    Select(*window_, "raidLevelList", level.level);
    disks->setFocus();
    QTest::keyClick(disks, Qt::Key_Up);
    EXPECT_EQ(disks->value(), level.up);
  }
  size->setFocus();
  const double before = size->value();
  QTest::keyClick(size, Qt::Key_Up);
  EXPECT_DOUBLE_EQ(size->value(), before + 0.5);
  // Two steps down from before + 0.5 pass the starting value and end half a terabyte below it.
  QTest::keyClick(size, Qt::Key_Down);
  QTest::keyClick(size, Qt::Key_Down);
  EXPECT_DOUBLE_EQ(size->value(), before - 0.5);
}

// A value the program sets (read from a file, or an undo back to it) is shown as it is,
// without a tip: the refusal is for typing and pasting.
TEST_F(InputRangesTest, AValueOutsideTheRangeSetByTheProgramShowsWithoutATip) {
  auto* duration = window_->findChild<QLineEdit*>(QStringLiteral("durationEdit"));
  auto* available = window_->findChild<QLineEdit*>(QStringLiteral("availableStorageEdit"));
  // 200000 is above the limit of 100000 days, as 4294967295 is above 2147483647 TB. setText sends
  // no key and emits no textEdited, so neither value looks typed.
  duration->setText(QStringLiteral("200000"));
  available->setText(QStringLiteral("4294967295"));
  EXPECT_EQ(duration->text(), QStringLiteral("200000"));
  EXPECT_EQ(available->text(), QStringLiteral("4294967295"));
  EXPECT_EQ(ShownTip(), QString());
}

// The tip of every numeric input, of the window and of the editor: beside its input and over
// no other input, transparent for the pointer (a click reaches what is under it, as Reserve
// under the tip of Hot Spares), and gone once the focus moves on.
TEST_F(InputRangesTest, ATipCoversNoOtherInputTakesNoClickAndGoesWithTheFocus) {
  // The widgets that a tip must not cover. Labels and group boxes are not among them, so a tip may
  // lie over those.
  const auto isInput = [](const QWidget* widget) {
    return qobject_cast<const QLineEdit*>(widget) != nullptr ||
           qobject_cast<const QAbstractSpinBox*>(widget) != nullptr ||
           qobject_cast<const QComboBox*>(widget) != nullptr ||
           qobject_cast<const QAbstractButton*>(widget) != nullptr ||
           qobject_cast<const QAbstractItemView*>(widget) != nullptr;
  };
  // Both sides of the comparison must be in screen coordinates, while an input's own geometry is
  // relative to its parent.
  const auto globalRect = [](const QWidget* widget) {
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
  };
  for (QWidget* host :
       {static_cast<QWidget*>(window_.get()), static_cast<QWidget*>(editor_.get())}) {
    SCOPED_TRACE(host->objectName().toStdString());
    // The recorder model's inputs too, which show while recorders are planned.
    if (auto* recorders = host->findChild<QGroupBox*>(QStringLiteral("recordersGroup")))
      recorders->setChecked(true);
    host->activateWindow();
    // Focus changes take effect only in the active window, and the end of a tip depends on them.
    ASSERT_TRUE(QTest::qWaitForWindowActive(host));
    std::vector<QWidget*> inputs;
    // Inputs are found through their guards and not through a list of names, so one that gets a
    // guard later is tested as well. This relies on each guard being the child of its input.
    for (const NumberEditGuard* guard : host->findChildren<NumberEditGuard*>())
      inputs.push_back(static_cast<QWidget*>(guard->parent()));
    // Keeps the test from passing with few or no inputs found. The table above names twelve in the
    // editor and six in the window, and the recorder inputs come on top.
    ASSERT_GE(inputs.size(), host == editor_.get() ? 12u : 6u);
    for (size_t i = 0; i < inputs.size(); ++i) {
      QWidget* input = inputs[i];
      SCOPED_TRACE(input->objectName().toStdString());
      ASSERT_TRUE(input->isEnabled());
      input->setFocus();
      // No numeric input takes a letter, so X brings up a tip whatever the range is.
      QTest::keyClick(input, Qt::Key_X);
      const auto* tip = input->findChild<InputTip*>();
      ASSERT_NE(tip, nullptr);
      ASSERT_TRUE(tip->isVisible());
      EXPECT_EQ(ShownTip(), tip->text());
      EXPECT_TRUE(tip->windowFlags().testFlag(Qt::WindowTransparentForInput));
      EXPECT_TRUE(tip->testAttribute(Qt::WA_TransparentForMouseEvents));
      // The input's rectangle is grown by 8 pixels on each side, so a tip just beside it counts as
      // near without touching it.
      EXPECT_TRUE(tip->geometry().intersects(globalRect(input).adjusted(-8, -8, 8, 8)));
      for (const QWidget* other : host->findChildren<QWidget*>()) {
        // Skips the input itself, its own parts such as a spin box's line edit, the widgets that
        // contain it, and whatever is hidden, a window or not an input.
        if (other == input || input->isAncestorOf(other) || other->isAncestorOf(input) ||
            !other->isVisible() || other->isWindow() || !isInput(other))
          continue;
        EXPECT_FALSE(tip->geometry().intersects(globalRect(other)))
            << "covers " << other->objectName().toStdString();
      }
      // The modulo sends the focus from the last input to the first, so each round moves it to a
      // different input.
      inputs[(i + 1) % inputs.size()]->setFocus();
      EXPECT_FALSE(tip->isVisible());
      EXPECT_EQ(ShownTip(), QString());
    }
  }
}

}  // namespace
