/*
 * Drives the recording configuration dialog through its widgets, found by object name, with
 * simulated keys and clicks. The tests compare what the widgets show, the dialog's working record
 * and the caller's record, which are expected to differ until OK is accepted. The base fixture
 * holds the caller's record, a copy taken on opening, and a FakeDesktop that logs message boxes
 * and gives out queued answers. A test prepares the record, calls Open, edits, and may finish with
 * OK or a cancel. One test uses QtDesktop instead, to go through a real message box.
 */
#include "ui/dlg_recording_config.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>
#include <set>

#include "calc/input_tips.h"
#include "calc/vocabularies.h"
#include "tests/ui/fake_desktop.h"
#include "ui/image_button.h"
#include "ui/input_tip.h"
#include "ui/qt_desktop.h"

namespace {

using Mode = zkDlgRecordingConfig::Mode;

const QString kCancelAddText = QStringLiteral("Do you want to cancel adding new configuration?");
const QString kCancelEditText = QStringLiteral(
    "All the changes done to the configuration will be lost. Do you want to proceed?");
const QString kDuplicateNameText =
    QStringLiteral("The configuration name already exists. Please type another config name");

class RecordingConfigDialogTest : public testing::Test {
 protected:
  // An answer that was queued but not used means an expected question was not asked, so it fails
  // the test even if the other checks pass.
  void TearDown() override { EXPECT_TRUE(desktop_.AllAnswersUsed()); }

  // Changes made to record_ before this call are part of original_, so comparing the two later
  // shows only what the dialog wrote. A second call replaces the dialog but goes on with the same
  // record_. With no isNameAvailable given, OK in add mode accepts the name without a duplicate
  // test.
  void Open(Mode mode, zkDlgRecordingConfig::NameAvailable isNameAvailable = {}) {
    original_ = record_;
    dialog_ = std::make_unique<zkDlgRecordingConfig>(&record_, std::move(isNameAvailable), mode,
                                                     desktop_);
    dialog_->show();
  }

  template <typename Widget>
  Widget* Find(const char* name) const {
    // The failure names the widget, because callers use the pointer at once. ADD_FAILURE is used
    // because the ASSERT macros return without a value and would not compile in a function that
    // returns a pointer.
    auto* widget = dialog_->findChild<Widget*>(QString::fromLatin1(name));
    if (widget == nullptr) ADD_FAILURE() << "no widget " << name;
    return widget;
  }
  QLineEdit* Edit(const char* name) const { return Find<QLineEdit>(name); }
  QComboBox* List(const char* name) const { return Find<QComboBox>(name); }
  QString LabelText(const char* name) const { return Find<QLabel>(name)->text(); }
  QString Result() const { return LabelText("storagePerDayLabel"); }

  // Key clicks pass through the edit's validator and key handling, which setText would bypass, so
  // refused keys can be tested this way.
  static void Type(QLineEdit* edit, const QString& keys) { QTest::keyClicks(edit, keys); }
  // The edit really becomes empty here, and the dialog sees that state. Retyping 12 therefore
  // takes it through empty, 1 and 12, with live results recomputed on the way.
  static void Clear(QLineEdit* edit) {
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Backspace);
  }
  static void Retype(QLineEdit* edit, const QString& keys) {
    Clear(edit);
    Type(edit, keys);
  }
  // The event is sent straight to the widget, so the test does not depend on which window is
  // active. The reason counts: a popup reason is not treated as leaving the edit, as the last test
  // shows.
  static void LeaveFocus(QWidget* widget) {
    QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(widget, &focusOut);
  }
  // Sets the index as code would, so it also works on a disabled list, and choosing the item
  // already current sends no change signal. The assertion stops a misspelled text from setting
  // index -1, which would clear the selection, but it returns only from this helper and not from
  // the calling test.
  void Select(const char* list, std::string_view text) const {
    QComboBox* combo = List(list);
    const int index =
        combo->findText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
                        Qt::MatchExactly | Qt::MatchCaseSensitive);
    ASSERT_GE(index, 0) << text;
    combo->setCurrentIndex(index);
  }
  void ClickOk() const { QTest::mouseClick(Find<QPushButton>("okButton"), Qt::LeftButton); }

  FakeDesktop desktop_;
  ConfigData record_;
  ConfigData original_;
  // Declared last and so destroyed first, while the desktop and the record that the dialog was
  // given still exist.
  std::unique_ptr<zkDlgRecordingConfig> dialog_;
};

// Sets the baseline for later tests: 1024 and 11.614 GB are what a default record gives, and other
// tests check that the dialog leaves these values or comes back to them.
TEST_F(RecordingConfigDialogTest, OpensOnDefaultsWithTheReferenceBitRateAndTheResult) {
  Open(Mode::Add);
  EXPECT_EQ(dialog_->windowTitle(), QStringLiteral("Recording Configuration"));
  EXPECT_EQ(Find<QPushButton>("okButton")->text(), QStringLiteral("Add"));
  EXPECT_EQ(Find<QPushButton>("cancelButton")->text(), QStringLiteral("Cancel"));
  EXPECT_EQ(Edit("configNameEdit")->text(), QStringLiteral("Config1"));
  EXPECT_TRUE(Edit("configNameEdit")->isEnabled());
  EXPECT_EQ(Edit("bitRateEdit")->text(), QStringLiteral("1024"));
  EXPECT_FALSE(Edit("bitRateEdit")->isEnabled());
  EXPECT_TRUE(Find<QCheckBox>("autoBitRateCheck")->isChecked());
  EXPECT_EQ(LabelText("bitRateLimitLabel"), QString());
  EXPECT_EQ(Result(), QStringLiteral("11.614 GB"));
  EXPECT_EQ(List("resolutionList")->currentText(), QStringLiteral("720 x 576 (DV PAL)"));
  EXPECT_EQ(List("resolutionList")->count(), 57);
  EXPECT_EQ(List("gridSizeList")->currentText(), QStringLiteral("16 X 16"));
  EXPECT_TRUE(Find<zkImageButton>("bitRateNotesButton")->HasPicture());
  EXPECT_TRUE(desktop_.Calls().empty());
}

