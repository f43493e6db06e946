// Writes a picture of Measure from Recording with a day clip and a night clip of one camera,
// 12 hours each, both made by ffmpeg in a scratch folder: measure_screenshot <file.png>
#include <QApplication>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/media/clip_maker.h"
#include "tests/ui/fake_desktop.h"
#include "ui/measure_recording_dlg.h"

namespace {

// 20 s of 1920 x 1080 at 25 fps in H.264, with a keyframe every 2 s.
bool MakeClip(const std::string& path, const std::string& source, const std::string& kbps) {
  const std::vector<std::string> arguments = {
      "ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i", source,
      "-c:v", "libx264", "-preset", "ultrafast", "-x264-params", "keyint=50:scenecut=0",
      "-b:v", kbps + "k", "-maxrate", kbps + "k", "-bufsize", kbps + "k", path};
  return media_test::RunTool(arguments, false).status == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <file.png>\n", argv[0]);
    return 2;
  }
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const QTemporaryDir folder;
  const std::string day = folder.filePath(QStringLiteral("day.mp4")).toStdString();
  const std::string night = folder.filePath(QStringLiteral("night.mp4")).toStdString();
  if (!MakeClip(day, "testsrc2=size=1920x1080:rate=25:duration=20", "3000") ||
      !MakeClip(night, "testsrc=size=1920x1080:rate=25:duration=20", "1500")) {
    std::fprintf(stderr, "ffmpeg could not make the clips\n");
    return 1;
  }
  FakeDesktop desktop;
  MeasureRecordingDlg dialog({QString::fromStdString(day), QString::fromStdString(night)},
                             "1920 x 1080 (1080P HD)", desktop);
  dialog.show();
  for (int waited = 0; waited < 60000; waited += 50) {
    QTest::qWait(50);
    if (!dialog.Model().Measuring()) break;
  }
  QTest::qWait(100);
  if (!dialog.grab().save(QString::fromLocal8Bit(argv[1]), "PNG")) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
