#pragma once
// The application: starts Qt, runs the main window until the user closes it.
#include <QApplication>
#include <QString>
#include <QStringList>
#include <optional>

class COstrelStorageSpaceCalculatorApp {
 public:
  COstrelStorageSpaceCalculatorApp(int& argc, char** argv);

  // Runs the main window modally, with the plan given on the command line loaded; the process
  // exit code.
  int Run();

 private:
  QApplication application_;
  std::optional<QString> planPath_;
};

// The plan to open: the first argument after the program's name that is not an option. Qt has
// taken its own options out already.
std::optional<QString> PlanPathArgument(const QStringList& arguments);
