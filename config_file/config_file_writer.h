#pragma once
// Writing a configuration file: the configurations in use and the three planning inputs.
#include <cstdint>
#include <string>

#include "calc/config_data.h"
#include "calc/project_details.h"
#include "calc/site_planning.h"

// The whole file: CR LF line ends, one element per line, slots not in use left out. The disk
// inputs follow StorageCapacity as SitePlanning only when they differ from the defaults, so a
// plan that never touched them is written as files always were. The project details follow as
// Project only when one of them is filled in.
std::string ComposeConfigFile(const ConfigData* slots, uint32_t count,
                              uint32_t availableStorageSpace, const std::string& unit,
                              double expectedRecordDurationDays, const SitePlanning& site = {},
                              const ProjectDetails& project = {});

// Writes the file through a temporary file in the same folder that is flushed to the disk and
// replaces the target only once every byte is written, so neither a failure nor a power cut
// leaves a partial file. True when the file was written completely.
bool WriteConfigFile(const ConfigData* slots, uint32_t count, uint32_t availableStorageSpace,
                     const std::string& unit, const std::string& utf8Path,
                     double expectedRecordDurationDays, const SitePlanning& site = {},
                     const ProjectDetails& project = {});
