#pragma once
// The Load and Save commands without their dialogs: the window asks for the path and shows
// the message that the outcome names.
#include <optional>
#include <string>
#include <string_view>

#include "calc/camera_configs.h"
#include "calc/project_details.h"
#include "calc/site_planning.h"
#include "calc/storage_capacity.h"

inline constexpr std::string_view kReadingErrorText = "Error in reading configuration file.";
inline constexpr std::string_view kLoadingErrorText = "Error in loading configuration file";
inline constexpr std::string_view kNoConfigurationsToSaveText =
    "No configurations defined in the tool.";

enum class LoadOutcome {
  Loaded,
  ReadingError,  // not a usable file, or no configuration in it: kReadingErrorText
  LoadingError,  // a configuration file that cannot be read completely: kLoadingErrorText
};

// Replaces the set and the planning inputs with the file's, or on any error changes nothing.
// On success the unit becomes the choice that the file's unit text selects (see
// MatchUnitChoice; no match or no StorageCapacity keeps it) and the totals are recalculated,
// so the window shows capacity's inputs and rebuilds its list. With site, the disk inputs
// become the file's (the defaults for a file without them), and with project the project
// details (empty for a file without them).
LoadOutcome LoadConfiguration(const std::string& utf8Path, CameraConfigs& configs,
                              StorageCapacity& capacity, SitePlanning* site = nullptr,
                              ProjectDetails* project = nullptr);

// "GB" or "TB": the first unit that begins with unitText, ignoring case; none for an empty
// text or one that begins no unit.
std::optional<std::string_view> MatchUnitChoice(std::string_view unitText);

enum class SaveOutcome {
  Saved,
  NothingToSave,  // empty set, nothing touched: kNoConfigurationsToSaveText
  WriteFailed,    // any previous file is unchanged
};

// The chosen path with ".xml" appended unless it holds ".xml" somewhere (case-sensitive).
std::string ConfigFileSavePath(std::string chosenPath);

// Writes the configurations in use with the planning inputs and the unit the window shows.
// Call ConfigFileSavePath first; check for NothingToSave before asking for a path with
// configs.UsedCount() == 0.
SaveOutcome SaveConfiguration(const CameraConfigs& configs, const StorageCapacity& capacity,
                              const std::string& unit, const std::string& utf8Path,
                              const SitePlanning& site = {}, const ProjectDetails& project = {});
