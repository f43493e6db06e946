#pragma once
// The application: starts Qt, runs the main window until the user closes it.
#include <QApplication>

class COstrelStorageSpaceCalculatorApp {
 public:
  COstrelStorageSpaceCalculatorApp(int& argc, char** argv);

  // Runs the main window modally; the process exit code.
  int Run();

 private:
  QApplication application_;
};
