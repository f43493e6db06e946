#include "file_io/output_target.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <tuple>

#include "file_io/file_replacement.h"
#include "file_io/file_system_calls.h"
#include "file_io/temporary_files.h"
#include "tests/config_file/scratch_folder.h"
#include "tests/file_io/output_targets.h"

namespace fs = std::filesystem;

namespace {

// With and without a file it is made from: only a regular file is written, and never the file
// the output is made from; what is refused stays as it was, and no temporary file is left.
TEST(OutputTarget, OnlyARegularFileThatIsNotTheSourceIsReplaced) {
  for (const bool withSource : {true, false}) {
    for (const OutputTarget& target : OutputTargets()) {
      SCOPED_TRACE(std::string(target.name) + (withSource ? " made from the plan" : ""));
      const ScratchFolder folder;
      const std::string plan = folder.Write(kPlanName, kPlanBytes);
      const std::string path = target.make(folder);
      const std::string before = Snapshot(path);
      const size_t entries = folder.EntryCount();
      const int expected = withSource || !target.isPlan ? target.refusedFrom : 0;

      EXPECT_EQ(file_io::CheckOutputTarget(path, withSource ? plan : ""), expected);
      EXPECT_EQ(file_io::ReplaceFileWith(path, "new", withSource ? plan : ""), expected);
      if (expected != 0) {
        EXPECT_EQ(Snapshot(path), before);
        EXPECT_EQ(ReadBytes(plan), kPlanBytes);
        EXPECT_EQ(folder.EntryCount(), entries);
      } else {
        EXPECT_EQ(ReadBytes(path), "new");
        EXPECT_EQ(folder.EntryCount(), entries + (before == "missing" ? 1 : 0));
      }
    }
  }
}

// The user's own links are followed, to an existing file or to a new one, through more
// links of the user's too.
TEST(OutputTarget, TheUsersOwnLinksAreFollowed) {
  struct Case {
    const char* name;
    std::string (*make)(const ScratchFolder&);
    const char* written;  // the file that receives the new content
  };
  const Case cases[] = {
      {"LinkToANewFile",
       [](const ScratchFolder& f) {
         fs::create_symlink(f.File("new.out"), f.File("link.out"));
         return f.File("link.out");
       },
       "new.out"},
      {"RelativeLink",
       [](const ScratchFolder& f) {
         f.Write("old.out", "old");
         fs::create_symlink("old.out", f.File("link.out"));
         return f.File("link.out");
       },
       "old.out"},
      {"LinkToALink",
       [](const ScratchFolder& f) {
         fs::create_symlink(f.Write("old.out", "old"), f.File("middle.out"));
         fs::create_symlink(f.File("middle.out"), f.File("link.out"));
         return f.File("link.out");
       },
       "old.out"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ScratchFolder folder;
    const std::string path = c.make(folder);
    EXPECT_EQ(file_io::CheckOutputTarget(path), 0);
    EXPECT_EQ(file_io::ReplaceFileWith(path, "new"), 0);
    EXPECT_EQ(ReadBytes(folder.File(c.written)), "new");
    EXPECT_TRUE(fs::is_symlink(path));
  }
}

TEST(OutputTarget, EveryRefusalHasItsOwnWords) {
  std::set<std::string> texts;
  for (const int error :
       {file_io::kTargetIsDirectory, file_io::kTargetIsDevice, file_io::kTargetIsFifo,
        file_io::kTargetIsSocket, file_io::kTargetIsOtherFile, file_io::kTargetIsSource,
        file_io::kTargetIsLinkOfOtherUser, file_io::kTargetIsLinkToOtherUsers,
        file_io::kTargetOwnerNotKept, file_io::kTargetIsReadOnly, file_io::kFolderIsReadOnly,
        ENOSPC}) {
    texts.insert(file_io::ErrorText(error));
  }
  EXPECT_EQ(texts.size(), 12u);
  EXPECT_EQ(file_io::ErrorText(ENOSPC), "No space left on device");
  EXPECT_EQ(file_io::ErrorText(file_io::kTargetIsFifo), "Is a FIFO, not a regular file");
}

// The folder rule as another user sees it (the table has it only for a user other than root,
// whom no folder refuses): the child turns into that user.
TEST(OutputTarget, AFolderThatRefusesIsNamedBeforeAnythingIsWritten) {
  if (::geteuid() != 0) GTEST_SKIP() << "the table of targets has this case for this user";
  const ScratchFolder folder;
  ASSERT_EQ(::chmod(folder.Path().c_str(), 0755), 0);
  const std::string path = folder.File("new.out");
  EXPECT_EXIT(
      {
        if (::setgid(kOtherGroup) != 0 || ::setuid(kOtherUser) != 0) std::_Exit(5);
        const bool refused = file_io::CheckOutputTarget(path) == file_io::kFolderIsReadOnly &&
                             file_io::ReplaceFileWith(path, "new") == file_io::kFolderIsReadOnly;
        std::_Exit(refused ? 3 : 4);
      },
      testing::ExitedWithCode(3), "");
  EXPECT_EQ(folder.EntryCount(), 0u);
}

// Standard output is written whatever it is, unless it is the plan itself.
TEST(OutputTarget, StandardOutputIsRefusedOnlyWhenItIsThePlan) {
  const ScratchFolder folder;
  const std::string plan = folder.Write(kPlanName, kPlanBytes);
  const std::string other = folder.Write("other.pdf", "");
  for (const auto& [name, path, expected] :
       {std::tuple{"ThePlan", plan, file_io::kTargetIsSource}, std::tuple{"OtherFile", other, 0},
        std::tuple{"Device", std::string("/dev/null"), 0}}) {
    SCOPED_TRACE(name);
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(file_io::CheckOutputDescriptor(fd, plan), expected);
    ::close(fd);
  }
}

// The child of each death test is a fork, so that it writes into the parent's scratch folder.
// The calls of a write that a signal ends half-way, as Ctrl+C or a logout would.
class SignalDuringWrite : public file_io::FileSystemCalls {
 public:
  explicit SignalDuringWrite(int signal) : signal_(signal) {}
  ssize_t Write(int fd, const void* data, size_t size) override {
    const ssize_t written = FileSystemCalls::Write(fd, data, size > 1 ? size / 2 : size);
    ::raise(signal_);
    return written;
  }

 private:
  int signal_;
};

TEST(TemporaryFiles, ASignalDuringAWriteLeavesNoTemporaryFile) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    const ScratchFolder folder;
    const std::string path = folder.Write("plan.xml", "previous");
    EXPECT_EXIT(
        {
          SignalDuringWrite calls(signal);
          const file_io::ScopedFileSystemCalls installed(calls);
          file_io::FileReplacement file(path);
          file.Write("new content");
          std::_Exit(0);  // not reached: the signal ends the program
        },
        testing::KilledBySignal(signal), "");
    EXPECT_EQ(ReadBytes(path), "previous");
    EXPECT_EQ(folder.EntryCount(), 1u);
  }
}

