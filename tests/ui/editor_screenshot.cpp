// Writes a picture of the configuration editor, as it opens on a new configuration.
#include <QApplication>
#include <QPixmap>
#include <cstdio>

#include "calc/config_data.h"
#include "tests/ui/fake_desktop.h"
#include "ui/dlg_recording_config.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <file.png>\n", argv[0]);
    return 2;
  }
  // QApplication reads the platform name when it is constructed, so the variable must be set
  // before that. A platform chosen in the environment is left alone.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  ConfigData record;
  record.ConfigName = "Config001";
  FakeDesktop desktop;
  zkDlgRecordingConfig dialog(&record, {}, zkDlgRecordingConfig::Mode::Add, desktop);
  dialog.show();
  // Lets the events queued by show() run before the picture is taken.
  QApplication::processEvents();
  // grab() renders the widget itself, so this works without a screen. A failed write gives exit
  // code 1, and a wrong argument count gives 2.
  if (!dialog.grab().save(QString::fromLocal8Bit(argv[1]), "PNG")) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
