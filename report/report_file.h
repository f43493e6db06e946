#pragma once
// A report file that is either written whole or not at all.
#include <ostream>
#include <string>

#include "report/storage_report.h"

enum class ReportFileOutcome {
  Written,
  AlreadyExists,  // the target exists and may not be replaced; nothing touched
  Failed,         // nothing at the target changed; reason says why
};

struct ReportFileResult {
  ReportFileOutcome outcome = ReportFileOutcome::Failed;
  std::string reason;  // UTF-8, for Failed: the system's reason or ours, else the writer's text
};

// Writes the report unless the target exists and may not be replaced. The target is replaced
// only by a complete report, so a failure never leaves a partial one or destroys the previous.
// Whatever replaceExisting says, only a regular file is written, and never madeFrom, the plan
// the report is made from.
ReportFileResult WriteReportFile(const StorageReportContent& content, const std::string& utf8Path,
                                 bool replaceExisting, const std::string& madeFrom = {});

// Writes the report to out (standard output), composed whole in memory first: nothing goes
// out of a report that cannot be made, and no file is made on the way.
ReportFileResult WriteReportToStream(const StorageReportContent& content, std::ostream& out);
