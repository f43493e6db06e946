// Writes pictures of the main window holding a few configurations, of the window holding a
// hundred, and of the About box: window_screenshots <folder>
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <cstdio>
#include <string>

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
  // Adds one configuration in a fixed order: reserving yields the slot number, the callback fills
  // that slot in place, and the commit comes last, when the record is complete.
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

// A hundred camera groups of a large site, of different sizes and recording modes.
CameraConfigs LargePlan() {
  CameraConfigs configs;
  for (uint32_t i = 1; i <= 100; ++i) {
    uint32_t slot = 0;
    configs.ReserveSlotForNew(slot);
    ConfigData& c = configs.Slot(slot);
    // Ten floors to a building: i = 1 gives "Building 1, floor 0", i = 10 "Building 1, floor 9", i
    // = 11 "Building 2, floor 0" and i = 100 "Building 10, floor 9". No name occurs twice.
    c.ConfigName =
        "Building " + std::to_string((i - 1) / 10 + 1) + ", floor " + std::to_string((i - 1) % 10);
    // Varied but the same in each run: 2 to 24 cameras, for example 9 for i = 1 and 7 for i = 4.
    c.NumberOfCamera = 2 + (i * 7) % 23;
    c.VidResolution = "1920 x 1080 (1080P HD)";
    // Stays between 2000 and 4999. For i = 81 it is 4997, and for i = 82 the remainder wraps and
    // gives 2034.
    c.VideoBitRate = 2000 + (i * 37) % 3000;
    if (i % 3 == 0) {
      c.RecordingMode = "Rule Based - Scheduled and On Alarm both";
      c.HoursPerDay = 10;
      c.AlarmsPerHours = 20;
      c.SaveAlarmImageEnabled = "Yes";
    }
    // Independent of the test for 3 above, so multiples of 12, such as 12 and 24, get both the
    // alarm and the motion settings.
    if (i % 4 == 0) {
      c.MetaDataRecordingEnabled = "Yes";
      c.MotionRecordEnabled = "Yes";
      c.MotionRecordGridSize = "64 X 64";
      c.MotionRecordFrameRate = 25;
    }
    configs.CommitNewConfig(slot);
  }
  return configs;
}

bool Save(QWidget& widget, const QString& path) {
  // The widget is shown and its pending events handled before the grab, so that the picture has
  // the final layout. The target folder must exist, as saving a pixmap does not create it.
  widget.show();
  QApplication::processEvents();
  if (widget.grab().save(path, "PNG")) return true;
  std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
  return false;
}

// The window after loading the plan from a file, as a user would open it.
bool SaveLoaded(const CameraConfigs& configs, const StorageCapacity& capacity,
                const SitePlanning& site, const QString& planPath, const QString& picture) {
  const Plan plan{configs,
                  {capacity.AvailableStorageSpace, capacity.ExpectedRecordDurationDays, "TB"},
                  site,
                  {}};
  if (SaveConfiguration(plan, planPath.toStdString()) != SaveOutcome::Saved) return false;
  FakeDesktop desktop;
  // Declared after the desktop it is given, so it is destroyed first, while that desktop still
  // exists.
  COstrelStorageSpaceCalculatorDlg window(desktop);
  // Queued before the click, since the load command asks the desktop for its path.
  desktop.QueueOpenPath(planPath);
  window.findChild<QPushButton*>(QStringLiteral("loadButton"))->click();
  // The scroll bar's maximum depends on the layout, so the window is shown and its events handled
  // before the chart is scrolled to the end.
  window.show();
  QApplication::processEvents();
  // A long chart is shown at its end, where the bar of all the other configurations is.
  QScrollBar* chartScroll =
      window.findChild<QScrollArea*>(QStringLiteral("storageChartArea"))->verticalScrollBar();
  chartScroll->setValue(chartScroll->maximum());
  return Save(window, picture);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  // QApplication chooses its platform plugin when constructed, so this must come first. A platform
  // already set in the environment is kept.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const QDir folder(QString::fromLocal8Bit(argv[1]));

  // Holds the plan files that the windows load. The folder is removed when main returns, so only
  // the pictures stay.
  QTemporaryDir scratch;
  StorageCapacity capacity;
  capacity.AvailableStorageSpace = 20;
  const SitePlanning raid6{12.0, RaidLevel::Raid6, 12, 1, 5};
  StorageCapacity quarter;
  quarter.ExpectedRecordDurationDays = 90;
  quarter.AvailableStorageSpace = 500;
  const SitePlanning large{20.0, RaidLevel::Raid6, 16, 2, 5};
  CAboutDlg about(ProgramVersionText());
  // The && stops at the first failure: the later pictures are then not written and the exit code
  // is 1. Wrong usage returns 2 above.
  return SaveLoaded(SamplePlan(), capacity, raid6, scratch.filePath(QStringLiteral("plan.xml")),
                    folder.filePath(QStringLiteral("main_window.png"))) &&
                 SaveLoaded(LargePlan(), quarter, large,
                            scratch.filePath(QStringLiteral("large.xml")),
                            folder.filePath(QStringLiteral("main_window_large.png"))) &&
                 Save(about, folder.filePath(QStringLiteral("about.png")))
             ? 0
             : 1;
}