// One typing sequence: start is entered into a cleared edit, then typed is added behind it. shown
// is the text left after refused keys, and stored is the number expected in the working record.
struct TypingCase {
  const char* name;
  const char* edit;
  std::string_view mode;  // a recording mode that enables the edit
  const char* start;
  const char* typed;
  const char* shown;
  // A pointer to member lets a single test body check a different count in each case.
  uint32_t ConfigData::*field;
  uint32_t stored;
};

// GoogleTest finds this overload through the type's namespace and prints the case name. Without
// it, a failure would show the raw bytes of the struct.
void PrintTo(const TypingCase& c, std::ostream* out) { *out << c.name; }

class RecordingConfigTypingTest : public RecordingConfigDialogTest,
                                  public testing::WithParamInterface<TypingCase> {};

TEST_P(RecordingConfigTypingTest, RefusesATooLargeNumberWithoutAMessageBox) {
  const TypingCase& c = GetParam();
  Open(Mode::Add);
  // The mode comes first because the hours edit is disabled in continuous mode and would take no
  // keys.
  Select("recordingModeList", c.mode);
  QLineEdit* edit = Edit(c.edit);
  Retype(edit, QString::fromLatin1(c.start));
  Type(edit, QString::fromLatin1(c.typed));
  EXPECT_EQ(edit->text(), QString::fromLatin1(c.shown));
  EXPECT_EQ(dialog_->WorkingRecord().*c.field, c.stored);
  EXPECT_TRUE(desktop_.Calls().empty());
}

// The limits are tried from both sides. Behind 6500, a 0 makes 65000 and is taken, while a 1 would
// make 65001 and is refused, leaving 6500. In the same way 24 hours pass and 25 do not, and 100
// followed by 1 would exceed 1000. In the last case only the x is dropped, so 1 and 2 give 12.
INSTANTIATE_TEST_SUITE_P(
    Limits, RecordingConfigTypingTest,
    testing::Values(TypingCase{"CamerasBeyond65000", "cameraCountEdit", kModeContinuous, "6500",
                               "1", "6500", &ConfigData::NumberOfCamera, 6500},
                    TypingCase{"CamerasAt65000", "cameraCountEdit", kModeContinuous, "6500", "0",
                               "65000", &ConfigData::NumberOfCamera, 65000},
                    TypingCase{"HoursBeyond24", "hoursPerDayEdit", kModeScheduled, "2", "5", "2",
                               &ConfigData::HoursPerDay, 2},
                    TypingCase{"HoursAt24", "hoursPerDayEdit", kModeScheduled, "2", "4", "24",
                               &ConfigData::HoursPerDay, 24},
                    TypingCase{"FrameRateBeyond1000", "frameRateEdit", kModeContinuous, "100", "1",
                               "100", &ConfigData::FrameRate, 100},
                    TypingCase{"LettersAreNotTyped", "alarmsPerHourEdit", kModeContinuous, "1",
                               "x2", "12", &ConfigData::AlarmsPerHours, 12}),
    [](const testing::TestParamInfo<TypingCase>& info) { return std::string(info.param.name); });

TEST_F(RecordingConfigDialogTest, EmptyEditCountsAsZeroAndShowsZeroWhenFocusLeaves) {
  Open(Mode::Add);
  QLineEdit* cameras = Edit("cameraCountEdit");
  // A count other than zero is typed first, so that the zero below must come from clearing the
  // edit.
  Retype(cameras, QStringLiteral("12"));
  Clear(cameras);
  EXPECT_EQ(dialog_->WorkingRecord().NumberOfCamera, 0u);
  EXPECT_EQ(Result(), QStringLiteral("0.000 MB"));
  // The record already holds 0, but the edit stays empty while it has the focus. Writing the 0 at
  // once would put a digit in the way of someone about to type a new number.
  EXPECT_EQ(cameras->text(), QString());
  LeaveFocus(cameras);
  EXPECT_EQ(cameras->text(), QStringLiteral("0"));
  EXPECT_EQ(dialog_->WorkingRecord().NumberOfCamera, 0u);
}

// A frame rate of zero pulls the estimate down to the lower limit of 64, and the label says that
// the limit was applied. No focus change is needed.
TEST_F(RecordingConfigDialogTest, ClearingTheFrameRateGivesTheMinimumBitRateAtOnce) {
  Open(Mode::Add);
  Clear(Edit("frameRateEdit"));
  EXPECT_EQ(dialog_->WorkingRecord().FrameRate, 0u);
  EXPECT_EQ(Edit("bitRateEdit")->text(), QStringLiteral("64"));
  EXPECT_EQ(dialog_->WorkingRecord().VideoBitRate, 64u);
  EXPECT_EQ(LabelText("bitRateLimitLabel"), QStringLiteral("Minimum bitrate limit"));

  // At 25 the estimate is back inside the limits, so the value returns to 1024 and the label must
  // go away again.
  Type(Edit("frameRateEdit"), QStringLiteral("25"));
  EXPECT_EQ(Edit("bitRateEdit")->text(), QStringLiteral("1024"));
  EXPECT_EQ(LabelText("bitRateLimitLabel"), QString());
}

