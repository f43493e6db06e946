#pragma once
// The configuration list as delimited text for spreadsheets: a CSV file (RFC 4180) and the
// tab-separated rows that Copy puts on the clipboard. Every list column, then numbers a
// spreadsheet can sum: the storage per day and its four parts in GB, the network load in
// Mbit/s. Text is UTF-8.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "calc/camera_configs.h"
#include "calc/config_data.h"
#include "calc/plan.h"

// The headings: the list's, then the numeric columns'.
std::vector<std::string> ConfigListExportHeadings();

// The fields of the list row at index row (from 0) showing config.
std::vector<std::string> ConfigListExportFields(uint32_t row, const ConfigData& config);

// The fields joined by separator, each quoted when it holds the separator, a quote, CR or LF
// (quotes inside doubled), without a line end. A field that a spreadsheet would take for a
// formula (starting with "=", "+", "-", "@", a tab or CR, and not a number) gets a leading
// apostrophe.
std::string DelimitedRecord(const std::vector<std::string>& fields, char separator);

// The whole list as a CSV file: a UTF-8 byte-order mark (so that spreadsheet programs do not
// guess a legacy code page), the heading record, one record per configuration in use in list
// order; CR LF after every record.
std::string ComposeConfigListCsv(const CameraConfigs& configs);

// The list of a plan as a CSV file: ComposeConfigListCsv, with two columns after the others
// while a configuration has a retention of its own: its retention ("Retention (days)", the
// expected duration for one without) and the days the available storage holds ("Days Held").
std::string ComposePlanCsv(const Plan& plan);

// The list rows given (indexes from 0; rows that are not there are left out) as tab-separated
// records, one per line, for pasting into a spreadsheet: several rows make a table of their own,
// so the heading record comes first; one row goes under headings already pasted, so it comes
// alone.
std::string ComposeConfigListRowsTsv(const CameraConfigs& configs,
                                     const std::vector<uint32_t>& rows);
