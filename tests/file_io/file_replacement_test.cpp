/*
 * Checks that replacing a file is all or nothing: afterwards the path holds either the complete
 * new content or the untouched old one, with no temporary file beside it. A fake set of system
 * calls is installed for the length of a scope to record their order or make one fail. Others run
 * against the real system, some as root or in a child process that changes its user or is killed.
 * Whether something was left behind is judged by counting the entries of a scratch folder.
 */
#include "file_io/file_replacement.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "file_io/file_system_calls.h"
#include "file_io/output_target.h"
#include "tests/config_file/scratch_folder.h"
#include "tests/file_io/fake_file_system_calls.h"
#include "tests/file_io/output_targets.h"

namespace fs = std::filesystem;

namespace {

TEST(FileReplacement, FlushesTheFileBeforeTheRenameAndTheFolderAfter) {
  const ScratchFolder folder;
  const std::string path = folder.Write("plan.xml", "previous");
  FakeFileSystemCalls calls;
  // Declared after the fake it refers to, so it is destroyed first and the fake outlives its use.
  const file_io::ScopedFileSystemCalls installed(calls);
  file_io::FileReplacement file(path);
  ASSERT_TRUE(file.Write("new "));
  ASSERT_TRUE(file.Write("content"));
  ASSERT_TRUE(file.Commit());
  // The order is what protects against a crash. If the rename came before the file's flush, the
  // name could point to content not yet on disk; without the folder's flush, the rename itself
  // could be lost.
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
  // In DiskFullHalfWay the fake accepts 5 of the 11 bytes of "new content" as a short write. The
  // rest has to be tried again to meet ENOSPC, so treating a short write as a success would fail
  // this case.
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
      // An error is final: further writes are refused, so content with a gap in it cannot be
      // committed.
      EXPECT_FALSE(file.Write("more"));
    }
    // Checked after the inner block, when the destructor has run and had its chance to clean up.
    EXPECT_EQ(ReadBytes(path), "previous");
    EXPECT_EQ(folder.EntryCount(), 1u);
  }
}

TEST(FileReplacement, MissingFolderIsReportedWithItsReason) {
  const ScratchFolder folder;
  file_io::FileReplacement file(folder.File("missing/plan.xml"));
  EXPECT_FALSE(file.Write("content"));
  // The commit has to fail as well, so a caller that ignores the result of Write still learns of
  // the error.
  EXPECT_FALSE(file.Commit());
  EXPECT_EQ(file.Error(), ENOENT);
  EXPECT_EQ(folder.EntryCount(), 0u);
}