TEST_F(RecordingConfigDialogTest, ResolutionAndEncodingReEstimateTheBitRate) {
  Open(Mode::Add);
  Select("resolutionList", "1920 x 1080 (1080P HD)");
  EXPECT_EQ(Edit("bitRateEdit")->text(), QStringLiteral("3000"));
  EXPECT_EQ(dialog_->WorkingRecord().VideoBitRate, 3000u);
  // H.265 takes three quarters of the earlier estimate: 3000 * 0.75 = 2250.
  Select("encodingList", kEncodingH265);
  EXPECT_EQ(Edit("bitRateEdit")->text(), QStringLiteral("2250"));
  EXPECT_EQ(dialog_->WorkingRecord().VideoBitRate, 2250u);

  Select("resolutionList", "4872 x 3248 (15.8 MP)");
  // 1000 is the highest frame rate the edit accepts. Together with this large resolution it pushes
  // the estimate to the upper limit of 30000.
  Retype(Edit("frameRateEdit"), QStringLiteral("1000"));
  EXPECT_EQ(Edit("bitRateEdit")->text(), QStringLiteral("30000"));
  EXPECT_EQ(LabelText("bitRateLimitLabel"), QStringLiteral("Maximum bitrate limit"));
}

TEST_F(RecordingConfigDialogTest, ClearingAutomaticCalculationKeepsTheLastBitRateEditable) {
  Open(Mode::Add);
  Select("resolutionList", "1920 x 1080 (1080P HD)");
  QCheckBox* automatic = Find<QCheckBox>("autoBitRateCheck");
  QLineEdit* bitRate = Edit("bitRateEdit");

  // Clearing the box does not recalculate. The last estimate, 3000, stays as the starting value
  // for typing.
  QTest::mouseClick(automatic, Qt::LeftButton);
  EXPECT_FALSE(automatic->isChecked());
  EXPECT_TRUE(bitRate->isEnabled());
  EXPECT_EQ(bitRate->text(), QStringLiteral("3000"));

  Retype(bitRate, QStringLiteral("4100"));
  // Both of these changes would trigger an estimate with the box set. Here the typed 4100 has to
  // survive them, and no limit label may appear. The frame rate stays at zero, which is why
  // setting the box again gives 64.
  Select("resolutionList", "720 x 576 (DV PAL)");
  Clear(Edit("frameRateEdit"));
  EXPECT_EQ(bitRate->text(), QStringLiteral("4100"));
  EXPECT_EQ(dialog_->WorkingRecord().VideoBitRate, 4100u);
  EXPECT_EQ(LabelText("bitRateLimitLabel"), QString());

  // Setting the box clears the label, then the estimate sets it again.
  QTest::mouseClick(automatic, Qt::LeftButton);
  EXPECT_FALSE(bitRate->isEnabled());
  EXPECT_EQ(bitRate->text(), QStringLiteral("64"));
  EXPECT_EQ(LabelText("bitRateLimitLabel"), QStringLiteral("Minimum bitrate limit"));
  // Clearing the box a second time removes the label but not the number. The 4100 was overwritten
  // when the box was set, so OK stores 64 with the automatic calculation off.
  QTest::mouseClick(automatic, Qt::LeftButton);
  EXPECT_EQ(LabelText("bitRateLimitLabel"), QString());

  ClickOk();
  EXPECT_FALSE(record_.AutoCalBitRate);
  EXPECT_EQ(record_.VideoBitRate, 64u);
}

// The flags say which of the hours, pre-alarm and post-alarm inputs the mode is expected to
// enable.
struct ModeRuleCase {
  const char* name;
  std::string_view mode;
  bool hours;
  bool preAlarm;
  bool postAlarm;
};

void PrintTo(const ModeRuleCase& c, std::ostream* out) { *out << c.name; }

class RecordingModeRuleTest : public RecordingConfigDialogTest,
                              public testing::WithParamInterface<ModeRuleCase> {};

TEST_P(RecordingModeRuleTest, EnablesTheInputsOfTheMode) {
  const ModeRuleCase& c = GetParam();
  Open(Mode::Add);
  // This mode enables all three inputs, so a false flag is met only if the tested mode really
  // disables its input. When the tested mode is this same one, the second selection changes
  // nothing and the three inputs stay enabled.
  Select("recordingModeList", kModeScheduledAndOnAlarm);
  Select("recordingModeList", c.mode);
  EXPECT_EQ(Edit("hoursPerDayEdit")->isEnabled(), c.hours);
  EXPECT_EQ(Edit("preAlarmDurationEdit")->isEnabled(), c.preAlarm);
  EXPECT_EQ(Edit("postAlarmDurationEdit")->isEnabled(), c.postAlarm);
  EXPECT_EQ(dialog_->WorkingRecord().RecordingMode, std::string(c.mode));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, RecordingModeRuleTest,
    testing::Values(ModeRuleCase{"Continuous", kModeContinuous, false, false, false},
                    ModeRuleCase{"NoRecording", kModeNoRecording, false, false, false},
                    ModeRuleCase{"Scheduled", kModeScheduled, true, false, false},
                    ModeRuleCase{"OnAlarm", kModeOnAlarm, false, true, true},
                    ModeRuleCase{"ScheduledAndOnAlarm", kModeScheduledAndOnAlarm, true, true,
                                 true}),
    [](const testing::TestParamInfo<ModeRuleCase>& info) { return std::string(info.param.name); });

