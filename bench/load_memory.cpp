// Peak memory of loading a configuration file: load_memory [count]
// Each measurement runs in a child process of its own, so the peak (ru_maxrss) that it reads
// before and after belongs to that load alone; the file is written by another child.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <pugixml.hpp>
#include <string>

#include "bench/sample_set.h"
#include "config_file/config_file_commands.h"

namespace {

long PeakKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Runs job in a child; true when it returned true.
bool InChild(const std::function<bool()>& job) {
  std::fflush(stdout);
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    const bool done = job();
    std::fflush(stdout);  // _exit does not
    _exit(done ? 0 : 1);
  }
  int status = 0;
  return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool Measure(const char* what, size_t count, const std::function<bool()>& load) {
  const long before = PeakKiB();
  if (!load()) return false;
  const long after = PeakKiB();
  const double bytesPerConfig =
      static_cast<double>(after - before) * 1024.0 / static_cast<double>(count);
  std::printf("%-28s peak %7ld KiB -> %7ld KiB: %8.0f bytes per configuration\n", what, before,
              after, bytesPerConfig);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const long count = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 100000;
  if (count < 1) {
    std::fprintf(stderr, "usage: %s [count]\n", argv[0]);
    return 2;
  }
  const auto n = static_cast<size_t>(count);
  const ScratchFolder folder("ostrel_load_memory");
  const std::string path = folder.File("sample.xml").string();
  if (!InChild([&] {
        WriteSampleFile(path, n);
        return true;
      }))
    return 1;
  std::printf("%ld configurations, file of %ju bytes\n", count,
              static_cast<uintmax_t>(std::filesystem::file_size(path)));

  const bool ours = InChild([&] {
    return Measure("Load (ours)", n, [&] {
      PlanReadResult read = LoadConfiguration(path, Plan{});
      return read.Succeeded() && read.Value().configs.UsedCount() == n;
    });
  });
  const bool bare = InChild([&] {
    return Measure("pugixml parse (bare)", n, [&] {
      pugi::xml_document document;
      return static_cast<bool>(
          document.load_file(path.c_str(), pugi::parse_default | pugi::parse_ws_pcdata_single));
    });
  });
  return ours && bare ? 0 : 1;
}
