#include "report/report_file.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "file_io/output_target.h"

namespace fs = std::filesystem;

namespace {

ReportFileResult Failed(int error) { return {ReportFileOutcome::Failed, file_io::ErrorText(error)}; }

ReportFileResult WrittenOrWhyNot(const StorageReportResult& written) {
  if (written.written) return {ReportFileOutcome::Written, {}};
  return written.systemError != 0 ? Failed(written.systemError)
                                  : ReportFileResult{ReportFileOutcome::Failed, written.errorText};
}

}  // namespace

ReportFileResult WriteReportFile(const StorageReportContent& content, const std::string& utf8Path,
                                 bool replaceExisting, const std::string& madeFrom) {
  const fs::path target(utf8Path);
  // Refused whatever --force says, so that the message does not suggest it.
  if (const int refused = file_io::CheckOutputTarget(target, madeFrom)) return Failed(refused);
  std::error_code error;
  // symlink_status does not follow links, so a link whose target is gone still counts as existing.
  // A failed lookup does not throw but counts as absent, leaving the writer to report the trouble.
  if (!replaceExisting && fs::exists(fs::symlink_status(target, error))) {
    return {ReportFileOutcome::AlreadyExists, {}};
  }
  // The report writer replaces the target only with a complete file.
  return WrittenOrWhyNot(WriteStorageReport(content, utf8Path, madeFrom));
}

ReportFileResult WriteReportToStream(const StorageReportContent& content, std::ostream& out) {
  // Composed in memory, so that nothing is left in a folder whatever ends the program.
  const StorageReportResult written =
      WriteStorageReportThrough(content, [&out](std::string_view bytes) {
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return static_cast<bool>(out);
      });
  out.flush();
  if (!out) return Failed(EIO);
  return WrittenOrWhyNot(written);
}
