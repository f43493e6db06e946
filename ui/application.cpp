#include "ui/application.h"

#include <QTimer>

#include "ui/main_window.h"
#include "ui/program_identity.h"
#include "ui/qt_desktop.h"

COstrelStorageSpaceCalculatorApp::COstrelStorageSpaceCalculatorApp(int& argc, char** argv)
    : application_(argc, argv) {
  QApplication::setApplicationName(QStringLiteral("Ostrel Storage Space Calculator"));
  QApplication::setApplicationVersion(ProgramVersionText());
  QApplication::setWindowIcon(ProgramIcon());
  // argc and argv now hold what Qt left of the command line.
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  planPath_ = PlanPathArgument(arguments);
}

int COstrelStorageSpaceCalculatorApp::Run() {
  QtDesktop desktop;
  COstrelStorageSpaceCalculatorDlg window(desktop);
  if (planPath_) {
    // Once the window is up, so that a message about the file has its owner on screen.
    QTimer::singleShot(0, &window, [&window, path = *planPath_] { window.OpenFile(path); });
  }
  window.exec();
  return 0;
}

std::optional<QString> PlanPathArgument(const QStringList& arguments) {
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    if (!arguments[i].startsWith(QLatin1Char('-'))) return arguments[i];
  }
  return std::nullopt;
}
