// Measure from Recording around its measurement: the choice of recordings starts where the
// last one was made, and closing the dialog while its worker thread is still measuring lets
// it go at once, every way it can be closed: the worker stops and nothing of it is left.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QThreadPool>
#include <filesystem>
#include <memory>

#include "calc/config_data.h"
#include "tests/media/clips.h"
#include "tests/ui/fake_desktop.h"
#include "tests/ui/modal_dialog.h"
#include "ui/dlg_recording_config.h"
#include "ui/measure_recording_dlg.h"

namespace {

using namespace media_test;

// About 30 MB of MPEG-TS, read packet by packet: still being measured when the dialog closes.
std::string LongClip() {
  return Clip("ui_long.ts", {"-stream_loop", "100", "-i", H264Ts(), "-c", "copy", "{out}"});
}

// Recordings are rarely beside the plans: the choice remembers its own folder, also when a
// choice in between was cancelled.
TEST(RecordingChoice, StartsWhereRecordingsWereLastChosen) {
  FakeDesktop desktop;
  desktop.QueueOpenPaths({QStringLiteral("/recordings/site/day.mp4")});
  desktop.QueueOpenPaths({});
  desktop.QueueOpenPaths({QStringLiteral("/media/card/night.mkv")});
  desktop.QueueOpenPaths({});
  for (int choice = 0; choice < 4; ++choice)
    MeasureRecordingDlg::ChooseRecordings(desktop, nullptr);
  ASSERT_EQ(desktop.Calls().size(), 4u);
  EXPECT_EQ(desktop.Calls()[1].folder, QStringLiteral("/recordings/site"));
  EXPECT_EQ(desktop.Calls()[2].folder, QStringLiteral("/recordings/site"));
  EXPECT_EQ(desktop.Calls()[3].folder, QStringLiteral("/media/card"));
}

// A copy of a file under a name of this process, removed at the end.
struct PrivateCopy {
  explicit PrivateCopy(const std::string& original)
      : path((std::filesystem::temp_directory_path() /
              ("ostrel_copy_" + std::to_string(::getpid()) + "_" +
               std::filesystem::path(original).filename().string()))
                 .string()) {
    std::filesystem::copy_file(original, path, std::filesystem::copy_options::overwrite_existing);
  }
  ~PrivateCopy() {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
  }
  PrivateCopy(const PrivateCopy&) = delete;
  PrivateCopy& operator=(const PrivateCopy&) = delete;
  const std::string path;
};

enum class CloseBy { Button, Escape, CloseBox };

// Whether the program holds the file open.
bool IsOpen(const std::string& path) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
    if (std::filesystem::read_symlink(entry.path(), error) ==
        std::filesystem::canonical(path, error))
      return true;
  }
  return false;
}

TEST(MeasureWhileRunning, ClosingStopsTheWorkerAndKeepsTheConfiguration) {
  if (!HaveFfmpeg()) GTEST_SKIP() << "ffmpeg is not installed";
  const std::string longClip = LongClip();
  ASSERT_FALSE(longClip.empty());
  ASSERT_FALSE(H264Mp4().empty());
  // The clip after the long one is a copy of this process's own: the watch on its opens must
  // not see other test programs measuring the shared clip.
  const PrivateCopy copy(H264Mp4());
  const std::string& day = copy.path;
  for (const CloseBy by : {CloseBy::Button, CloseBy::Escape, CloseBy::CloseBox}) {
    SCOPED_TRACE(static_cast<int>(by));
    FakeDesktop desktop;
    ConfigData record;
    record.InUse = true;
    zkDlgRecordingConfig editor(&record, nullptr, zkDlgRecordingConfig::Mode::Edit, desktop);
    editor.show();
    const ConfigData before = editor.WorkingRecord();
    desktop.QueueOpenPaths({QString::fromStdString(longClip), QString::fromStdString(day)});
    // Whether the clip after the long one is ever opened.
    const int opens = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(opens, 0);
    ASSERT_GE(::inotify_add_watch(opens, day.c_str(), IN_OPEN), 0);
    WithModal(
        [&] {
          QTest::mouseClick(editor.findChild<QPushButton*>(QStringLiteral("measureButton")),
                            Qt::LeftButton);
        },
        [&](QDialog* measure) {
          ASSERT_TRUE(
              measure->findChild<QProgressBar*>(QStringLiteral("measureProgress"))->isVisible());
          switch (by) {
            case CloseBy::Button:
              QTest::mouseClick(measure->findChild<QPushButton*>(QStringLiteral("closeButton")),
                                Qt::LeftButton);
              break;
            case CloseBy::Escape:
              QTest::keyClick(measure, Qt::Key_Escape);
              break;
            case CloseBy::CloseBox:
              measure->close();
              break;
          }
        });
    // The dialog is gone, and its worker with it: the long clip is closed, the one after it
    // was never opened, no thread is left.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(IsOpen(longClip));
    alignas(inotify_event) char event[sizeof(inotify_event) + 256];
    EXPECT_LT(::read(opens, event, sizeof event), 0);
    ::close(opens);
    EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(2000));
    EXPECT_EQ(editor.WorkingRecord(), before);
    EXPECT_TRUE(desktop.AllAnswersUsed());
  }
}

}  // namespace
