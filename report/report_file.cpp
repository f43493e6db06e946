/*
 * Writes a report to a named file or to a stream and turns the writer's result into an outcome
 * with an error text. Both ways go through WriteStorageReport; the stream gets a copy of a
 * finished scratch file, so a report that fails to be written sends nothing to it.
 */
#include "report/report_file.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "file_io/output_target.h"
#include "file_io/temporary_files.h"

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
  const file_io::ScratchFile scratch;
  if (scratch.Path().empty()) return Failed(scratch.Error());
  const ReportFileResult written = WrittenOrWhyNot(WriteStorageReport(content, scratch.Path()));
  if (written.outcome != ReportFileOutcome::Written) return written;
  std::ifstream in(scratch.Path(), std::ios::binary);
  out << in.rdbuf();
  out.flush();
  // Checked after the flush, so that errors in buffered output show. Copying no bytes sets the
  // failbit of out, so a scratch file that did not open or is empty ends here too.
  if (!in || !out) return Failed(EIO);
  return written;
}
