#include "ui/application.h"

#include "ui/main_window.h"
#include "ui/program_identity.h"
#include "ui/qt_desktop.h"

COstrelStorageSpaceCalculatorApp::COstrelStorageSpaceCalculatorApp(int& argc, char** argv)
    : application_(argc, argv) {
  QApplication::setApplicationName(QStringLiteral("Ostrel Storage Space Calculator"));
  QApplication::setApplicationVersion(ProgramVersionText());
  QApplication::setWindowIcon(ProgramIcon());
}

int COstrelStorageSpaceCalculatorApp::Run() {
  QtDesktop desktop;
  COstrelStorageSpaceCalculatorDlg window(desktop);
  window.exec();
  return 0;
}
