#include "file_io/file_replacement.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "file_io/file_system_calls.h"
#include "tests/config_file/scratch_folder.h"
#include "tests/file_io/fake_file_system_calls.h"

namespace fs = std::filesystem;

namespace {

TEST(FileReplacement, FlushesTheFileBeforeTheRenameAndTheFolderAfter) {
  const ScratchFolder folder;
  const std::string path = folder.Write("plan.xml", "previous");
  FakeFileSystemCalls calls;
  const file_io::ScopedFileSystemCalls installed(calls);
  file_io::FileReplacement file(path);
  ASSERT_TRUE(file.Write("new "));
  ASSERT_TRUE(file.Write("content"));
  ASSERT_TRUE(file.Commit());
  EXPECT_EQ(calls.calls,
            (std::vector<std::string>{"write", "write", "sync file", "rename", "sync folder"}));
  EXPECT_EQ(ReadBytes(path), "new content");
  EXPECT_EQ(file.Error(), 0);
  EXPECT_EQ(folder.EntryCount(), 1u);
}

TEST(FileReplacement, FailureKeepsThePreviousFileAndLeavesNoTemporaryFile) {
  struct Case {
    const char* name;
    size_t bytesUntilFull = SIZE_MAX;
    int syncError = 0;
    int renameError = 0;
    int error;
  };
  const Case cases[] = {
      {"DiskFullHalfWay", 5, 0, 0, ENOSPC},
      {"DiskFullAtOnce", 0, 0, 0, ENOSPC},
      {"FlushFails", SIZE_MAX, EIO, 0, EIO},
      {"RenameFails", SIZE_MAX, 0, EXDEV, EXDEV},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ScratchFolder folder;
    const std::string path = folder.Write("plan.xml", "previous");
    FakeFileSystemCalls calls;
    calls.bytesUntilFull = c.bytesUntilFull;
    calls.syncError = c.syncError;
    calls.renameError = c.renameError;
    const file_io::ScopedFileSystemCalls installed(calls);
    {
      file_io::FileReplacement file(path);
      const bool written = file.Write("new content") && file.Commit();
      EXPECT_FALSE(written);
      EXPECT_EQ(file.Error(), c.error);
      EXPECT_FALSE(file.Write("more"));
    }
    EXPECT_EQ(ReadBytes(path), "previous");
    EXPECT_EQ(folder.EntryCount(), 1u);
  }
}

TEST(FileReplacement, MissingFolderIsReportedWithItsReason) {
  const ScratchFolder folder;
  file_io::FileReplacement file(folder.File("missing/plan.xml"));
  EXPECT_FALSE(file.Write("content"));
  EXPECT_FALSE(file.Commit());
  EXPECT_EQ(file.Error(), ENOENT);
  EXPECT_EQ(folder.EntryCount(), 0u);
}

TEST(FileReplacement, KeepsThePermissionsOfTheReplacedFile) {
  const ScratchFolder folder;
  const std::string path = folder.Write("plan.xml", "previous");
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  file_io::FileReplacement file(path);
  ASSERT_TRUE(file.Write("new") && file.Commit());
  EXPECT_EQ(fs::status(path).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

}  // namespace
