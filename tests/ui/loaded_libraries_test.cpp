// The window shows a plan without FFmpeg's libraries: they load with the media library, on the
// first measurement.
#include <link.h>

#include <filesystem>
#include <set>
#include <string>

#include "tests/ui/main_window_fixture.h"

namespace {

std::set<std::string> LoadedObjects() {
  std::set<std::string> names;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') {
          static_cast<std::set<std::string>*>(data)->insert(
              std::filesystem::path(info->dlpi_name).filename().string());
        }
        return 0;
      },
      &names);
  return names;
}

bool HasObject(const std::set<std::string>& objects, const std::string& stem) {
  for (const std::string& name : objects) {
    if (name.rfind(stem, 0) == 0) return true;
  }
  return false;
}

const char* const kMedia[] = {"libavformat", "libavcodec", "libostrel_media"};

class WindowLibraries : public MainWindowTest {};

TEST_F(WindowLibraries, AWindowShowingAPlanHasNotLoadedFfmpeg) {
  // ctest runs each case in a process of its own; a run of the whole program may have
  // measured before.
  if (HasObject(LoadedObjects(), "libostrel_media")) GTEST_SKIP() << "this process has measured";
  ASSERT_TRUE(window_->OpenFile(QString::fromUtf8(OSTREL_SITE_PLAN)));
  QApplication::processEvents();
  ASSERT_EQ(RowCount(), 3);
  const std::set<std::string> objects = LoadedObjects();
  ASSERT_TRUE(HasObject(objects, "libostrel_loader"));
  for (const char* stem : kMedia) EXPECT_FALSE(HasObject(objects, stem)) << stem;
}

}  // namespace
