// "Measure from Camera..." in the editor: a camera of the test's own on 127.0.0.1 read on a
// worker thread while the window goes on, its figures applied, Cancel, and the password kept
// out of everything the configuration holds.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <chrono>

#include "tests/media/camera_server.h"
#include "tests/media/clips.h"
#include "tests/ui/fake_desktop.h"
#include "tests/ui/modal_dialog.h"
#include "ui/dlg_recording_config.h"
#include "ui/measure_camera_dlg.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kPassword = "pa:ss@word";

template <typename Widget>
Widget* Child(QWidget* parent, const char* name) {
  auto* widget = parent->findChild<Widget*>(QString::fromLatin1(name));
  if (widget == nullptr) ADD_FAILURE() << "no widget " << name;
  return widget;
}

// Events are processed (the window keeps painting) until the condition holds or 30 s pass.
bool WaitUntil(const std::function<bool()>& condition) {
  for (int waited = 0; waited < 30000 && !condition(); waited += 20) QTest::qWait(20);
  return condition();
}

bool MeasuringDone(QDialog* dialog) {
  return !Child<QPushButton>(dialog, "cancelCameraButton")->isVisible();
}

class MeasureFromCameraTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!media_test::HaveFfmpeg()) GTEST_SKIP() << "ffmpeg is not installed";
    if (!media_test::CameraServer::Available())
      GTEST_SKIP() << "GStreamer's RTSP server (gir1.2-gst-rtsp-server-1.0) is not installed";
    const std::string clip = media_test::Clip(
        "camera_ui.mkv",
        media_test::With(media_test::With(media_test::Source(), media_test::kH264), {"{out}"}));
    ASSERT_FALSE(clip.empty());
    server_ = std::make_unique<media_test::CameraServer>(
        std::vector<std::string>{"--clip", clip, "--user", "viewer", "--password", kPassword});
    ASSERT_TRUE(server_->Started());
    editor_ = std::make_unique<zkDlgRecordingConfig>(&record_, nullptr,
                                                     zkDlgRecordingConfig::Mode::Edit, desktop_);
    editor_->show();
  }

  // Opens the dialog, types the address and the credentials, starts the measurement for
  // duration and runs act in the dialog.
  void Measure(std::chrono::milliseconds duration, const std::function<void(QDialog*)>& act) {
    WithModal(
        [&] {
          QTest::mouseClick(Child<QPushButton>(editor_.get(), "measureFromCameraButton"),
                            Qt::LeftButton);
        },
        [&](QDialog* dialog) {
          auto* camera = qobject_cast<MeasureCameraDlg*>(dialog);
          ASSERT_NE(camera, nullptr);
          camera->OverrideLimits(duration, 3s, 1s);
          // The address of the run's last measurement, which the dialog opens with, goes.
          Child<QLineEdit>(dialog, "cameraAddressEdit")->clear();
          QTest::keyClicks(Child<QLineEdit>(dialog, "cameraAddressEdit"),
                           QString::fromStdString(server_->Address("someone:else")));
          QTest::keyClicks(Child<QLineEdit>(dialog, "cameraUserEdit"), "viewer");
          QTest::keyClicks(Child<QLineEdit>(dialog, "cameraPasswordEdit"), kPassword);
          QTest::mouseClick(Child<QPushButton>(dialog, "measureCameraButton"), Qt::LeftButton);
          act(dialog);
        });
  }

  FakeDesktop desktop_;
  ConfigData record_;
  std::unique_ptr<zkDlgRecordingConfig> editor_;
  std::unique_ptr<media_test::CameraServer> server_;
};

TEST_F(MeasureFromCameraTest, AppliesTheCamerasFiguresAndKeepsItsAddressWithoutThePassword) {
  Measure(1s, [&](QDialog* dialog) {
    // While the camera is read the dialog answers: its progress moves.
    EXPECT_TRUE(Child<QProgressBar>(dialog, "cameraProgress")->isVisible());
    EXPECT_FALSE(Child<QPushButton>(dialog, "applyButton")->isEnabled());
    EXPECT_TRUE(WaitUntil([&] { return Child<QProgressBar>(dialog, "cameraProgress")->value() > 0; }));
    ASSERT_TRUE(WaitUntil([&] { return MeasuringDone(dialog); }));
    const QString figures = Child<QLabel>(dialog, "cameraFiguresLabel")->text();
    EXPECT_TRUE(figures.startsWith(QString::fromStdString(server_->Address()) + '\n')) << figures.toStdString();
    EXPECT_TRUE(figures.contains("H.264, 320 x 240, 25.00 fps")) << figures.toStdString();
    EXPECT_FALSE(figures.contains("else"));
    // Without audio in the stream there is none to include.
    EXPECT_FALSE(Child<QCheckBox>(dialog, "includeAudioCheck")->isVisible());
    QTest::mouseClick(Child<QPushButton>(dialog, "applyButton"), Qt::LeftButton);
  });
  EXPECT_EQ(Child<QLineEdit>(editor_.get(), "frameRateEdit")->text(), "25");
  EXPECT_FALSE(Child<QCheckBox>(editor_.get(), "autoBitRateCheck")->isChecked());
  const BitRateMeasurement& measurement = editor_->WorkingRecord().Measurement;
  ASSERT_EQ(measurement.Recordings.size(), 1u);
  EXPECT_EQ(measurement.Recordings[0].Address, server_->Address());
  EXPECT_EQ(measurement.Recordings[0].FileName, "127.0.0.1");
  EXPECT_EQ(measurement.Recordings[0].Hours, 24);
  EXPECT_EQ(MeasurementSummaryText(measurement),
            "Bit-rate measured from 1 recording (" + server_->Address() + " 24 h)");
}

