#include "calc/camera_configs.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "calc/config_name.h"
#include "calc/plan_validation.h"
#include "calc/retention.h"
#include "calc/text_format.h"
#include "calc/text_number.h"

namespace {

constexpr uint32_t kHighestProposedNumber = 1000;
constexpr std::string_view kProposedPrefix = "Config";

// The number of a name of the proposed form, or none.
std::optional<uint32_t> ProposedNumberOf(std::string_view name) {
  if (!name.starts_with(kProposedPrefix)) return std::nullopt;
  const std::string_view digits = name.substr(kProposedPrefix.size());
  uint32_t number = 0;
  const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // The number has to reach the end of the name, so "Config12a" is no proposed name; a number too
  // large for 32 bits fails as well.
  if (result.ec != std::errc() || result.ptr != digits.data() + digits.size()) return std::nullopt;
  // Formatting the number again has to give the same text: "Config01" reads as 1 but would be
  // written "Config001", so it does not occupy number 1.
  if (number == 0 || number > kHighestProposedNumber || FormatConfigName(number) != name)
    return std::nullopt;
  return number;
}

// A planning result: none for an input to mend, none while every configuration is to be mended,
// and what the total leaves out after a figure.
std::string MaxRecordingDurationText(const StorageCapacity& capacity, bool setIsEmpty) {
  if (!capacity.AvailableStorageSpaceProblem.empty())
    return NoFigureText(capacity.AvailableStorageSpaceProblem);
  if (capacity.AvailableStorageSpace == 0) return "0 days";
  if (setIsEmpty) return std::string(kNoConfigurationsText);
  if (capacity.NoConfigurationGivesFigures) return std::string(kNoConfigurationFiguresText);
  if (!(capacity.TotalStoragePerDayTB > 0)) return std::string(kRecordingNotEnabledText);
  double availableTB = static_cast<double>(capacity.AvailableStorageSpace);
  if (capacity.AvailableStorageSpaceUnit == kUnitGB) availableTB *= 1.0 / 1024;
  return FormatFixed(availableTB / capacity.TotalStoragePerDayTB, 3) + " days" +
         capacity.LeftOutText;
}

std::string StorageRequiredText(const StorageCapacity& capacity, bool setIsEmpty,
                                const RetentionFigures& retention) {
  if (!capacity.ExpectedRecordDurationProblem.empty())
    return NoFigureText(capacity.ExpectedRecordDurationProblem);
  if (retention.Used) {
    // A configuration with a retention of its own needs storage even when the plan's expected
    // duration is 0.
    if (capacity.NoConfigurationGivesFigures) return std::string(kNoConfigurationFiguresText);
    if (!(retention.RequiredTB > 0)) return "0 TB";
    if (!(capacity.TotalStoragePerDayTB > 0)) return std::string(kRecordingNotEnabledText);
    return FormatFixed(retention.RequiredTB, 3) + " TB" + capacity.LeftOutText;
  }
  if (!(capacity.ExpectedRecordDurationDays > 0)) return "0 TB";
  if (setIsEmpty) return std::string(kNoConfigurationsText);
  if (capacity.NoConfigurationGivesFigures) return std::string(kNoConfigurationFiguresText);
  if (!(capacity.TotalStoragePerDayTB > 0)) return std::string(kRecordingNotEnabledText);
  return FormatFixed(capacity.ExpectedRecordDurationDays * capacity.TotalStoragePerDayTB, 3) +
         " TB" + capacity.LeftOutText;
}

// The share of the retentions held, as the other results: none for an input to mend or while
// every configuration is to be mended, and what the sums leave out after a figure.
std::string RetentionHeldResultText(const StorageCapacity& capacity, bool setIsEmpty,
                                    const RetentionFigures& retention) {
  if (!capacity.AvailableStorageSpaceProblem.empty())
    return NoFigureText(capacity.AvailableStorageSpaceProblem);
  if (!capacity.ExpectedRecordDurationProblem.empty())
    return NoFigureText(capacity.ExpectedRecordDurationProblem);
  if (!setIsEmpty && capacity.NoConfigurationGivesFigures)
    return std::string(kNoConfigurationFiguresText);
  std::string text = RetentionHeldText(retention, setIsEmpty, capacity.TotalStoragePerDayTB);
  if (text.starts_with("holds")) text += capacity.LeftOutText;
  return text;
}

}  // namespace

std::vector<const ConfigData*> CameraConfigs::ConfigsInUse() const {
  std::vector<const ConfigData*> inUse;
  // The pointers lead into slots_, so they are valid only until the slots are replaced, as
  // SetCapacity does, also when ReserveSlotForNew grows the set.
  ForEachInUse([&inUse](uint32_t, const ConfigData& config) { inUse.push_back(&config); });
  return inUse;
}

