#include "report/report_file.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string SystemReason(int error) { return std::system_category().message(error); }

}  // namespace

ReportFileResult WriteReportFile(const StorageReportContent& content, const std::string& utf8Path,
                                 bool replaceExisting) {
  const fs::path target(utf8Path);
  std::error_code error;
  if (!replaceExisting && fs::exists(fs::symlink_status(target, error))) {
    return {ReportFileOutcome::AlreadyExists, {}};
  }
  if (fs::is_directory(target, error)) return {ReportFileOutcome::Failed, SystemReason(EISDIR)};

  // The report writer replaces the target only with a complete file.
  const StorageReportResult written = WriteStorageReport(content, utf8Path);
  if (written.written) return {ReportFileOutcome::Written, {}};
  return {ReportFileOutcome::Failed, written.systemError != 0 ? SystemReason(written.systemError)
                                                              : written.errorText};
}
