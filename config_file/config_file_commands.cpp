#include "config_file/config_file_commands.h"

#include <array>
#include <cmath>
#include <exception>
#include <new>

#include "calc/input_ranges.h"
#include "calc/text_number.h"
#include "config_file/config_file_reader.h"
#include "config_file/config_file_writer.h"
#include "config_file/project_element.h"
#include "config_file/recorders_element.h"
#include "config_file/site_planning_element.h"
#include "config_file/xml_wrappers.h"

namespace {

constexpr std::string_view kRootName = "ostrelStorageSpaceCalculatorConfig";

// A document that holds no configuration: not a plan at all, or a plan without one.
PlanReadFailure WithoutConfigurations(const CXmlDocumentWrapper& document) {
  // The root name decides the reason only: a foreign document is told which root it has, a plan
  // file that it has no configurations.
  const std::string_view root = document.GetRootElement().name();
  if (root != kRootName) {
    return {LoadOutcome::ReadingError, "the root element is <" + std::string(root) + ">, not <" +
                                           std::string(kRootName) + ">"};
  }
  return {LoadOutcome::ReadingError, "no configurations"};
}

PlanReadFailure IncompleteConfigurationFile() {
  return {LoadOutcome::LoadingError,
          "incomplete configuration file: a configuration or the planning inputs lack a value"};
}

// A planning input whose text is no number is kept as written (the reader gave 0), so that
// "NaN" is shown and saved as "NaN" rather than used as 0.
void TakeWrittenPlanningInputs(const WrittenPlan& written, PlanningInputs& inputs) {
  if (const auto& text = written.expectedRecordDurationDays) {
    const auto days = ParseWholeDouble(*text);
    const bool number = days && std::isfinite(*days);
    inputs.ExpectedRecordDurationAsWritten = number ? std::nullopt : text;
  }
  if (const auto& text = written.availableStorageSpace) {
    // Outside its range in another form than its digits ("3e9"), it is named as written too.
    const auto space = ReadFileCount(*text);
    const bool asWritten =
        !space || (*space > kMaxAvailableStorageSpace && std::to_string(*space) != *text);
    inputs.AvailableStorageSpaceAsWritten = asWritten ? text : std::nullopt;
    if (asWritten) inputs.AvailableStorageSpace = 0;
  }
}

}  // namespace

std::string LoadFailureText(const PlanReadFailure& failure, std::string_view fileName) {
  const std::string_view message =
      failure.outcome == LoadOutcome::LoadingError ? kLoadingErrorText : kReadingErrorText;
  std::string text = std::string(message) + "\n";
  if (!fileName.empty()) text.append(fileName).append(": ");
  return text + failure.reason;
}

std::optional<PlanReadFailure> RefusedFileSize(uint64_t bytes) {
  if (bytes <= kMaxPlanFileBytes) return std::nullopt;
  return PlanReadFailure{LoadOutcome::ReadingError, PlanFileTooLargeReason()};
}

PlanReadResult LoadConfiguration(const std::string& utf8Path, const Plan& current,
                                 NoConfigurations none) {
  // One parse serves the count and the read.
  CXmlDocumentWrapper document;
  try {
    if (!document.LoadFromFile(utf8Path))
      return PlanReadFailure{LoadOutcome::ReadingError, document.FailureReason()};
  } catch (const std::bad_alloc&) {  // a file too large to hold reads like an unusable one
    return PlanReadFailure{LoadOutcome::ReadingError, "no memory to read it"};
  }
  int32_t count = CountConfigsInDocument(document);
  if (count < 1) {
    const PlanReadFailure failure = WithoutConfigurations(document);
    // Only a plan's own root makes an empty plan; anything else is no plan at all.
    if (none == NoConfigurations::Refused || document.GetRootElement().name() != kRootName)
      return failure;
    count = 0;
  }
  try {
    // Staged on a copy: a read that fails half-way must not touch the user's work.
    Plan staged{current.configs, current.planning, {}, {}};
    if (count > 0) staged.configs.SetCapacity(static_cast<uint32_t>(count));
    PlanningInputs& inputs = staged.planning;
    std::string unit;
    WrittenPlan written;
    const int result = ReadConfigDocument(document, staged.configs.Slots(),
                                          static_cast<uint32_t>(count),
                                          inputs.ExpectedRecordDurationDays,
                                          inputs.AvailableStorageSpace, unit, &written);
    if (result != kReadSucceeded) return IncompleteConfigurationFile();
    staged.configs.AcceptLoadedSlots();
    TakeWrittenPlanningInputs(written, inputs);
    if (const auto choice = MatchUnitChoice(unit)) inputs.AvailableStorageSpaceUnit = *choice;
    const CXmlNodeWrapper root(document.GetRootElement());
    staged.disks = ReadSitePlanning(root, &written);
    staged.project = ReadProjectDetails(root);
    staged.recorders = ReadRecorderModel(root, &written.recorders);
    std::vector<PlanValueProblem> problems = PlanValueProblems(staged, written);
    staged.disks = ClampedSitePlanning(staged.disks);
    if (staged.recorders) staged.recorders = ClampedRecorderModel(*staged.recorders);
    return PlanReadResult(std::move(staged), std::move(problems));
  } catch (const std::bad_alloc&) {
    return IncompleteConfigurationFile();
  }
}

std::string ConfigFileSavePath(std::string chosenPath) {
  // "plan" becomes "plan.xml" and "plan.xml.bak" stays as it is, but "plan.XML" becomes
  // "plan.XML.xml".
  if (chosenPath.find(".xml") == std::string::npos) chosenPath += ".xml";
  return chosenPath;
}

SaveResult SaveConfiguration(const Plan& plan, const std::string& utf8Path) {
  // Returns before the writer is called, so an empty plan does not replace an existing file.
  if (plan.configs.UsedCount() == 0) return {SaveOutcome::NothingToSave, 0};
  const int error = WritePlanFileError(plan, utf8Path);
  return {error == 0 ? SaveOutcome::Saved : SaveOutcome::WriteFailed, error};
}
