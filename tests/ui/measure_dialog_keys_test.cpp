// The measuring dialogs as a user of a desktop tool expects them: Enter applies a measurement
// whatever button has the focus, closing with one not applied asks and keeps it by default, the
// list has room for five recordings and Remove leaves one selected; the wheel changes a number
// only in the field that has the focus, in the dialogs and in the window.
#include <gtest/gtest.h>

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QWheelEvent>

#include "planner/texts.h"
#include "tests/media/clips.h"
#include "tests/ui/fake_desktop.h"
#include "tests/ui/main_window_fixture.h"
#include "ui/measure_camera_dlg.h"
#include "ui/measure_recording_dlg.h"

namespace {

using namespace media_test;

template <typename Widget>
Widget* Child(QWidget* parent, const QString& name) {
  auto* widget = parent->findChild<Widget*>(name);
  if (widget == nullptr) ADD_FAILURE() << "no widget " << name.toStdString();
  return widget;
}

QString Q(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// One notch of the wheel, up, over the middle of the widget.
void WheelOver(QWidget* widget) {
  const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
  QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(widget, &wheel);
}

// The wheel over the spin box leaves it while another widget has the focus, and steps it once
// it has the focus itself.
void ExpectWheelOnlyWithFocus(QAbstractSpinBox* spin, QWidget* elsewhere) {
  ASSERT_TRUE(QTest::qWaitForWindowActive(spin->window()));
  elsewhere->setFocus();
  const QString before = spin->text();
  WheelOver(spin);
  EXPECT_EQ(spin->text(), before) << spin->objectName().toStdString();
  EXPECT_EQ(spin->focusPolicy(), Qt::StrongFocus);
  spin->setFocus();
  WheelOver(spin);
  EXPECT_NE(spin->text(), before) << spin->objectName().toStdString();
}

class MeasureDialogKeysTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!HaveFfmpeg()) GTEST_SKIP() << "ffmpeg is not installed";
  }
  void TearDown() override { EXPECT_TRUE(desktop_.AllAnswersUsed()); }

  // The dialog on the clips, shown, once measuring is done.
  std::unique_ptr<MeasureRecordingDlg> Open(std::initializer_list<std::string> paths) {
    QStringList list;
    for (const std::string& path : paths) list << QString::fromStdString(path);
    auto dialog = std::make_unique<MeasureRecordingDlg>(list, "", desktop_);
    dialog->show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->Model().Measuring(); }, 60000));
    return dialog;
  }

  FakeDesktop desktop_;
};

TEST_F(MeasureDialogKeysTest, EnterAppliesAMeasurementWhateverButtonHasTheFocus) {
  const std::string day = H264Mp4();
  ASSERT_FALSE(day.empty());
  for (const char* focused : {"closeButton", "addRecordingsButton", "removeRecordingButton"}) {
    SCOPED_TRACE(focused);
    auto dialog = Open({day});
    auto* apply = Child<QPushButton>(dialog.get(), "applyButton");
    EXPECT_TRUE(apply->isDefault());
    auto* button = Child<QPushButton>(dialog.get(), focused);
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Return);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    ASSERT_TRUE(dialog->Applied());
    EXPECT_EQ(dialog->Applied()->settings.encoding, "H.264");
  }
}

// Nothing to apply, nothing to lose: Enter applies nothing, Close asks nothing.
TEST_F(MeasureDialogKeysTest, WithoutAMeasurementToApplyApplyIsNoDefault) {
  const std::string mjpeg = Clip("ui_keys_mjpeg.avi", With(With(Source(), kMjpeg), {"{out}"}));
  ASSERT_FALSE(mjpeg.empty());
  auto dialog = Open({mjpeg});
  auto* apply = Child<QPushButton>(dialog.get(), "applyButton");
  EXPECT_FALSE(apply->isEnabled());
  EXPECT_FALSE(apply->isDefault());
  QTest::keyClick(Child<QPushButton>(dialog.get(), "closeButton"), Qt::Key_Return);
  EXPECT_TRUE(dialog->isVisible());
  QTest::mouseClick(Child<QPushButton>(dialog.get(), "closeButton"), Qt::LeftButton);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_TRUE(desktop_.Calls().empty());
}

TEST_F(MeasureDialogKeysTest, ClosingWithAMeasurementNotAppliedAsksAndKeepsItByDefault) {
  const std::string day = H264Mp4();
  ASSERT_FALSE(day.empty());
  auto dialog = Open({day});
  const planner::Question question =
      planner::texts::DiscardMeasurementQuestion(planner::texts::kMeasureRecordingCaption);
  desktop_.QueueAnswer(false);  // Enter or Escape in the question
  QTest::mouseClick(Child<QPushButton>(dialog.get(), "closeButton"), Qt::LeftButton);
  ASSERT_EQ(desktop_.Calls().size(), 1u);
  EXPECT_EQ(desktop_.Calls()[0].kind, DesktopCall::Kind::Ask);
  EXPECT_EQ(desktop_.Calls()[0].title, Q(question.title));
  EXPECT_EQ(desktop_.Calls()[0].text, Q(question.text));
  EXPECT_TRUE(desktop_.Calls()[0].defaultIsNo);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_TRUE(Child<QPushButton>(dialog.get(), "applyButton")->isEnabled());

  desktop_.QueueAnswer(true);
  QTest::keyClick(dialog.get(), Qt::Key_Escape);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(dialog->result(), QDialog::Rejected);
  EXPECT_FALSE(dialog->Applied());
}

