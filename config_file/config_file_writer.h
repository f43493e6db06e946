#pragma once
// Writing a configuration file: the configurations in use and the planning inputs, then the
// plan's optional parts.
#include <cstdint>
#include <string>

#include "calc/config_data.h"
#include "calc/plan.h"

// The whole file of a plan: CR LF line ends, one element per line, slots not in use left out.
// The disk inputs follow StorageCapacity as SitePlanning only when they differ from the
// defaults, so a plan that never touched them is written as files always were. The project
// details follow as Project only when one of them is filled in.
std::string ComposePlanFile(const Plan& plan);

// Writes the file through a temporary file in the same folder that is flushed to the disk and
// replaces the target only once every byte is written, so neither a failure nor a power cut
// leaves a partial file. True when the file was written completely.
bool WritePlanFile(const Plan& plan, const std::string& utf8Path);
// The same, giving why it failed: 0 when written, else an error number for file_io::ErrorText.
int WritePlanFileError(const Plan& plan, const std::string& utf8Path);

// The same for the first count slots and the three planning inputs alone: a plan with the
// default disk inputs and no project details.
std::string ComposeConfigFile(const ConfigData* slots, uint32_t count,
                              uint32_t availableStorageSpace, const std::string& unit,
                              double expectedRecordDurationDays);
bool WriteConfigFile(const ConfigData* slots, uint32_t count, uint32_t availableStorageSpace,
                     const std::string& unit, const std::string& utf8Path,
                     double expectedRecordDurationDays);
