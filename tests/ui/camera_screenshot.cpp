// Writes a picture of Measure from Camera after ten seconds of a 1080p camera of its own on
// 127.0.0.1 (GStreamer's RTSP server, tests/media/camera_server.py): camera_screenshot <file.png>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <string>

#include "tests/media/camera_server.h"
#include "tests/media/clip_maker.h"
#include "tests/ui/fake_desktop.h"
#include "ui/measure_camera_dlg.h"

// Exit status 2 means a wrong argument count, 1 a step that failed, and 0 that the picture was
// written.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <file.png>\n", argv[0]);
    return 2;
  }
  // Qt reads the platform name while QApplication is constructed, so the default has to be set
  // before that. A value already in the environment wins.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  // Declared before the server, so the folder with the clip is removed only after the server
  // object is destroyed.
  const QTemporaryDir folder;
  const std::string clip = folder.filePath(QStringLiteral("camera.mkv")).toStdString();
  // The clip runs 12 seconds, longer than the 10 seconds measured below. With 25 frames a second,
  // keyint=50 puts a key frame every 2 seconds.
  if (media_test::RunTool({"ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                           "testsrc2=size=1920x1080:rate=25:duration=12", "-c:v", "libx264",
                           "-preset", "ultrafast", "-x264-params", "keyint=50:scenecut=0", "-b:v",
                           "4000k", "-maxrate", "4000k", "-bufsize", "4000k", clip},
                          false)
          .status != 0) {
    std::fprintf(stderr, "ffmpeg could not make the clip\n");
    return 1;
  }
  media_test::CameraServer server({"--clip", clip, "--user", "viewer", "--password", "secret"});
  if (!server.Started()) {
    std::fprintf(stderr, "the camera did not start\n");
    return 1;
  }
  FakeDesktop desktop;
  planner::LastCameraChoice last;
  MeasureCameraDlg dialog("1920 x 1080 (1080P HD)", desktop, last);
  dialog.show();
  dialog.findChild<QLineEdit*>(QStringLiteral("cameraAddressEdit"))
      ->setText(QString::fromStdString(server.Address()));
  dialog.findChild<QLineEdit*>(QStringLiteral("cameraUserEdit"))->setText(QStringLiteral("viewer"));
  dialog.findChild<QLineEdit*>(QStringLiteral("cameraPasswordEdit"))
      ->setText(QStringLiteral("secret"));
  dialog.findChild<QSpinBox*>(QStringLiteral("cameraDurationSpin"))->setValue(10);
  QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("measureCameraButton")),
                    Qt::LeftButton);
  // qWait runs the event loop, which the dialog needs to make progress. After about 30 seconds the
  // loop gives up, and the picture shows whatever state was reached.
  for (int waited = 0; waited < 30000 && dialog.Model().Measuring(); waited += 50)
    QTest::qWait(50);
  // Lets pending events, such as repaints, be handled before the grab.
  QTest::qWait(100);
  if (!dialog.grab().save(QString::fromLocal8Bit(argv[1]), "PNG")) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
