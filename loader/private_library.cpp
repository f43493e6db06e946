/*
 * Finds a shared library beside the one this code was linked into, loads it and asks it for its
 * table of entry points. The outcome, table or failure text, is kept for the life of the process
 * under the file name, so a failed load is not tried again. Callers therefore share one result and
 * one lock.
 */
#include "loader/private_library.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "ostrel_version.h"

namespace loader {

namespace {

// A null table marks failure, and only then does reason hold text.
struct Loaded {
  const void* table = nullptr;
  std::string reason;
};

Loaded Load(const std::string& fileName, const char* symbol) {
  const std::string folder = PrivateLibraryFolder();
  if (folder.empty()) return {nullptr, "the folder of the program's private libraries is unknown"};
  const std::string path = folder + "/" + fileName;
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) {
    const std::string reason = std::strerror(errno);
    return {nullptr,
            path + (errno == ENOENT ? " is missing (" : " cannot be read (") + reason + ")"};
  }
  // RTLD_LOCAL: its symbols stay its own; RTLD_NOW: a missing dependency shows here, not later.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* error = dlerror();
    return {nullptr, path + " cannot be loaded (" + (error != nullptr ? error : "unknown") + ")"};
  }
  auto function = reinterpret_cast<TableFunction>(dlsym(handle, symbol));
  if (function == nullptr) return {nullptr, path + " has no " + symbol};
  const void* table = function(kOstrelVersionText);
  if (table == nullptr) {
    return {nullptr, path + " is not of this build (version " + kOstrelVersionText + ")"};
  }
  return {table, {}};
}

}  // namespace

std::string PrivateLibraryFolder() {
  Dl_info info{};
  // A relative name is refused too, since it would depend on the current directory.
  if (dladdr(reinterpret_cast<const void*>(&PrivateLibraryFolder), &info) == 0 ||
      info.dli_fname == nullptr || info.dli_fname[0] != '/') {
    return {};
  }
  const std::string file = info.dli_fname;
  // The folder as the programs' RUNPATH reached it ("/usr/bin/../lib/..."), made plain for
  // messages.
  const std::string folder = file.substr(0, file.find_last_of('/'));
  // realpath allocates its result with malloc, hence free as the deleter; if it fails, the
  // unresolved folder is returned.
  const std::unique_ptr<char, decltype(&std::free)> plain(realpath(folder.c_str(), nullptr),
                                                          &std::free);
  return plain != nullptr ? std::string(plain.get()) : folder;
}

std::variant<const void*, std::string> PrivateLibraryTable(std::string_view fileName,
                                                           const char* symbol) {
  static std::mutex mutex;
  static std::map<std::string, Loaded, std::less<>> loaded;
  // Held during the load as well, so simultaneous first calls load once and the others wait.
  const std::lock_guard lock(mutex);
  auto found = loaded.find(fileName);
  // The symbol is not part of the key: it counts only on the first call for a file name.
  if (found == loaded.end()) {
    found = loaded.emplace(std::string(fileName), Load(std::string(fileName), symbol)).first;
  }
  if (found->second.table == nullptr) return found->second.reason;
  return found->second.table;
}

}  // namespace loader
