#pragma once
// What a report shows of a plan: the configurations in use, the planning results and the site
// figures.
#include <ctime>
#include <string>

#include "calc/camera_configs.h"
#include "calc/site_planning.h"
#include "calc/storage_capacity.h"
#include "report/storage_report.h"

// The report content of the set, the planning inputs and results as they stand and the disk
// inputs; unitText is the unit the user sees. The content points into configs, which must
// outlive it. The project details and the paper are the caller's to fill in.
StorageReportContent ReportContentOf(const CameraConfigs& configs, const StorageCapacity& planning,
                                     const SitePlanning& disks, const std::string& unitText,
                                     const std::string& versionText, const std::tm& localTime);
