#pragma once
// What a report shows of a plan: the configurations in use, the planning results and the site
// figures.
#include <ctime>
#include <string>

#include "calc/plan.h"
#include "report/storage_report.h"

// The report content of a plan: its configurations in use, its planning inputs and the results
// they give, its disk inputs and project details. The content points into plan.configs, which
// must outlive it. The paper is the caller's to choose.
StorageReportContent ReportContentOf(const Plan& plan, const std::string& versionText,
                                     const std::tm& localTime);

// The local time now, for the report's time stamp and its proposed file name.
std::tm LocalTimeNow();
