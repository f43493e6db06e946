// Every writer against every kind of target: Save, Print, the CSV export and the report
// command write regular files only, and what is made from a plan never replaces that plan.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "calc/config_list_export.h"
#include "file_io/file_replacement.h"
#include "file_io/output_target.h"
#include "report/report_content.h"
#include "tests/cli/cli_fixture.h"
#include "tests/config_file/scratch_folder.h"
#include "tests/file_io/output_targets.h"

namespace {

struct Written {
  bool written;
  std::string message;  // what the user is told when not
};

struct Writer {
  const char* name;
  bool madeFromThePlan;  // false: Save, which replaces the plan by design
  bool tellsWhy;         // false: Save, whose outcome holds no reason
  std::function<Written(const std::string& target, const std::string& plan)> write;
};

StorageReportContent ReportOf(const LoadedPlan& plan) { return ReportContentOf(plan.whole, "1.0", {}); }

const Writer kWriters[] = {
    {"Save", false, false,
     [](const std::string& target, const std::string& plan) {
       return Written{SaveConfiguration(LoadedPlan(plan).whole, target) == SaveOutcome::Saved, {}};
     }},
    {"Print", true, true,
     [](const std::string& target, const std::string& plan) {
       const StorageReportResult result = WriteStorageReport(ReportOf(LoadedPlan(plan)), target, plan);
       return Written{result.written, result.errorText};
     }},
    {"ExportCsv", true, true,
     [](const std::string& target, const std::string& plan) {
       const int error =
           file_io::ReplaceFileWith(target, ComposeConfigListCsv(LoadedPlan(plan).configs), plan);
       return Written{error == 0, error == 0 ? "" : file_io::ErrorText(error)};
     }},
    {"ReportCommand", true, true,
     [](const std::string& target, const std::string& plan) {
       const ProgramResult result = Storage({"report", plan, "-o", target, "--force"});
       return Written{result.status == 0, result.err};
     }},
};

std::string SitePlanBytes() {
  std::ifstream in(SitePlan(), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(OutputTargets, EveryWriterWritesRegularFilesOnlyAndNeverThePlanItIsMadeFrom) {
  const std::string planBytes = SitePlanBytes();
  for (const Writer& writer : kWriters) {
    for (const OutputTarget& target : OutputTargets()) {
      SCOPED_TRACE(std::string(writer.name) + " to " + target.name);
      const ScratchFolder folder;
      const std::string plan = folder.Write(kPlanName, planBytes);
      const std::string path = target.make(folder);
      const std::string before = Snapshot(path);
      const size_t entries = folder.EntryCount();
      const int refused = writer.madeFromThePlan || !target.isPlan ? target.refusedFrom : 0;

      const Written written = writer.write(path, plan);
      EXPECT_EQ(written.written, refused == 0);
      if (refused != 0) {
        if (writer.tellsWhy) {
          EXPECT_NE(written.message.find(file_io::ErrorText(refused)), std::string::npos)
              << written.message;
        }
        EXPECT_EQ(Snapshot(path), before);
        EXPECT_EQ(ReadBytes(plan), planBytes);
        EXPECT_EQ(folder.EntryCount(), entries);
      } else if (!target.isPlan) {  // Save may write the plan's very bytes again
        EXPECT_NE(Snapshot(path), before);
      }
    }
  }
}

// "-o -": the PDF and nothing else on standard output, and no file in the temporary folder.
TEST(OutputTargets, ReportToStandardOutput) {
  const ScratchFolder folder;
  const ProgramResult result = RunProgram(
      {kStorageProgram, {"report", SitePlan(), "-o", "-"}, {{"TMPDIR", folder.Path().string()}}, {}, {}});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.out.substr(0, 5), "%PDF-");
  EXPECT_NE(result.out.find("%%EOF", result.out.size() - 8), std::string::npos);
  EXPECT_EQ(folder.EntryCount(), 0u);
}

// "-o -" killed with SIGKILL while the report goes out (into a pipe nobody reads): no file is
// left, since none was made.
TEST(OutputTargets, ReportToStandardOutputKilledLeavesNoFile) {
  const ScratchFolder folder;
  int out[2];
  ASSERT_EQ(::pipe2(out, O_CLOEXEC), 0);
  ::fcntl(out[1], F_SETPIPE_SZ, 4096);  // full long before the report is out
  const std::string tmpdir = "TMPDIR=" + folder.Path().string();
  const std::string plan = SitePlan();
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::putenv(const_cast<char*>(tmpdir.c_str()));
    ::execl(kStorageProgram.c_str(), kStorageProgram.c_str(), "report", plan.c_str(), "-o", "-",
            static_cast<char*>(nullptr));
    std::_Exit(127);
  }
  ::close(out[1]);
  pollfd arrived{out[0], POLLIN, 0};
  EXPECT_EQ(::poll(&arrived, 1, 60'000), 1);  // the report is on its way
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(out[0]);
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(folder.EntryCount(), 0u);
}

TEST(OutputTargets, StandardOutputThatIsThePlanIsRefused) {
  const ScratchFolder folder;
  const std::string plan = folder.Write(kPlanName, SitePlanBytes());
  const ProgramResult result = RunProgram(
      {"/bin/sh", {"-c", "\"$0\" report \"$1\" -o - >> \"$1\"", kStorageProgram, plan}, {}, {}, {}});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "standard output: " + file_io::ErrorText(file_io::kTargetIsSource) + "\n");
  EXPECT_EQ(ReadBytes(plan), SitePlanBytes());
}

// Output that did not arrive is a failure of every command that writes to standard output:
// exit status 1 and the reason, said once; SIGPIPE ignored or not.
TEST(OutputTargets, OutputThatDidNotArriveFailsWithItsReasonOnce) {
  struct Place {
    const char* name;
    StandardOutput output;
    bool ignorePipeSignal;
    const char* reason;
  };
  const Place places[] = {
      {"BrokenPipe", StandardOutput::BrokenPipe, false, "Broken pipe"},
      {"BrokenPipeWithTheSignalIgnored", StandardOutput::BrokenPipe, true, "Broken pipe"},
      {"FullDisk", StandardOutput::Full, false, "No space left on device"},
      {"Closed", StandardOutput::Closed, false, "Bad file descriptor"},
  };
  const std::string plan = SitePlan();
  const std::vector<std::vector<std::string>> commands = {
      {"summary", plan},
      {"summary", plan, "--format", "csv"},
      {"summary", plan, "--format", "json"},
      {"estimate", "--resolution", "1920x1080"},
      {"estimate", "--list-resolutions"},
      {"check", plan},
      {"report", plan, "-o", "-"},
  };
  for (const Place& place : places) {
    for (const std::vector<std::string>& command : commands) {
      SCOPED_TRACE(std::string(place.name) + ": " + command[0] + " " + command.back());
      const ScratchFolder folder;
      ProgramRun run{kStorageProgram, command, {{"TMPDIR", folder.Path().string()}}, {}, {}};
      run.standardOutput = place.output;
      run.ignorePipeSignal = place.ignorePipeSignal;
      const ProgramResult result = RunProgram(run);
      EXPECT_EQ(result.status, 1);
      EXPECT_EQ(result.err, std::string("standard output: ") + place.reason + "\n");
      EXPECT_EQ(folder.EntryCount(), 0u);
    }
  }
  // Nothing to write, nothing lost: a quiet check of a good plan.
  ProgramRun quiet{kStorageProgram, {"check", "--quiet", plan}, {}, {}, {}};
  quiet.standardOutput = StandardOutput::Closed;
  EXPECT_EQ(RunProgram(quiet).status, 0);
}

}  // namespace
