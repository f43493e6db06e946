// main() of the GUI test programs: one QApplication for the whole run, offscreen unless the
// environment chooses a platform. It lives on main's stack so that it goes away before Qt's
// own globals do. Settings the window remembers go to a folder of the run, not the user's.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const std::filesystem::path settings =
      std::filesystem::temp_directory_path() / ("ostrel_gui_settings_" + std::to_string(getpid()));
  qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(settings.string()));
  int status = 0;
  {
    QApplication application(argc, argv);
    status = RUN_ALL_TESTS();
  }
  std::error_code ignored;
  std::filesystem::remove_all(settings, ignored);
  return status;
}
