// main() of the GUI test programs: one QApplication for the whole run, offscreen unless the
// environment chooses a platform. It lives on main's stack so that it goes away before Qt's
// own globals do.
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
