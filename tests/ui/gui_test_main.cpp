// main() of the GUI test programs: one QApplication for the whole run, offscreen unless the
// environment chooses a platform. It lives in a scope of its own so that it goes away before
// Qt's own globals do. Settings are kept in a folder of the run.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <chrono>
#include <filesystem>
#include <thread>

namespace {

size_t ThreadsOfThisProcess() {
  std::error_code error;
  size_t count = 0;
  for (std::filesystem::directory_iterator task("/proc/self/task", error), end;
       !error && task != end; task.increment(error))
    ++count;
  return count;
}

// The application's end stops Qt's pooled threads, but each frees its thread data only as it
// exits. The leak check at exit must not find one half-way out, so the run ends when they are
// gone (or after a bound, if one never ends).
void AwaitTheOtherThreads() {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (ThreadsOfThisProcess() > 1 && std::chrono::steady_clock::now() < giveUp)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int result = 0;
  {
    QApplication application(argc, argv);
    // Settings such as the recent files go to a folder of this run, never the user's own.
    const QTemporaryDir settings;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    result = RUN_ALL_TESTS();
  }
  AwaitTheOtherThreads();
  return result;
}