TEST_F(RecordingConfigDialogTest, ScheduledHoursChangeTheResultLive) {
  Open(Mode::Add);
  Select("recordingModeList", kModeScheduled);
  Retype(Edit("hoursPerDayEdit"), QStringLiteral("12"));
  // The expected text comes from a separate default record with the same two changes. It shows
  // that the dialog displays what ConfigData computes, without repeating the formula here.
  ConfigData expected;
  expected.RecordingMode = kModeScheduled;
  expected.HoursPerDay = 12;
  std::string text;
  expected.FormatStoragePerDay(text);
  EXPECT_EQ(Result(), QString::fromStdString(text));
  // Guards against a mode and hours that have no effect, in which case both texts could still
  // agree.
  EXPECT_NE(Result(), QStringLiteral("11.614 GB"));
}

TEST_F(RecordingConfigDialogTest, AlarmImagePercentIsEnabledOnlyWithImagesOn) {
  Open(Mode::Add);
  EXPECT_FALSE(Edit("imagePercentEdit")->isEnabled());
  Select("saveAlarmImageList", kYes);
  EXPECT_TRUE(Edit("imagePercentEdit")->isEnabled());
  EXPECT_EQ(dialog_->WorkingRecord().SaveAlarmImageEnabled, "Yes");
  Select("saveAlarmImageList", kNo);
  EXPECT_FALSE(Edit("imagePercentEdit")->isEnabled());
}

// The motion inputs depend on two lists: meta data must be on for the motion list to be enabled,
// and both must be Yes for the motion frame rate and the grid size.
TEST_F(RecordingConfigDialogTest, MetaDataOffDisablesItsInputsAndDropsThemFromTheResult) {
  Open(Mode::Add);
  const char* objectInputs[] = {"metaDataFrameRateEdit", "objectExistenceEdit", "objectCountEdit"};
  const char* motionInputs[] = {"motionFrameRateEdit"};

  Select("metaDataList", kYes);
  for (const char* name : objectInputs) EXPECT_TRUE(Edit(name)->isEnabled()) << name;
  EXPECT_TRUE(List("motionList")->isEnabled());
  EXPECT_FALSE(Edit(motionInputs[0])->isEnabled());
  EXPECT_FALSE(List("gridSizeList")->isEnabled());
  // Taken while meta data is on and motion is off, so the comparison below isolates what motion
  // adds to the storage.
  const QString withMetaData = Result();

  Select("motionList", kYes);
  EXPECT_TRUE(Edit(motionInputs[0])->isEnabled());
  EXPECT_TRUE(List("gridSizeList")->isEnabled());
  EXPECT_NE(Result(), withMetaData);

  Select("metaDataList", kNo);
  for (const char* name : objectInputs) EXPECT_FALSE(Edit(name)->isEnabled()) << name;
  EXPECT_FALSE(List("motionList")->isEnabled());
  EXPECT_FALSE(Edit(motionInputs[0])->isEnabled());
  EXPECT_FALSE(List("gridSizeList")->isEnabled());
  // Switching meta data off disables the motion list but keeps its Yes. The result still returns
  // to 11.614 GB, so the calculation must ignore the motion choice while meta data is off.
  EXPECT_EQ(List("motionList")->currentText(), QStringLiteral("Yes"));
  EXPECT_EQ(Result(), QStringLiteral("11.614 GB"));
}

TEST_F(RecordingConfigDialogTest, NotesButtonShowsTheBitRateNotes) {
  Open(Mode::Add);
  QTest::mouseClick(Find<zkImageButton>("bitRateNotesButton"), Qt::LeftButton);
  // Asserted rather than expected, because front() on an empty list would be undefined behaviour.
  ASSERT_EQ(desktop_.Calls().size(), 1u);
  const DesktopCall& call = desktop_.Calls().front();
  EXPECT_EQ(call.kind, DesktopCall::Kind::Inform);
  EXPECT_EQ(call.owner, dialog_.get());
  EXPECT_EQ(call.title, QStringLiteral("Bit-rate - Notes"));
  EXPECT_EQ(call.text,
            QStringLiteral(
                "Notes -\n\n1.Please confirm that the target camera supports the selected "
                "bit-rate.\n\n2.'Reference bit-rate' is for reference only.\nIt is important to "
                "ensure that the selected bit-rate is compliant with project specifications.\n"));
}

