/*
 * Gives file work a temporary folder that is deleted with its contents on destruction, and writes
 * bytes to a path.
 */
#include "web/bindings/scratch_folder.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>

ScratchFolder::ScratchFolder() {
  std::error_code error;
  std::string pattern = (std::filesystem::temp_directory_path(error) / "planner-XXXXXX").string();
  // mkdtemp replaces the X's in place; on failure path_ stays empty and the destructor removes
  // nothing.
  if (!error && mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  std::error_code error;
  if (!path_.empty()) std::filesystem::remove_all(path_, error);
}

std::string ScratchFolder::PathOf(const std::string& fileName) const {
  std::string name = std::filesystem::path(fileName).filename().string();
  // Only the last component is kept: "a/b.xml" gives "b.xml", "a/" gives "plan.xml".
  if (name.empty() || name == "." || name == "..") name = "plan.xml";
  return (std::filesystem::path(path_) / name).string();
}

bool WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Flushing first makes a failed buffered write show in the result.
  return static_cast<bool>(out.flush());
}
