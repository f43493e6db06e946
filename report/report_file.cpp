#include "report/report_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>

namespace fs = std::filesystem;

namespace {

std::string SystemReason(int error) { return std::strerror(error); }

// Creates an empty file of a fresh name beside target, so that no other file is overwritten.
std::optional<fs::path> ReserveTemporaryBeside(const fs::path& target, std::string& reason) {
  std::random_device random;
  for (int attempt = 0; attempt < 16; ++attempt) {
    fs::path temporary = target;
    temporary += ".tmp" + std::to_string(random());
    errno = 0;
    if (std::FILE* file = std::fopen(temporary.c_str(), "wbx")) {
      std::fclose(file);
      return temporary;
    }
    if (errno != EEXIST) {
      reason = SystemReason(errno);
      return std::nullopt;
    }
  }
  reason = SystemReason(EEXIST);
  return std::nullopt;
}

}  // namespace

ReportFileResult WriteReportFile(const StorageReportContent& content, const std::string& utf8Path,
                                 bool replaceExisting) {
  const fs::path target(utf8Path);
  std::error_code error;
  if (!replaceExisting && fs::exists(fs::symlink_status(target, error))) {
    return {ReportFileOutcome::AlreadyExists, {}};
  }
  if (fs::is_directory(target, error)) return {ReportFileOutcome::Failed, SystemReason(EISDIR)};

  std::string reason;
  const std::optional<fs::path> temporary = ReserveTemporaryBeside(target, reason);
  if (!temporary) return {ReportFileOutcome::Failed, reason};

  errno = 0;  // the report writer keeps no system reason; a failed write leaves it here
  const StorageReportResult written = WriteStorageReport(content, temporary->string());
  const int writeError = errno;
  if (!written.written) {
    fs::remove(*temporary, error);
    return {ReportFileOutcome::Failed,
            writeError != 0 ? SystemReason(writeError) : written.errorText};
  }
  fs::rename(*temporary, target, error);
  if (error) {
    const std::string renameReason = error.message();
    fs::remove(*temporary, error);
    return {ReportFileOutcome::Failed, renameReason};
  }
  return {ReportFileOutcome::Written, {}};
}