uint32_t CameraConfigs::InUseCount() const {
  uint32_t count = 0;
  ForEachInUse([&count](uint32_t, const ConfigData&) { ++count; });
  return count;
}

std::string FormatConfigName(uint32_t number) {
  std::string digits = std::to_string(number);
  // Pads to at least three digits: 7 gives "Config007", while 1000 gives "Config1000".
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  return std::string(kProposedPrefix) + digits;
}

uint32_t ReadAvailableStorageSpace(std::string_view text) {
  return static_cast<uint32_t>(ReadLeadingInt32(text));
}

double ReadExpectedRecordDurationDays(std::string_view text) { return ReadLeadingDouble(text); }

void CameraConfigs::SetCapacity(uint32_t n) {
  // Shrinking drops the configurations in slots from n on. When growing, the used slots keep their
  // numbers and the rest start as default records.
  const uint32_t kept = std::min(usedCount_, n);
  std::vector<ConfigData> fresh(n);
  std::move(slots_.begin(), slots_.begin() + kept, fresh.begin());
  slots_ = std::move(fresh);
  usedCount_ = kept;
}

// A gap inside the used range is taken before the range is extended; none means that every slot is
// in use.
std::optional<uint32_t> CameraConfigs::FirstFreeSlot() const {
  for (uint32_t slot = 0; slot < usedCount_; ++slot) {
    if (!slots_[slot].InUse) return slot;
  }
  if (usedCount_ < Capacity()) return usedCount_;
  return std::nullopt;
}

// The slot is not marked as in use here, so a second call before CommitNewConfig picks the same
// slot and resets it.
ConfigSetOutcome CameraConfigs::ReserveSlotForNew(uint32_t& slot) {
  std::optional<uint32_t> chosen = FirstFreeSlot();
  if (!chosen) {
    // Widened to 64 bits so that the sum cannot wrap around and slip under the limit.
    if (uint64_t{Capacity()} + kGrowthStep >= kSlotLimit) return ConfigSetOutcome::LimitReached;
    SetCapacity(Capacity() + kGrowthStep);
    chosen = FirstFreeSlot();
    if (!chosen) return ConfigSetOutcome::NoSlotAfterGrowth;
  }
  ConfigData& record = slots_[*chosen];
  record.SetDefaults();
  std::string name;
  // When all 1000 proposed names are taken, the record keeps the name that SetDefaults left.
  if (ProposeConfigName(name)) record.ConfigName = std::move(name);
  slot = *chosen;
  return ConfigSetOutcome::Done;
}

bool CameraConfigs::ProposeConfigName(std::string& name) const {
  // One pass over the set instead of one per candidate: a loaded set can be large.
  std::vector<bool> taken(kHighestProposedNumber + 1, false);
  for (uint32_t slot = 0; slot < usedCount_; ++slot) {
    if (!slots_[slot].InUse) continue;
    if (const auto number = ProposedNumberOf(TrimmedConfigName(slots_[slot].ConfigName)))
      taken[*number] = true;
  }
  for (uint32_t number = 1; number <= kHighestProposedNumber; ++number) {
    if (!taken[number]) {
      name = FormatConfigName(number);
      return true;
    }
  }
  return false;
}

bool CameraConfigs::IsConfigNameAvailable(std::string_view name) const {
  for (uint32_t slot = 0; slot < usedCount_; ++slot) {
    if (slots_[slot].InUse && SameConfigName(slots_[slot].ConfigName, name)) return false;
  }
  return true;
}

ConfigSetOutcome CameraConfigs::CommitNewConfig(uint32_t slot) {
  // A slot equal to usedCount_ extends the range by one. A higher one is refused, because it would
  // leave slots in between outside the count.
  if (slot > usedCount_ || slot >= Capacity()) return ConfigSetOutcome::SlotBeyondUsedRange;
  slots_[slot].InUse = true;
  if (slot == usedCount_) ++usedCount_;
  return ConfigSetOutcome::Done;
}

// Rows number only the slots in use: with slots 0, 2 and 3 in use, row 1 is slot 2. RowOfSlot is
// the inverse and gives 2 for slot 3.
std::optional<uint32_t> CameraConfigs::SlotOfRow(uint32_t row) const {
  uint32_t rowsSeen = 0;
  for (uint32_t slot = 0; slot < usedCount_; ++slot) {
    if (!slots_[slot].InUse) continue;
    if (rowsSeen == row) return slot;
    ++rowsSeen;
  }
  return std::nullopt;
}