TEST_F(RecordingConfigDialogTest, AddRefusesANameInUseAndAcceptsOneDifferingInCase) {
  std::vector<std::string> asked;
  // Returns true for a free name. The comparison here is exact, so the test depends on the dialog
  // handing over the name as typed, without changing its case. asked outlives the clicks that fill
  // it.
  Open(Mode::Add, [&asked](const std::string& name) {
    asked.push_back(name);
    return name != "Lobby";
  });
  Retype(Edit("configNameEdit"), QStringLiteral("Lobby"));
  Retype(Edit("cameraCountEdit"), QStringLiteral("7"));

  ClickOk();
  ASSERT_EQ(desktop_.Calls().size(), 1u);
  EXPECT_EQ(desktop_.Calls()[0].kind, DesktopCall::Kind::Inform);
  EXPECT_EQ(desktop_.Calls()[0].title, QStringLiteral("Validation Error"));
  EXPECT_EQ(desktop_.Calls()[0].text, kDuplicateNameText);
  EXPECT_TRUE(dialog_->isVisible());
  // A dialog that has not finished also reports Rejected, since that is the initial result. The
  // visibility check above is what shows that the dialog stayed open.
  EXPECT_EQ(dialog_->result(), QDialog::Rejected);
  EXPECT_EQ(record_, original_);
  EXPECT_EQ(Edit("configNameEdit")->text(), QStringLiteral("Lobby"));
  EXPECT_EQ(Edit("cameraCountEdit")->text(), QStringLiteral("7"));

  Retype(Edit("configNameEdit"), QStringLiteral("lobby"));
  ClickOk();
  // Still the one message from the first click, so the second OK was accepted silently.
  EXPECT_EQ(desktop_.Calls().size(), 1u);
  EXPECT_EQ(dialog_->result(), QDialog::Accepted);
  EXPECT_FALSE(dialog_->isVisible());
  // Exactly two entries: the name is tested once per click on OK, and not while it is being typed.
  EXPECT_EQ(asked, (std::vector<std::string>{"Lobby", "lobby"}));
  EXPECT_EQ(record_.ConfigName, "lobby");
  EXPECT_EQ(record_.NumberOfCamera, 7u);
}

TEST_F(RecordingConfigDialogTest, EditKeepsTheNameAndRunsNoDuplicateTest) {
  record_.ConfigName = "Gate";
  record_.InUse = true;
  // The callback fails the test if it is called at all. A record being edited would find its own
  // name in use, so a duplicate test would block saving.
  Open(Mode::Edit, [](const std::string&) {
    ADD_FAILURE() << "the name was tested in edit mode";
    return false;
  });
  EXPECT_FALSE(Edit("configNameEdit")->isEnabled());
  EXPECT_EQ(Find<QPushButton>("okButton")->text(), QStringLiteral("Save"));

  Select("recordingModeList", kModeOnAlarm);
  Retype(Edit("alarmsPerHourEdit"), QStringLiteral("6"));
  ClickOk();
  EXPECT_EQ(dialog_->result(), QDialog::Accepted);
  EXPECT_TRUE(desktop_.Calls().empty());

  // Starting from the copy and changing only the two edited fields also checks that the name,
  // InUse and the other compared fields come through unchanged.
  ConfigData expected = original_;
  expected.RecordingMode = kModeOnAlarm;
  expected.AlarmsPerHours = 6;
  EXPECT_EQ(record_, expected);
}

TEST_F(RecordingConfigDialogTest, WritesTheCallerRecordOnlyOnOk) {
  Open(Mode::Add);
  Retype(Edit("cameraCountEdit"), QStringLiteral("40"));
  Select("resolutionList", "2560 x 1440 (4 MP)");
  Select("saveAlarmImageList", kYes);
  Select("gridSizeList", "64 X 64");
  // Up to here the edits live in the dialog's working record only.
  EXPECT_EQ(record_, original_);

  ClickOk();
  EXPECT_EQ(record_.NumberOfCamera, 40u);
  EXPECT_EQ(record_.VidResolution, "2560 x 1440 (4 MP)");
  // This number was not typed: choosing the resolution produced the estimate, and OK has to store
  // it along with the edits.
  EXPECT_EQ(record_.VideoBitRate, 4800u);
  EXPECT_EQ(record_.SaveAlarmImageEnabled, "Yes");
  EXPECT_EQ(record_.MotionRecordGridSize, "64 X 64");
  EXPECT_EQ(record_, dialog_->WorkingRecord());
}

enum class CancelBy { Button, Escape, CloseBox };

struct CancelCase {
  const char* name;
  Mode mode;
  CancelBy by;
};

void PrintTo(const CancelCase& c, std::ostream* out) { *out << c.name; }

class RecordingConfigCancelTest : public RecordingConfigDialogTest,
                                  public testing::WithParamInterface<CancelCase> {
 protected:
  // Three separate Qt paths: a button click, a key sent to the dialog, and the close event that a
  // window's close box also causes. The test expects the same question from each.
  void Cancel() {
    switch (GetParam().by) {
      case CancelBy::Button:
        QTest::mouseClick(Find<QPushButton>("cancelButton"), Qt::LeftButton);
        break;
      case CancelBy::Escape:
        QTest::keyClick(dialog_.get(), Qt::Key_Escape);
        break;
      case CancelBy::CloseBox:
        dialog_->close();
        break;
    }
  }
};

