/*
 * Starts a program in a child process with its output sent to two temporary files, waits for it to
 * end and returns their contents with the exit status. Arguments and environment are prepared
 * before the fork; the child then sets up descriptors, signals, folder and limit before it
 * replaces itself with the program.
 */
#include "tests/cli/program_run.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

extern char** environ;

namespace {

// A file that was never created reads as an empty string, and removing it is no error.
std::string ReadAndRemove(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  std::filesystem::remove(path);
  return text.str();
}

// Variables named in run are left out of the inherited set first, then added back if they have a
// value, so none appears twice.
std::vector<std::string> EnvironmentOf(const ProgramRun& run) {
  std::vector<std::string> variables;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string variable(*entry);
    if (!run.environment.contains(variable.substr(0, variable.find('='))))
      variables.push_back(variable);
  }
  for (const auto& [name, value] : run.environment) {
    if (value) variables.push_back(name + "=" + *value);
  }
  return variables;
}

// The pointers borrow from texts, which must stay alive and unchanged until execve; the closing
// null marks the end of the list.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

// The process id separates test programs running side by side, the counter separates calls within
// one.
std::string TemporaryFileName(const std::string& stem) {
  static std::atomic<int> counter{0};
  return (std::filesystem::temp_directory_path() /
          (stem + "_" + std::to_string(getpid()) + "_" + std::to_string(counter++)))
      .string();
}

ProgramResult RunProgram(const ProgramRun& run) {
  const std::string outPath = TemporaryFileName("program_out");
  const std::string errPath = TemporaryFileName("program_err");
  std::vector<std::string> arguments{run.program};
  arguments.insert(arguments.end(), run.arguments.begin(), run.arguments.end());
  std::vector<std::string> environment = EnvironmentOf(run);
  std::vector<char*> argv = Pointers(arguments);
  std::vector<char*> envp = Pointers(environment);

  const pid_t child = fork();
  if (child == 0) {
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out < 0 || err < 0 || dup2(out, STDOUT_FILENO) < 0 || dup2(err, STDERR_FILENO) < 0)
      _exit(126);
    // An ignored signal stays ignored across execve, so the default is set explicitly rather than
    // inherited from the test.
    std::signal(SIGPIPE, run.ignorePipeSignal ? SIG_IGN : SIG_DFL);
    switch (run.standardOutput) {
      case StandardOutput::Captured:
        break;
      case StandardOutput::BrokenPipe: {
        int ends[2];
        if (pipe(ends) != 0 || dup2(ends[1], STDOUT_FILENO) < 0) _exit(126);
        // With the read end left open, writes would land in the pipe instead of failing with
        // EPIPE.
        close(ends[0]);
        close(ends[1]);
        break;
      }
      case StandardOutput::Full: {
        const int full = open("/dev/full", O_WRONLY);
        if (full < 0 || dup2(full, STDOUT_FILENO) < 0) _exit(126);
        close(full);
        break;
      }
      case StandardOutput::Closed:
        close(STDOUT_FILENO);
        break;
    }
    if (!run.workingDirectory.empty() && chdir(run.workingDirectory.c_str()) != 0) _exit(126);
    if (run.fileSizeLimit) {
      // A write past the limit then fails with EFBIG instead of killing the program.
      std::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{*run.fileSizeLimit, *run.fileSizeLimit};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
    }
    execve(run.program.c_str(), argv.data(), envp.data());
    // Reached only when execve fails; 126 marks a failed setup step before it.
    _exit(127);
  }
  ProgramResult result;
  int status = 0;
  if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status))
    result.status = WEXITSTATUS(status);
  result.out = ReadAndRemove(outPath);
  result.err = ReadAndRemove(errPath);
  return result;
}