TEST(FileReplacement, KeepsThePermissionsOfTheReplacedFile) {
  const ScratchFolder folder;
  const std::string path = folder.Write("plan.xml", "previous");
  // This is mode 0640. The new content arrives in a new file, so the mode has to be carried over
  // explicitly.
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  file_io::FileReplacement file(path);
  ASSERT_TRUE(file.Write("new") && file.Commit());
  EXPECT_EQ(fs::status(path).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// Owner, group and mode of the replaced file, whoever wrote the new one: a file of another
// user that root replaces stays that user's (only root can make such files).
TEST(FileReplacement, KeepsTheOwnerGroupAndModeOfTheReplacedFile) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
  struct Case {
    const char* name;
    uid_t owner;
    gid_t group;
    mode_t mode;
  };
  const Case cases[] = {
      {"AnotherUsersFile", kOtherUser, kOtherGroup, 0640},
      {"OwnFileOfAnotherGroup", 0, kOtherGroup, 0604},
      {"SetGroupIdOfAnotherUser", kOtherUser, kOtherGroup, 02750},
      {"OwnFile", 0, 0, 0600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ScratchFolder folder;
    const std::string path = folder.Write("plan.xml", "previous");
    ASSERT_EQ(::chown(path.c_str(), c.owner, c.group), 0);
    // The mode is set after the owner because chown may clear the set-group-ID bit, which the
    // 02750 case needs.
    ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
    EXPECT_EQ(file_io::ReplaceFileWith(path, "new"), 0);
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(ReadBytes(path), "new");
    EXPECT_EQ(status.st_uid, c.owner);
    EXPECT_EQ(status.st_gid, c.group);
    // The mask keeps the permission, set-ID and sticky bits and drops the file type, which st_mode
    // also holds.
    EXPECT_EQ(status.st_mode & 07777, c.mode);
    EXPECT_EQ(folder.EntryCount(), 1u);
  }
}

// A user who may write the folder but cannot give the new file the replaced one's owner is
// refused, and the file stays as it was: the child turns into another user to try.
TEST(FileReplacement, AnOwnerThatCannotBeKeptIsARefusal) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  const ScratchFolder folder;
  // With the folder and the file open to everyone, the other user is not stopped by missing write
  // rights, and the refusal can only concern the owner.
  ASSERT_EQ(::chmod(folder.Path().c_str(), 0777), 0);
  const std::string path = folder.Write("plan.xml", "previous");
  ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
  // The statement runs in a child process, so the test itself stays root. The group is changed
  // first because after setuid the child may no longer do it. Exit code 5 means that the switch
  // failed, 4 any result other than the expected refusal, and 3 the refusal.
  EXPECT_EXIT(
      {
        if (::setgid(kOtherGroup) != 0 || ::setuid(kOtherUser) != 0) std::_Exit(5);
        const int error = file_io::ReplaceFileWith(path, "new");
        std::_Exit(error == file_io::kTargetOwnerNotKept ? 3 : 4);
      },
      testing::ExitedWithCode(3), "");
  EXPECT_EQ(ReadBytes(path), "previous");
  EXPECT_EQ(folder.EntryCount(), 1u);
  EXPECT_NE(file_io::ErrorText(file_io::kTargetOwnerNotKept).find("another user"),
            std::string::npos);
}

// The calls of a write that SIGKILL ends half-way: no handler runs, so only a temporary file
// without a name leaves nothing behind.
class KilledDuringWrite : public file_io::FileSystemCalls {
 public:
  // Half of the data really reaches the file before the signal: 5 of the 11 bytes of "new
  // content". A single byte is written whole, since half of it would be nothing.
  ssize_t Write(int fd, const void* data, size_t size) override {
    FileSystemCalls::Write(fd, data, size > 1 ? size / 2 : size);
    ::raise(SIGKILL);
    return -1;
  }
};

bool FolderHasUnnamedFiles(const std::string& folder) {
#ifdef O_TMPFILE
  // Tries the folder itself, because support for O_TMPFILE depends on the file system and not just
  // on the flag being defined. The probe file has no name and vanishes when closed.
  const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY, 0600);
  if (fd < 0) return false;
  ::close(fd);
  return true;
#else
  (void)folder;
  return false;
#endif
}

TEST(FileReplacement, AWriteKilledWithSigkillLeavesNoFileBehind) {
  const ScratchFolder folder;
  if (!FolderHasUnnamedFiles(folder.Path().string()))
    GTEST_SKIP() << "the file system has no unnamed temporary files";
  for (const bool existing : {true, false}) {
    SCOPED_TRACE(existing ? "replacing a file" : "a new file");
    const std::string path =
        existing ? folder.Write("plan.xml", "previous") : folder.File("new.xml");
    // Taken anew in each pass because the folder is shared: plan.xml from the first pass is still
    // there in the second, so the count is 1 both times.
    const size_t entries = folder.EntryCount();
    // The kill has to hit a child process, or it would end the test run. The exit with 0 is
    // reached only if no signal came, and then the expectation fails.
    EXPECT_EXIT(
        {
          KilledDuringWrite calls;
          const file_io::ScopedFileSystemCalls installed(calls);
          file_io::FileReplacement file(path);
          file.Write("new content");
          std::_Exit(0);
        },
        testing::KilledBySignal(SIGKILL), "");
    EXPECT_EQ(folder.EntryCount(), entries);
    if (existing) {
      EXPECT_EQ(ReadBytes(path), "previous");
    }
  }
}

}  // namespace
