#include "config_file/config_file_commands.h"

#include <array>
#include <exception>

#include "config_file/config_file_reader.h"
#include "config_file/config_file_writer.h"

namespace {

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool BeginsIgnoringCase(std::string_view text, std::string_view prefix) {
  if (prefix.size() > text.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (AsciiUpper(text[i]) != AsciiUpper(prefix[i])) return false;
  }
  return true;
}

// The planning inputs as the reader fills them.
struct PlanningInputs {
  double expectedRecordDurationDays;
  uint32_t availableStorageSpace;
  std::string unit;
};

}  // namespace

std::optional<std::string_view> MatchUnitChoice(std::string_view unitText) {
  if (unitText.empty()) return std::nullopt;
  for (std::string_view choice : std::array{kUnitGB, kUnitTB}) {
    if (BeginsIgnoringCase(choice, unitText)) return choice;
  }
  return std::nullopt;
}

LoadOutcome LoadConfiguration(const std::string& utf8Path, CameraConfigs& configs,
                              StorageCapacity& capacity, SitePlanning* site,
                              ProjectDetails* project) {
  // One parse serves the count and the read.
  CXmlDocumentWrapper document;
  try {
    document.LoadFromFile(utf8Path);
  } catch (const std::bad_alloc&) {  // a file too large to hold reads like an unusable one
    return LoadOutcome::ReadingError;
  }
  const int32_t count = CountConfigsInDocument(document);
  if (count < 1) return LoadOutcome::ReadingError;
  try {
    // Staged on copies: a read that fails half-way must not touch the user's work.
    CameraConfigs staged = configs;
    staged.SetCapacity(static_cast<uint32_t>(count));
    PlanningInputs inputs{capacity.ExpectedRecordDurationDays, capacity.AvailableStorageSpace, ""};
    SitePlanning stagedSite;
    ProjectDetails stagedProject;
    const int result = ReadConfigDocument(
        document, staged.Slots(), staged.Capacity(), inputs.expectedRecordDurationDays,
        inputs.availableStorageSpace, inputs.unit, &stagedSite, &stagedProject);
    if (result != kReadSucceeded) return LoadOutcome::LoadingError;
    staged.AcceptLoadedSlots();

    configs = std::move(staged);
    capacity.ExpectedRecordDurationDays = inputs.expectedRecordDurationDays;
    capacity.AvailableStorageSpace = inputs.availableStorageSpace;
    if (const auto unit = MatchUnitChoice(inputs.unit)) capacity.AvailableStorageSpaceUnit = *unit;
    if (site != nullptr) *site = stagedSite;
    if (project != nullptr) *project = std::move(stagedProject);
    configs.RecalculateTotals(capacity);
    return LoadOutcome::Loaded;
  } catch (const std::bad_alloc&) {
    return LoadOutcome::LoadingError;
  }
}

std::string ConfigFileSavePath(std::string chosenPath) {
  if (chosenPath.find(".xml") == std::string::npos) chosenPath += ".xml";
  return chosenPath;
}

SaveOutcome SaveConfiguration(const CameraConfigs& configs, const StorageCapacity& capacity,
                              const std::string& unit, const std::string& utf8Path,
                              const SitePlanning& site, const ProjectDetails& project) {
  if (configs.UsedCount() == 0) return SaveOutcome::NothingToSave;
  const bool written =
      WriteConfigFile(configs.Slots(), configs.UsedCount(), capacity.AvailableStorageSpace, unit,
                      utf8Path, capacity.ExpectedRecordDurationDays, site, project);
  return written ? SaveOutcome::Saved : SaveOutcome::WriteFailed;
}
