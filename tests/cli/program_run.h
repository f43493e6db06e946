#pragma once
// Runs a built program as a user would, and gives back what it printed and its exit status.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct ProgramRun {
  std::string program;
  std::vector<std::string> arguments;
  std::map<std::string, std::optional<std::string>> environment;  // nullopt removes a variable
  std::optional<uint64_t> fileSizeLimit;  // bytes a file may grow to; larger writes fail
  std::string workingDirectory;           // empty: the test's
};

struct ProgramResult {
  int status = -1;  // exit status, or -1 when the program did not exit normally
  std::string out;
  std::string err;
};

ProgramResult RunProgram(const ProgramRun& run);

// A process-wide scratch file name under the system's temporary folder.
std::string TemporaryFileName(const std::string& stem);