TEST_F(MeasureFromCameraTest, CancelGivesTheFiguresSoFar) {
  Measure(30s, [&](QDialog* dialog) {
    ASSERT_TRUE(WaitUntil([&] { return Child<QProgressBar>(dialog, "cameraProgress")->value() > 20; }));
    QTest::mouseClick(Child<QPushButton>(dialog, "cancelCameraButton"), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return MeasuringDone(dialog); }));
    EXPECT_TRUE(Child<QLabel>(dialog, "cameraFiguresLabel")
                    ->text()
                    .contains("Stopped early (the measurement was cancelled)"));
    EXPECT_TRUE(Child<QPushButton>(dialog, "applyButton")->isEnabled());
    // Figures not applied: Close asks, and Yes gives them up.
    desktop_.QueueAnswer(true);
    QTest::mouseClick(Child<QPushButton>(dialog, "closeButton"), Qt::LeftButton);
  });
  EXPECT_TRUE(editor_->WorkingRecord().Measurement.IsEmpty());
  ASSERT_FALSE(desktop_.Calls().empty());
  EXPECT_EQ(desktop_.Calls().back().kind, DesktopCall::Kind::Ask);
  EXPECT_TRUE(desktop_.Calls().back().defaultIsNo);
  EXPECT_TRUE(desktop_.AllAnswersUsed());
}

// Enter applies the figures whatever button has the focus, and the next dialog of the run
// opens on the address, without its user and password, and on the duration.
TEST_F(MeasureFromCameraTest, EnterAppliesAndTheNextDialogOpensOnTheAddressAndDuration) {
  Measure(1s, [&](QDialog* dialog) {
    Child<QSpinBox>(dialog, "cameraDurationSpin")->setValue(75);
    ASSERT_TRUE(WaitUntil([&] { return MeasuringDone(dialog); }));
    auto* close = Child<QPushButton>(dialog, "closeButton");
    close->setFocus();
    QTest::keyClick(close, Qt::Key_Return);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
  });
  EXPECT_EQ(Child<QLineEdit>(editor_.get(), "frameRateEdit")->text(), "25");
  EXPECT_FALSE(editor_->WorkingRecord().Measurement.IsEmpty());
  WithModal(
      [&] {
        QTest::mouseClick(Child<QPushButton>(editor_.get(), "measureFromCameraButton"),
                          Qt::LeftButton);
      },
      [&](QDialog* dialog) {
        EXPECT_EQ(Child<QLineEdit>(dialog, "cameraAddressEdit")->text().toStdString(),
                  server_->Address());
        EXPECT_TRUE(Child<QLineEdit>(dialog, "cameraUserEdit")->text().isEmpty());
        EXPECT_TRUE(Child<QLineEdit>(dialog, "cameraPasswordEdit")->text().isEmpty());
        EXPECT_EQ(Child<QSpinBox>(dialog, "cameraDurationSpin")->value(), 75);
        QTest::keyClick(dialog, Qt::Key_Escape);
      });
  EXPECT_TRUE(desktop_.AllAnswersUsed());
}

TEST_F(MeasureFromCameraTest, ARefusedPasswordIsShownAndNothingApplies) {
  WithModal(
      [&] {
        QTest::mouseClick(Child<QPushButton>(editor_.get(), "measureFromCameraButton"),
                          Qt::LeftButton);
      },
      [&](QDialog* dialog) {
        // A password typed into the address, "/" and all, leaves it for the masked field as soon
        // as the address is left.
        auto* address = Child<QLineEdit>(dialog, "cameraAddressEdit");
        address->clear();  // the run's last address
        QTest::keyClicks(address, QString::fromStdString(server_->Address("viewer:wr/ng")));
        EXPECT_TRUE(QMetaObject::invokeMethod(address, "editingFinished"));
        EXPECT_EQ(address->text().toStdString(), server_->Address());
        EXPECT_EQ(Child<QLineEdit>(dialog, "cameraUserEdit")->text(), "viewer");
        auto* password = Child<QLineEdit>(dialog, "cameraPasswordEdit");
        EXPECT_EQ(password->text(), "wr/ng");
        EXPECT_EQ(password->echoMode(), QLineEdit::Password);
        QTest::mouseClick(Child<QPushButton>(dialog, "measureCameraButton"), Qt::LeftButton);
        ASSERT_TRUE(WaitUntil([&] { return MeasuringDone(dialog); }));
        EXPECT_EQ(Child<QLabel>(dialog, "cameraFiguresLabel")->text(),
                  "Cannot be measured: the camera refused the user and password (401 "
                  "Unauthorized)");
        EXPECT_FALSE(Child<QPushButton>(dialog, "applyButton")->isEnabled());
        QTest::keyClick(dialog, Qt::Key_Escape);
      });
  EXPECT_TRUE(editor_->WorkingRecord().Measurement.IsEmpty());
}

}  // namespace