ConfigSetOutcome CameraConfigs::RemoveConfigByName(std::string_view name) {
  const auto slot = SlotOfName(name);
  if (!slot) return ConfigSetOutcome::NameNotFound;
  FreeSlot(*slot);
  return ConfigSetOutcome::Done;
}

std::optional<uint32_t> CameraConfigs::SlotOfName(std::string_view name) const {
  for (uint32_t slot = 0; slot < usedCount_; ++slot) {
    if (slots_[slot].InUse && slots_[slot].ConfigName == name) return slot;
  }
  return std::nullopt;
}

std::optional<uint32_t> CameraConfigs::RowOfSlot(uint32_t slot) const {
  if (slot >= usedCount_ || !slots_[slot].InUse) return std::nullopt;
  uint32_t row = 0;
  for (uint32_t before = 0; before < slot; ++before) {
    if (slots_[before].InUse) ++row;
  }
  return row;
}

// Returns false for a slot that is already free or out of range. The record's other fields stay
// until the slot is used again.
bool CameraConfigs::FreeSlot(uint32_t slot) {
  if (slot >= usedCount_ || !slots_[slot].InUse) return false;
  slots_[slot].InUse = false;
  TrimUsedRange();
  return true;
}

void CameraConfigs::RestoreConfig(uint32_t slot, const ConfigData& record) {
  // Throws std::out_of_range for a slot beyond the capacity; the set is not grown here.
  ConfigData& target = slots_.at(slot);
  record.CopyTo(target);
  target.InUse = true;
  // The range may have been trimmed below this slot when it was freed, so it is stretched to
  // include it again.
  if (slot >= usedCount_) usedCount_ = slot + 1;
}

void CameraConfigs::AcceptLoadedSlots() {
  usedCount_ = Capacity();
  TrimUsedRange();
}

// Drops free slots at the end only; those between used ones stay, since closing a gap would change
// slot numbers. In use, free, in use, free becomes a range of 3.
void CameraConfigs::TrimUsedRange() {
  while (usedCount_ > 0 && !slots_[usedCount_ - 1].InUse) --usedCount_;
}

void CameraConfigs::RecalculateTotals(StorageCapacity& capacity) const {
  double total = 0.0;
  uint32_t inUse = 0;
  uint32_t leftOut = 0;
  std::vector<std::string> namesLeftOut;
  ForEachInUse([&](uint32_t, const ConfigData& config) {
    ++inUse;
    if (HasFigure(config)) {
      total += config.GetStoragePerDayTB();
    } else if (++leftOut <= kConfigurationsNamedLeftOut) {
      namesLeftOut.push_back(ShownConfigName(config.ConfigName));
    }
  });
  capacity.TotalStoragePerDayTB = total;
  capacity.ConfigurationsLeftOut = leftOut;
  capacity.LeftOutText = WithoutConfigurationsText(leftOut, namesLeftOut);
  capacity.NoConfigurationGivesFigures = inUse > 0 && leftOut == inUse;
  capacity.StoragePerDayText = capacity.NoConfigurationGivesFigures
                                   ? std::string(kNoConfigurationFiguresText)
                                   : FormatStorageTB(total) + capacity.LeftOutText;
  RecalculatePlanning(capacity);
}

std::string NoFigureText(std::string_view waitingFor) {
  return std::string(kNoFigurePrefix) + std::string(waitingFor);
}

std::string WithoutConfigurationsText(uint32_t count, const std::vector<std::string>& firstNames) {
  if (count == 0) return {};
  std::string text =
      " without " + std::to_string(count) + (count == 1 ? " configuration (" : " configurations (");
  for (size_t i = 0; i < firstNames.size(); ++i) {
    if (i > 0) text += i + 1 == firstNames.size() && firstNames.size() == count ? " and " : ", ";
    text += firstNames[i];
  }
  if (count > firstNames.size())
    text += " and " + std::to_string(count - firstNames.size()) + " more";
  return text + ")";
}

void CameraConfigs::RecalculatePlanning(StorageCapacity& capacity) const {
  capacity.MaxRecordingDurationText = MaxRecordingDurationText(capacity, usedCount_ == 0);
  const RetentionFigures retention = RetentionFiguresOf(*this, capacity);
  capacity.StorageRequiredText = StorageRequiredText(capacity, usedCount_ == 0, retention);
  capacity.RetentionHeldText =
      retention.Used ? RetentionHeldResultText(capacity, usedCount_ == 0, retention) : std::string();
}