// A program that ignores a signal (SIGHUP under nohup) goes on ignoring it, and the write
// completes.
TEST(TemporaryFiles, AnIgnoredSignalStaysIgnored) {
  const ScratchFolder folder;
  const std::string path = folder.Write("plan.xml", "previous");
  EXPECT_EXIT(
      {
        ::signal(SIGHUP, SIG_IGN);
        SignalDuringWrite calls(SIGHUP);
        const file_io::ScopedFileSystemCalls installed(calls);
        file_io::FileReplacement file(path);
        std::_Exit(file.Write("new content") && file.Commit() ? 3 : 4);
      },
      testing::ExitedWithCode(3), "");
  EXPECT_EQ(ReadBytes(path), "new content");
}

// A program of several threads: the signal is taken by a thread other than the one that is
// making a temporary file, at that very moment. Its handler waits for the file and removes it.
TEST(TemporaryFiles, ASignalInAnotherThreadRemovesTheFileBeingMade) {
  const ScratchFolder folder;
  const std::string path = folder.File("being-made.tmp");
  EXPECT_EXIT(
      {
        const pthread_t mainThread = ::pthread_self();
        std::thread maker([&] {
          file_io::RegisteredTemporaryFile file;
          file.Create(path.c_str(), [&] {
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            ::pthread_kill(mainThread, SIGTERM);
            // Made, not yet registered, until the handler has begun.
            for (int i = 0; i < 10'000'000 && !file_io::EndingBySignal(); ++i)
              std::this_thread::yield();
            return fd;
          });
          for (;;) ::pause();  // the signal ends the program
        });
        maker.join();
        std::_Exit(0);
      },
      testing::KilledBySignal(SIGTERM), "");
  EXPECT_EQ(folder.EntryCount(), 0u);
}

}  // namespace
