#pragma once
// The configuration list for a spreadsheet: every list column, then the numbers a spreadsheet
// can sum (storage per day and its four parts in GB, network load in Mbit/s).
#include <string>
#include <vector>

#include "calc/camera_configs.h"
#include "calc/config_data.h"

std::vector<std::string> ConfigExportHeadings();

// The fields of the list row at index row (from 0) showing config. Numbers are written in
// full ("." as the decimal point), so that sums match the calculator's to the last digit shown.
std::vector<std::string> ConfigExportFields(uint32_t row, const ConfigData& config);

// One CSV record (RFC 4180): a field is quoted when it holds a comma, a quote, CR or LF, and
// its quotes are doubled; the record ends with CR LF.
std::string CsvRecord(const std::vector<std::string>& fields);

// A heading record and one record per configuration in use, in list order; UTF-8.
std::string ConfigListCsv(const CameraConfigs& configs);