TEST_F(MeasureDialogKeysTest, TheListShowsFiveRecordingsAndRemoveLeavesOneSelected) {
  const std::string day = H264Mp4();
  ASSERT_FALSE(day.empty());
  auto dialog = Open({day, day, day, day, day});
  auto* table = Child<QTableWidget>(dialog.get(), "recordingTable");
  ASSERT_EQ(table->rowCount(), 5);
  // Also at the least height the dialog takes.
  dialog->resize(dialog->width(), 0);
  QApplication::processEvents();
  for (int row = 0; row < 5; ++row) {
    const QRect shown = table->visualRect(table->model()->index(row, 0));
    EXPECT_TRUE(table->viewport()->rect().contains(shown)) << "row " << row;
  }
  // The next row, else the one before: {removed, selected after}.
  for (const auto& [removed, selected] : {std::pair{1, 1}, std::pair{3, 2}, std::pair{0, 0}}) {
    table->selectRow(removed);
    QTest::mouseClick(Child<QPushButton>(dialog.get(), "removeRecordingButton"), Qt::LeftButton);
    EXPECT_EQ(table->currentRow(), selected) << "removed " << removed;
    EXPECT_TRUE(table->selectionModel()->isRowSelected(selected, {})) << "removed " << removed;
  }
  ASSERT_EQ(table->rowCount(), 2);
  QTest::mouseClick(Child<QPushButton>(dialog.get(), "removeRecordingButton"), Qt::LeftButton);
  QTest::mouseClick(Child<QPushButton>(dialog.get(), "removeRecordingButton"), Qt::LeftButton);
  EXPECT_EQ(table->rowCount(), 0);
}

TEST_F(MeasureDialogKeysTest, TheWheelChangesTheRecordingsNumbersOnlyWithTheFocus) {
  const std::string day = H264Mp4();
  ASSERT_FALSE(day.empty());
  auto dialog = Open({day});
  auto* table = Child<QTableWidget>(dialog.get(), "recordingTable");
  auto* hours = qobject_cast<QDoubleSpinBox*>(table->cellWidget(0, 1));
  ASSERT_NE(hours, nullptr);
  hours->setValue(12);  // room to step either way
  auto* close = Child<QPushButton>(dialog.get(), "closeButton");
  ExpectWheelOnlyWithFocus(hours, close);
  auto* rawRate = Child<QDoubleSpinBox>(dialog.get(), "rawFrameRateSpin");
  rawRate->setValue(10);
  ExpectWheelOnlyWithFocus(rawRate, close);
  desktop_.QueueAnswer(true);  // the hours stepped by the wheel leave a measurement to apply
  dialog->reject();
}

TEST(MeasureCameraKeys, TheWheelChangesTheDurationOnlyWithTheFocus) {
  FakeDesktop desktop;
  planner::LastCameraChoice last;
  MeasureCameraDlg dialog("", desktop, last);
  dialog.show();
  ExpectWheelOnlyWithFocus(Child<QSpinBox>(&dialog, "cameraDurationSpin"),
                           Child<QLineEdit>(&dialog, "cameraAddressEdit"));
}

// The address and duration come back in the next dialog of the run; the user and password
// never do, whichever field they were typed in.
TEST(MeasureCameraKeys, TheNextDialogOpensOnTheAddressWithoutCredentialsAndTheDuration) {
  FakeDesktop desktop;
  planner::LastCameraChoice last;
  {
    MeasureCameraDlg dialog("", desktop, last);
    dialog.show();
    QTest::keyClicks(Child<QLineEdit>(&dialog, "cameraAddressEdit"),
                     "rtsp://viewer:secret@127.0.0.1:8554/gate");
    QTest::keyClicks(Child<QLineEdit>(&dialog, "cameraPasswordEdit"), "other");
    Child<QSpinBox>(&dialog, "cameraDurationSpin")->setValue(300);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
  }
  MeasureCameraDlg again("", desktop, last);
  EXPECT_EQ(Child<QLineEdit>(&again, "cameraAddressEdit")->text(), "rtsp://127.0.0.1:8554/gate");
  EXPECT_TRUE(Child<QLineEdit>(&again, "cameraUserEdit")->text().isEmpty());
  EXPECT_TRUE(Child<QLineEdit>(&again, "cameraPasswordEdit")->text().isEmpty());
  EXPECT_EQ(Child<QSpinBox>(&again, "cameraDurationSpin")->value(), 300);
  EXPECT_TRUE(desktop.Calls().empty());
}

class WheelInWindowTest : public MainWindowTest {};

TEST_F(WheelInWindowTest, TheWheelChangesHotSparesOnlyWithTheFocus) {
  ExpectWheelOnlyWithFocus(Find<QSpinBox>("hotSparesSpin"), Available());
}

}  // namespace
