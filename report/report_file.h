#pragma once
// A report file that is either written whole or not at all.
#include <string>

#include "report/storage_report.h"

enum class ReportFileOutcome {
  Written,
  AlreadyExists,  // the target exists and may not be replaced; nothing touched
  Failed,         // nothing at the target changed; reason says why
};

struct ReportFileResult {
  ReportFileOutcome outcome = ReportFileOutcome::Failed;
  std::string reason;  // UTF-8, for Failed: the system's reason, else the report writer's text
};

// Writes the report unless the target exists and may not be replaced. The target is replaced
// only by a complete report, so a failure never leaves a partial one or destroys the previous.
ReportFileResult WriteReportFile(const StorageReportContent& content, const std::string& utf8Path,
                                 bool replaceExisting);
