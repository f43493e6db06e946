#pragma once
// A private folder for the files the module reads on the page's behalf: the core reads plans
// through files, which the module keeps in its own memory.
#include <string>

class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  bool Made() const { return !path_.empty(); }
  // The file's own name, so that a message that names the file names the user's.
  std::string PathOf(const std::string& fileName) const;

 private:
  std::string path_;
};

bool WriteBytes(const std::string& path, const std::string& bytes);