TEST_P(RecordingConfigCancelTest, AsksFirstAndLeavesTheCallerRecordAsItWas) {
  const CancelCase& c = GetParam();
  record_.InUse = c.mode == Mode::Edit;
  Open(c.mode);
  // One edit and one list are changed, so that both kinds of input are checked after the cancel is
  // declined.
  Retype(Edit("cameraCountEdit"), QStringLiteral("9"));
  Select("metaDataList", kYes);

  // The answer has to be queued first, because the question is asked and answered inside Cancel().
  desktop_.QueueAnswer(false);
  Cancel();
  ASSERT_EQ(desktop_.Calls().size(), 1u);
  EXPECT_EQ(desktop_.Calls()[0].kind, DesktopCall::Kind::Ask);
  EXPECT_EQ(desktop_.Calls()[0].title, QStringLiteral("Confirmation"));
  EXPECT_EQ(desktop_.Calls()[0].text, c.mode == Mode::Edit ? kCancelEditText : kCancelAddText);
  // With No as the default, pressing Enter by reflex keeps the edits.
  EXPECT_TRUE(desktop_.Calls()[0].defaultIsNo);
  EXPECT_TRUE(dialog_->isVisible());
  EXPECT_EQ(Edit("cameraCountEdit")->text(), QStringLiteral("9"));
  EXPECT_EQ(List("metaDataList")->currentText(), QStringLiteral("Yes"));
  EXPECT_EQ(dialog_->WorkingRecord().NumberOfCamera, 9u);

  // The same dialog is cancelled again, this time with a yes, which shows that a declined cancel
  // does not use up the question.
  desktop_.QueueAnswer(true);
  Cancel();
  EXPECT_EQ(desktop_.Calls().size(), 2u);
  EXPECT_FALSE(dialog_->isVisible());
  EXPECT_EQ(dialog_->result(), QDialog::Rejected);
  EXPECT_EQ(record_, original_);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, RecordingConfigCancelTest,
    testing::Values(CancelCase{"AddByButton", Mode::Add, CancelBy::Button},
                    CancelCase{"AddByEscape", Mode::Add, CancelBy::Escape},
                    CancelCase{"AddByCloseBox", Mode::Add, CancelBy::CloseBox},
                    CancelCase{"EditByButton", Mode::Edit, CancelBy::Button},
                    CancelCase{"EditByEscape", Mode::Edit, CancelBy::Escape},
                    CancelCase{"EditByCloseBox", Mode::Edit, CancelBy::CloseBox}),
    [](const testing::TestParamInfo<CancelCase>& info) { return std::string(info.param.name); });

// The editor shows the record as the list does; the reference replaces the stored bit-rate only
// once an input it depends on changes.
TEST_F(RecordingConfigDialogTest, OpeningWithAutomaticCalculationKeepsTheStoredBitRateUntilAChange) {
  // Differs from 1024, the estimate for these inputs, so an estimate made on opening would be
  // noticed.
  record_.VideoBitRate = 5000;
  record_.InUse = true;
  Open(Mode::Edit);
  EXPECT_EQ(Edit("bitRateEdit")->text(), QStringLiteral("5000"));
  EXPECT_FALSE(Edit("bitRateEdit")->isEnabled());
  EXPECT_EQ(dialog_->WorkingRecord().VideoBitRate, 5000u);
  // OK without an edit must not slip the estimate into the record: 5000 is still there afterwards.
  ClickOk();
  EXPECT_EQ(dialog_->result(), QDialog::Accepted);
  EXPECT_EQ(record_, original_);

  Open(Mode::Edit);
  // Moving the frame rate by 5 and back restores the input but not the stored 5000. Once an
  // estimate has replaced it, the result is 1024, the reference for the original inputs.
  Retype(Edit("frameRateEdit"), QString::number(original_.FrameRate + 5));
  EXPECT_NE(Edit("bitRateEdit")->text(), QStringLiteral("5000"));
  Retype(Edit("frameRateEdit"), QString::number(original_.FrameRate));
  EXPECT_EQ(Edit("bitRateEdit")->text(), QStringLiteral("1024"));
  EXPECT_EQ(dialog_->WorkingRecord().VideoBitRate, 1024u);
}

TEST_F(RecordingConfigDialogTest, OpeningWithoutAutomaticCalculationKeepsTheBitRate) {
  record_.AutoCalBitRate = false;
  record_.VideoBitRate = 5000;
  Open(Mode::Edit);
  EXPECT_EQ(Edit("bitRateEdit")->text(), QStringLiteral("5000"));
  EXPECT_TRUE(Edit("bitRateEdit")->isEnabled());
  EXPECT_FALSE(Find<QCheckBox>("autoBitRateCheck")->isChecked());
}

TEST_F(RecordingConfigDialogTest, RecordFromAFileWithUnlistedTextsAndLargeNumbers) {
  record_.RecordingMode = "continuous";     // matches an item only up to letter case
  record_.SaveAlarmImageEnabled = "Y";      // matches an item only as its beginning
  record_.VidEncoding = "H.266";            // matches nothing
  record_.MetaDataRecordingEnabled = "On";  // matches nothing
  record_.HoursPerDay = 48;                 // more than the editor accepts
  Open(Mode::Edit);

  // Every text is shown as written and kept: none becomes the choice it resembles.
  EXPECT_EQ(List("recordingModeList")->currentText(), QStringLiteral("continuous"));
  EXPECT_EQ(List("saveAlarmImageList")->currentText(), QStringLiteral("Y"));
  EXPECT_EQ(List("encodingList")->currentText(), QStringLiteral("H.266"));
  EXPECT_EQ(dialog_->WorkingRecord().RecordingMode, "continuous");
  EXPECT_EQ(dialog_->WorkingRecord().SaveAlarmImageEnabled, "Y");
  EXPECT_EQ(dialog_->WorkingRecord().MetaDataRecordingEnabled, "On");
  EXPECT_EQ(dialog_->WorkingRecord().VidEncoding, "H.266");
  // The limit of 24 holds for typing and for OK, but not for loading, so the 48 is visible and can
  // be corrected.
  EXPECT_EQ(Edit("hoursPerDayEdit")->text(), QStringLiteral("48"));
  EXPECT_EQ(dialog_->WorkingRecord().HoursPerDay, 48u);
  // The listed continuous mode would disable this edit. The unlisted spelling does not, and the
  // correction below needs the edit enabled.
  EXPECT_TRUE(Edit("hoursPerDayEdit")->isEnabled());

  ClickOk();  // asks for hours in range first, and changes nothing
  ASSERT_EQ(desktop_.Calls().size(), 1u);
  EXPECT_EQ(desktop_.Calls()[0].title, QStringLiteral("Validation Error"));
  EXPECT_EQ(desktop_.Calls()[0].text, QStringLiteral("Please type a value in range for:\n"
                                                     "Hours per Day is 48, allowed 0 to 24"));
  EXPECT_EQ(record_, original_);
  Retype(Edit("hoursPerDayEdit"), QStringLiteral("12"));
  LeaveFocus(Edit("hoursPerDayEdit"));
  ClickOk();
  // The unlisted texts do not block OK and are stored as they were. Only the number had to be
  // corrected.
  EXPECT_EQ(record_.VidEncoding, "H.266");
  EXPECT_EQ(record_.RecordingMode, "continuous");
  EXPECT_EQ(record_.HoursPerDay, 12u);
}

