#pragma once
// Texts of the report's sections on retention per configuration and on recorders, in UTF-8.
#include <vector>

#include "report/report_sections.h"
#include "report/storage_report.h"

namespace report_detail {

// The retention and days held of each configuration and what the available storage holds of
// them; none while no configuration has a retention of its own.
std::vector<DetailCell> RetentionCells(const StorageReportContent& content);

// The model with the site's recorders, then one table per recorder; none without a model.
std::vector<std::vector<DetailCell>> RecorderTables(const StorageReportContent& content);

}  // namespace report_detail
