#pragma once
// What a report shows of a plan: the configurations in use and the planning results.
#include <ctime>
#include <string>

#include "calc/camera_configs.h"
#include "calc/storage_capacity.h"
#include "report/storage_report.h"

// The report content of the set and the planning inputs and results as they stand; unitText is
// the unit the user sees. The content points into configs, which must outlive it.
StorageReportContent ReportContentOf(const CameraConfigs& configs, const StorageCapacity& planning,
                                     const std::string& unitText, const std::string& versionText,
                                     const std::tm& localTime);
