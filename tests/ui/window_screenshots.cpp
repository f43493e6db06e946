// Writes pictures of the main window holding a few configurations and of the About box:
// window_screenshots <folder>
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>

#include "calc/camera_configs.h"
#include "config_file/config_file_commands.h"
#include "tests/ui/fake_desktop.h"
#include "ui/about_dlg.h"
#include "ui/main_window.h"
#include "ui/program_identity.h"

namespace {

// A small plan: an entrance, a car park on alarm and a lobby with video analytics.
CameraConfigs SamplePlan() {
  CameraConfigs configs;
  const auto add = [&](auto&& describe) {
    uint32_t slot = 0;
    configs.ReserveSlotForNew(slot);
    describe(configs.Slot(slot));
    configs.CommitNewConfig(slot);
  };
  add([](ConfigData& c) {
    c.ConfigName = "Entrance";
    c.NumberOfCamera = 4;
    c.VidResolution = "1920 x 1080 (1080P HD)";
    c.VideoBitRate = 3000;
  });
  add([](ConfigData& c) {
    c.ConfigName = "Car park";
    c.NumberOfCamera = 12;
    c.VidResolution = "1280 x 720 (720P HD)";
    c.VideoBitRate = 1650;
    c.RecordingMode = "Rule Based - Scheduled and On Alarm both";
    c.HoursPerDay = 12;
    c.AlarmsPerHours = 6;
    c.SaveAlarmImageEnabled = "Yes";
  });
  add([](ConfigData& c) {
    c.ConfigName = "Lobby";
    c.NumberOfCamera = 2;
    c.VidResolution = "2560 x 1440 (4 MP)";
    c.VidEncoding = "H.265";
    c.VideoBitRate = 3600;
    c.MetaDataRecordingEnabled = "Yes";
    c.MotionRecordEnabled = "Yes";
  });
  return configs;
}

bool Save(QWidget& widget, const QString& path) {
  widget.show();
  QApplication::processEvents();
  if (widget.grab().save(path, "PNG")) return true;
  std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const QDir folder(QString::fromLocal8Bit(argv[1]));

  QTemporaryDir scratch;
  const QString plan = scratch.filePath(QStringLiteral("plan.xml"));
  StorageCapacity capacity;
  capacity.AvailableStorageSpace = 20;
  if (SaveConfiguration(SamplePlan(), capacity, "TB", plan.toStdString()) != SaveOutcome::Saved)
    return 1;

  FakeDesktop desktop;
  COstrelStorageSpaceCalculatorDlg window(desktop);
  desktop.QueueOpenPath(plan);
  window.findChild<QPushButton*>(QStringLiteral("loadButton"))->click();
  CAboutDlg about(ProgramVersionText());
  return Save(window, folder.filePath(QStringLiteral("main_window.png"))) &&
                 Save(about, folder.filePath(QStringLiteral("about.png")))
             ? 0
             : 1;
}
