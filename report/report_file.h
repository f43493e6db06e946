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

// Writes the report under a temporary name beside utf8Path and renames it over the target only
// once complete, so a failure never leaves a partial report or destroys the previous one.
ReportFileResult WriteReportFile(const StorageReportContent& content, const std::string& utf8Path,
                                 bool replaceExisting);