// A file's number that no count holds shows as written in its input, marked; OK without an edit
// asks for it and changes nothing, and typing a count mends it.
TEST_F(RecordingConfigDialogTest, NumbersAsWrittenStayUntilTyped) {
  // None of these is a count that fits 32 bits: a negative number, a word, an empty text, digits
  // followed by letters, and twenty digits where the largest value is 4294967295. For 12abc the
  // edit must show the whole text and not just 12.
  for (const char* written : {"-5", "NaN", "", "12abc", "12345678901234567890"}) {
    SCOPED_TRACE(written);
    // One fixture serves all rounds, so the log is emptied to let each round expect exactly one
    // message.
    desktop_.ClearCalls();
    record_ = ConfigData{};
    record_.AutoCalBitRate = false;
    record_.SetNumber(&ConfigData::FrameRate, 0);
    // The field itself holds 0, and the text is kept next to it under the same member pointer.
    // This entry is what makes the edit differ from an ordinary zero.
    record_.NumbersAsWritten.emplace_back(&ConfigData::FrameRate, written);
    Open(Mode::Edit);
    EXPECT_EQ(Edit("frameRateEdit")->text(), QString::fromUtf8(written));
    EXPECT_TRUE(Edit("frameRateEdit")->property("outOfRange").toBool());
    ClickOk();
    ASSERT_EQ(desktop_.Calls().size(), 1u);
    EXPECT_TRUE(
        desktop_.Calls()[0].text.startsWith(QStringLiteral("Please type a value in range")));
    EXPECT_EQ(record_, original_);
    Retype(Edit("frameRateEdit"), QStringLiteral("30"));
    ClickOk();
    EXPECT_EQ(record_.FrameRate, 30u);
    // Typing a valid count must also drop the kept text. Otherwise the record would hold both 30
    // and the old text for the same field.
    EXPECT_TRUE(record_.NumbersAsWritten.empty());
  }
}

struct EnterOnCancelCase {
  const char* name;
  Mode mode;
  const QString question;
};

void PrintTo(const EnterOnCancelCase& c, std::ostream* out) { *out << c.name; }

class RecordingConfigEnterOnCancelTest : public RecordingConfigDialogTest,
                                         public testing::WithParamInterface<EnterOnCancelCase> {};

// In a QDialog, Enter normally presses the default button. With the focus on Cancel it has to
// cancel instead, or a user who wants to leave would save the record.
TEST_P(RecordingConfigEnterOnCancelTest, AsksTheCancelQuestionAndKeepsTheRecord) {
  const EnterOnCancelCase& c = GetParam();
  record_.InUse = c.mode == Mode::Edit;
  Open(c.mode);
  Retype(Edit("cameraCountEdit"), QStringLiteral("9"));
  auto* cancel = Find<QPushButton>("cancelButton");

  desktop_.QueueAnswer(false);
  QTest::keyClick(cancel, Qt::Key_Return);
  ASSERT_EQ(desktop_.Calls().size(), 1u);
  EXPECT_EQ(desktop_.Calls()[0].kind, DesktopCall::Kind::Ask);
  EXPECT_EQ(desktop_.Calls()[0].text, c.question);
  EXPECT_TRUE(dialog_->isVisible());
  EXPECT_EQ(record_, original_);

  desktop_.QueueAnswer(true);
  // Qt has separate codes for the main Return key and the keypad Enter key, so each is used once.
  QTest::keyClick(cancel, Qt::Key_Enter);
  EXPECT_EQ(dialog_->result(), QDialog::Rejected);
  EXPECT_FALSE(dialog_->isVisible());
  EXPECT_EQ(record_, original_);
}

INSTANTIATE_TEST_SUITE_P(Modes, RecordingConfigEnterOnCancelTest,
                         testing::Values(EnterOnCancelCase{"Add", Mode::Add, kCancelAddText},
                                         EnterOnCancelCase{"Edit", Mode::Edit, kCancelEditText}),
                         [](const testing::TestParamInfo<EnterOnCancelCase>& info) {
                           return std::string(info.param.name);
                         });

