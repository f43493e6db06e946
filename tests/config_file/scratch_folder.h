#pragma once
// A fresh folder per test, removed with everything in it afterwards.
#include <filesystem>
#include <string>

class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::string File(const std::string& name) const { return (path_ / name).string(); }
  // Writes bytes as they are and returns the file's path.
  std::string Write(const std::string& name, const std::string& bytes) const;
  // Number of entries in the folder.
  std::size_t EntryCount() const;

 private:
  std::filesystem::path path_;
};

std::string ReadBytes(const std::string& path);
