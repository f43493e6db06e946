#pragma once
// Runs a built program as a user would, and gives back what it printed and its exit status.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Where the program's standard output goes: a file the result holds, or a place where output
// does not arrive.
enum class StandardOutput {
  Captured,
  BrokenPipe,  // a pipe whose reader has gone before the program starts
  Full,        // /dev/full: every write fails with ENOSPC
  Closed,      // no descriptor 1 at all
};

struct ProgramRun {
  std::string program;
  std::vector<std::string> arguments;
  std::map<std::string, std::optional<std::string>> environment;  // nullopt removes a variable
  std::optional<uint64_t> fileSizeLimit;  // bytes a file may grow to; larger writes fail
  std::string workingDirectory;           // empty: the test's
  StandardOutput standardOutput = StandardOutput::Captured;
  bool ignorePipeSignal = false;  // started with SIGPIPE ignored, as some shells and services do
};

struct ProgramResult {
  int status = -1;  // exit status, or -1 when the program did not exit normally
  std::string out;
  std::string err;
};

ProgramResult RunProgram(const ProgramRun& run);

// A process-wide scratch file name under the system's temporary folder.
std::string TemporaryFileName(const std::string& stem);