// With the program's own message box: Escape asks, and Enter, answering the default, keeps
// what was typed.
TEST(RecordingConfigQuestions, EscapeThenEnterKeepsTheEdits) {
  for (const Mode mode : {Mode::Add, Mode::Edit}) {
    SCOPED_TRACE(mode == Mode::Add ? "add" : "edit");
    QtDesktop desktop;
    ConfigData record;
    record.InUse = mode == Mode::Edit;
    zkDlgRecordingConfig dialog(&record, {}, mode, desktop);
    dialog.show();
    auto* cameras = dialog.findChild<QLineEdit*>(QStringLiteral("cameraCountEdit"));
    cameras->selectAll();
    QTest::keyClicks(cameras, QStringLiteral("9"));
    bool asked = false;
    // The Escape below does not return until the message box is closed, so the answer has to be
    // scheduled beforehand. The timer fires inside the box's own event loop, where the box is the
    // active modal widget.
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      asked = true;
      QTest::keyClick(box, Qt::Key_Return);
    });
    QTest::keyClick(&dialog, Qt::Key_Escape);
    // Without this check the test would also pass if Escape were simply ignored, since the dialog
    // would then stay open with its 9.
    EXPECT_TRUE(asked);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(cameras->text(), QStringLiteral("9"));
    EXPECT_EQ(dialog.WorkingRecord().NumberOfCamera, 9u);
  }
}

class RecordingConfigRefusedKeyTest : public RecordingConfigDialogTest {
 protected:
  // The combined mode enables the hours and both alarm durations, the image list its percentage,
  // and the meta data and motion lists the remaining inputs. The click toggles the box, so this
  // expects a dialog opened with automatic calculation on, and a second call would switch it back.
  void EnableEveryNumericEdit() {
    Select("recordingModeList", kModeScheduledAndOnAlarm);
    Select("saveAlarmImageList", kYes);
    Select("metaDataList", kYes);
    Select("motionList", kYes);
    QTest::mouseClick(Find<QCheckBox>("autoBitRateCheck"), Qt::LeftButton);
  }
  static QString ShownTip() { return InputTip::ShownText(); }
};

TEST_F(RecordingConfigRefusedKeyTest, AFractionIsRefusedWithATipInEveryNumericEdit) {
  const char* edits[] = {"cameraCountEdit",     "frameRateEdit",        "bitRateEdit",
                         "hoursPerDayEdit",     "preAlarmDurationEdit", "postAlarmDurationEdit",
                         "alarmsPerHourEdit",   "imagePercentEdit",     "metaDataFrameRateEdit",
                         "objectExistenceEdit", "objectCountEdit",      "motionFrameRateEdit"};
  Open(Mode::Add);
  EnableEveryNumericEdit();
  const QString digitsOnly = QString::fromUtf8(kDigitsOnlyTip.data());
  for (const char* name : edits) {
    SCOPED_TRACE(name);
    QLineEdit* edit = Edit(name);
    ASSERT_TRUE(edit->isEnabled());
    Clear(edit);
    // The 5 is not taken either: after a refused point the following digit is held back, as the
    // edit would otherwise show 75. The tip has to outlast that digit.
    Type(edit, QStringLiteral("7.5"));
    EXPECT_EQ(edit->text(), QStringLiteral("7"));
    EXPECT_EQ(ShownTip(), digitsOnly);
    // The next keystroke takes the tip away and is typed as usual.
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(ShownTip(), QString());
    // A refused letter does not hold back what follows, so 2 and 1 make 21. That number is below
    // 24, the limit for hours, so it fits that edit too.
    Type(edit, QStringLiteral("2x1"));
    EXPECT_EQ(edit->text(), QStringLiteral("21"));
  }
  EXPECT_EQ(dialog_->WorkingRecord().NumberOfCamera, 21u);
  EXPECT_EQ(dialog_->WorkingRecord().FrameRate, 21u);
  EXPECT_TRUE(desktop_.Calls().empty());
}

TEST_F(RecordingConfigRefusedKeyTest, APastedNumberIsTakenWithoutTheWhiteSpaceAroundIt) {
  Open(Mode::Add);
  QLineEdit* cameras = Edit("cameraCountEdit");
  struct Case {
    const char* name;
    QString clipboard;
    QString shown;
  };
  const Case cases[] = {
      {"Spaces", QStringLiteral(" 60 "), QStringLiteral("60")},
      {"LineEnd", QStringLiteral("60\n"), QStringLiteral("60")},
      {"CellWithSpacesAndLineEnd", QStringLiteral(" 60 \r\n"), QStringLiteral("60")},
      {"NotANumber", QStringLiteral("6 0"), QStringLiteral("12")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each round starts from 12, so a refused paste, which leaves 12, can be told from an accepted
    // one, which gives 60.
    Retype(cameras, QStringLiteral("12"));
    cameras->selectAll();
    QApplication::clipboard()->setText(c.clipboard);
    QTest::keyClick(cameras, Qt::Key_V, Qt::ControlModifier);
    // White space is dropped only at the ends. The space inside "6 0" makes the whole paste
    // refused, and the selected 12 is not removed.
    EXPECT_EQ(cameras->text(), c.shown);
    EXPECT_EQ(dialog_->WorkingRecord().NumberOfCamera, c.shown.toUInt());
  }
  // Checks the tip left by the last case, so the refused text has to stay at the end of the list.
  EXPECT_EQ(ShownTip(), QString::fromUtf8(kDigitsOnlyTip.data()));
}

TEST_F(RecordingConfigDialogTest, OpeningAnEditsContextMenuIsNoFocusLoss) {
  Open(Mode::Add);
  QLineEdit* cameras = Edit("cameraCountEdit");
  Clear(cameras);
  // Opening a context menu takes the focus with this reason. If it counted as leaving, the edit
  // would fill with 0 before the user could choose Paste.
  QFocusEvent toMenu(QEvent::FocusOut, Qt::PopupFocusReason);
  QApplication::sendEvent(cameras, &toMenu);
  EXPECT_EQ(cameras->text(), QString());
  LeaveFocus(cameras);
  EXPECT_EQ(cameras->text(), QStringLiteral("0"));
}

}  // namespace
