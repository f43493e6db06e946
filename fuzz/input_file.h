#pragma once
// The fuzz input as a file, for entry points that read plans by path: one file per process,
// rewritten for every input and removed at the end.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>

namespace fuzz {

class InputFile {
 public:
  explicit InputFile(const std::string& prefix) {
    std::random_device random;
    path_ = (std::filesystem::temp_directory_path() /
             (prefix + std::to_string(random()) + ".xml"))
                .string();
  }
  ~InputFile() {
    std::error_code error;
    std::filesystem::remove(path_, error);
  }
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  const std::string& Write(const uint8_t* data, size_t size) {
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path_;
  }

 private:
  std::string path_;
};

}  // namespace fuzz
