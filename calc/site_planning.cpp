/*
 * Adds up the network load and storage of the configurations in use and turns a storage
 * requirement into whole disks in RAID arrays. ComputeSiteFigures runs the chain: SumSite makes
 * the totals, PlanSiteDisks multiplies the storage per day by the expected days, and PlanDisks
 * clamps the inputs and rounds up to disks. PlanDisks also serves each recorder in
 * calc/recorders.cpp with that recorder's own requirement. A plan that cannot be made is told by
 * its Status, not by an error, and DiskPlanText words each status.
 */
#include "calc/site_planning.h"

#include <algorithm>
#include <cmath>

#include "calc/config_name.h"
#include "calc/plan_validation.h"
#include "calc/text_format.h"
#include "calc/vocabularies.h"

namespace {

constexpr double kBytesPerDecimalTB = 1e12;
constexpr double kBytesPerBinaryTB = 1099511627776.0;  // 2^40
constexpr double kSecondsPerDay = 86400;
constexpr double kKbpsPerMbps = 1000;

bool StreamsToRecorder(std::string_view mode) {
  return mode == kModeContinuous || mode == kModeScheduled || mode == kModeOnAlarm ||
         mode == kModeScheduledAndOnAlarm;
}

// Parity goes by the array, mirroring by the data disk: for 10 data disks in 2 arrays RAID 5 adds
// 2 disks, RAID 6 adds 4 and RAID 10 adds 10.
uint64_t RedundancyDisks(RaidLevel level, uint64_t dataDisks, uint64_t arrays) {
  switch (level) {
    case RaidLevel::Raid5:
      return arrays;
    case RaidLevel::Raid6:
      return 2 * arrays;
    case RaidLevel::Raid1:
    case RaidLevel::Raid10:
      return dataDisks;
    case RaidLevel::Jbod:
    case RaidLevel::Raid0:
      break;
  }
  return 0;
}

// Parity and mirrored arrays need two data disks each to be worth their redundancy.
bool NeedsTwoDataDisksPerArray(RaidLevel level) {
  // RAID 1 is left out because its array is a pair with one data disk; asking for two would double
  // the disks planned.
  return level == RaidLevel::Raid5 || level == RaidLevel::Raid6 || level == RaidLevel::Raid10;
}

std::string Counted(uint64_t count, std::string_view singular, std::string_view plural) {
  return std::to_string(count) + " " + std::string(count == 1 ? singular : plural);
}

}  // namespace

StorageBreakdown& StorageBreakdown::operator+=(const StorageBreakdown& other) {
  VideoGB += other.VideoGB;
  AlarmGB += other.AlarmGB;
  MetaDataGB += other.MetaDataGB;
  MotionHistoryGB += other.MotionHistoryGB;
  return *this;
}

StorageBreakdown StoragePerDayBreakdown(const ConfigData& c) {
  const double cameras = c.NumberOfCamera;
  // These getters give one camera's figures and are multiplied here, whereas GetStoragePerDayTB,
  // which SumSite adds as it is, already covers all cameras of the configuration.
  return {c.GetVideoStoragePerDayGB() * cameras,
          (c.GetAlarmImageStoragePerDayGB() + c.GetAlarmEventStoragePerDayGB()) * cameras,
          c.GetMetaDataStoragePerDayGB() * cameras, c.GetMotionHistoryStoragePerDayGB() * cameras};
}

double NetworkLoadMbps(const ConfigData& c) {
  // A mode that does stream counts with its full bit-rate, even if it records on schedule or alarm
  // only: the load is not scaled by the time recorded.
  if (!StreamsToRecorder(c.RecordingMode)) return 0;
  return static_cast<double>(c.VideoBitRate) * c.NumberOfCamera / kKbpsPerMbps;
}

double NetworkPeakLoadMbps(const ConfigData& c) {
  if (!StreamsToRecorder(c.RecordingMode)) return 0;
  // Without a measurement the peak is the nominal bit-rate, so peak and average load are then
  // equal.
  const double kbps = c.Measurement.IsEmpty() ? static_cast<double>(c.VideoBitRate)
                                              : c.Measurement.AppliedPeakKbps();
  return kbps * c.NumberOfCamera / kKbpsPerMbps;
}

SiteTotals SumSite(const CameraConfigs& configs) {
  SiteTotals totals;
  std::vector<std::string> namesLeftOut;
  configs.ForEachInUse([&totals, &namesLeftOut](uint32_t, const ConfigData& config) {
    // Counted before the check below, so Configurations includes those left out and is 0 only when
    // none is in use.
    ++totals.Configurations;
    // A configuration with a value to mend gives no figure, so it adds nothing.
    if (!HasFigure(config)) {
      // The count goes on after the names stop, so the text can tell how many were left out beyond
      // those it names.
      if (++totals.ConfigurationsLeftOut <= kConfigurationsNamedLeftOut)
        namesLeftOut.push_back(ShownConfigName(config.ConfigName));
      return;
    }
    totals.Cameras += config.NumberOfCamera;
    totals.NetworkLoadMbps += NetworkLoadMbps(config);
    totals.NetworkPeakLoadMbps += NetworkPeakLoadMbps(config);
    totals.MeasuredPeak = totals.MeasuredPeak || !config.Measurement.IsEmpty();
    totals.StoragePerDayTB += config.GetStoragePerDayTB();
    totals.StoragePerDay += StoragePerDayBreakdown(config);
  });
  totals.LeftOutText = WithoutConfigurationsText(totals.ConfigurationsLeftOut, namesLeftOut);
  // From binary TB per day to binary MB per second: 1 TB a day is 1048576 / 86400, about 12.136
  // MB/s.
  totals.AverageWriteRateMBps = totals.StoragePerDayTB * 1024 * 1024 / kSecondsPerDay;
  return totals;
}

std::string_view RaidLevelText(RaidLevel level) {
  switch (level) {
    case RaidLevel::Jbod:
      return "JBOD";
    case RaidLevel::Raid0:
      return "RAID 0";
    case RaidLevel::Raid1:
      return "RAID 1";
    case RaidLevel::Raid5:
      return "RAID 5";
    case RaidLevel::Raid6:
      return "RAID 6";
    case RaidLevel::Raid10:
      return "RAID 10";
  }
  // Reached only by a value outside the enumeration. ClampedSitePlanning relies on the empty text
  // matching no level to find such a value.
  return {};
}

std::optional<RaidLevel> RaidLevelFromText(std::string_view text) {
  for (RaidLevel level : kRaidLevels) {
    if (RaidLevelText(level) == text) return level;
  }
  return std::nullopt;
}

// Each range starts with the smallest and largest count and ends with the step. The minimums leave
// every array at least one data disk, and two for RAID 5, 6 and 10; the step of 2 for RAID 10
// keeps its disks in mirrored pairs.
DisksPerArrayRange DisksPerArrayRangeOf(RaidLevel level) {
  switch (level) {
    case RaidLevel::Raid1:
      return {2, 2, 2, 1};
    case RaidLevel::Raid5:
      return {3, 32, 8, 1};
    case RaidLevel::Raid6:
      return {4, 32, 12, 1};
    case RaidLevel::Raid10:
      return {4, 32, 8, 2};
    case RaidLevel::Jbod:
    case RaidLevel::Raid0:
      break;
  }
  return {1, 64, 16, 1};
}

SitePlanning ClampedSitePlanning(SitePlanning inputs) {
  // std::clamp would pass a NaN through, since every comparison with it is false.
  if (std::isnan(inputs.DiskSizeTB)) inputs.DiskSizeTB = SitePlanning{}.DiskSizeTB;
  inputs.DiskSizeTB =
      std::clamp(inputs.DiskSizeTB, SitePlanning::kMinDiskSizeTB, SitePlanning::kMaxDiskSizeTB);
  inputs.DiskSizeTB = std::round(inputs.DiskSizeTB * 10) / 10;
  // The level is settled before the disks per array, whose range depends on it.
  if (!RaidLevelFromText(RaidLevelText(inputs.Level))) inputs.Level = SitePlanning{}.Level;
  const DisksPerArrayRange range = DisksPerArrayRangeOf(inputs.Level);
  inputs.DisksPerArray = std::clamp(inputs.DisksPerArray, range.Minimum, range.Maximum);
  // Rounds down to a whole step above the minimum: 9 disks in RAID 10 become 9 - (9 - 4) % 2 = 8.
  // The clamp has to come first, as the unsigned subtraction would wrap below the minimum.
  inputs.DisksPerArray -= (inputs.DisksPerArray - range.Minimum) % range.Step;
  inputs.HotSpares = std::min(inputs.HotSpares, SitePlanning::kMaxHotSpares);
  inputs.ReservePercent = std::min(inputs.ReservePercent, SitePlanning::kMaxReservePercent);
  return inputs;
}

// Expects a count already within DisksPerArrayRangeOf. Below it the subtractions can wrap or give
// 0, by which PlanDisks would divide.
uint32_t DataDisksOfArray(RaidLevel level, uint32_t disksPerArray) {
  switch (level) {
    case RaidLevel::Raid1:
      return 1;
    case RaidLevel::Raid5:
      return disksPerArray - 1;
    case RaidLevel::Raid6:
      return disksPerArray - 2;
    case RaidLevel::Raid10:
      return disksPerArray / 2;
    case RaidLevel::Jbod:
    case RaidLevel::Raid0:
      break;
  }
  return disksPerArray;
}

double UsableTBPerDisk(const SitePlanning& inputs) {
  // A 10 TB disk is about 9.095 binary TB, and a reserve of 10 % leaves about 8.185 of them.
  return inputs.DiskSizeTB * kBytesPerDecimalTB / kBytesPerBinaryTB *
         (1 - inputs.ReservePercent / 100.0);
}

DiskPlan PlanDisks(const SitePlanning& unclamped, double requiredTB, double storagePerDayTB) {
  const SitePlanning inputs = ClampedSitePlanning(unclamped);
  DiskPlan plan;
  plan.Level = inputs.Level;
  plan.DiskSizeTB = inputs.DiskSizeTB;
  plan.DisksPerArray = inputs.DisksPerArray;
  plan.RequiredTB = requiredTB;
  plan.UsablePerDiskTB = UsableTBPerDisk(inputs);
  // Tested before the requirement, so that a site without recording is reported as such and not as
  // needing no storage. It also keeps the division for DaysHeld away from zero. Written as a
  // negation, the test catches NaN too.
  if (!(storagePerDayTB > 0)) {
    plan.Status = DiskPlanStatus::NothingRecorded;
    return plan;
  }
  if (!(requiredTB > 0)) {
    plan.Status = DiskPlanStatus::NothingRequired;
    return plan;
  }
  const double exactDataDisks = requiredTB / plan.UsablePerDiskTB;
  // Has to precede the conversion to an integer, which is undefined for a value out of range; the
  // negated comparison sends NaN and infinity here as well.
  if (!(exactDataDisks <= static_cast<double>(DiskPlan::kMaxDataDisks))) {
    plan.Status = DiskPlanStatus::TooManyDisks;
    return plan;
  }
  plan.Status = DiskPlanStatus::Planned;
  plan.DataDisks = std::max<uint64_t>(1, static_cast<uint64_t>(std::ceil(exactDataDisks)));
  const uint64_t dataPerArray = DataDisksOfArray(inputs.Level, inputs.DisksPerArray);
  // Rounded up: 23 data disks in RAID 6 arrays of 12, with 10 data disks each, need (23 + 9) / 10
  // = 3 arrays, so 6 parity disks.
  plan.Arrays = (plan.DataDisks + dataPerArray - 1) / dataPerArray;
  if (NeedsTwoDataDisksPerArray(inputs.Level)) {
    // One data disk in RAID 5 becomes two, which with parity makes the smallest array of 3. The
    // arrays still suffice, since these levels hold at least two data disks each. RedundancyDisks
    // must come after this, as RAID 10 mirrors the raised count.
    plan.DataDisks = std::max(plan.DataDisks, 2 * plan.Arrays);
  }
  plan.RedundancyDisks = RedundancyDisks(inputs.Level, plan.DataDisks, plan.Arrays);
  plan.HotSpares = inputs.HotSpares;
  plan.Disks = plan.ArrayDisks() + plan.HotSpares;
  plan.UsableTB = static_cast<double>(plan.DataDisks) * plan.UsablePerDiskTB;
  // In decimal TB and with the hot spares, unlike UsableTB, which is binary and covers data disks
  // alone.
  plan.RawTB = static_cast<double>(plan.Disks) * inputs.DiskSizeTB;
  // Usually more than the days asked for, because disks are rounded up. For a recorder, Finish
  // replaces this with a figure based on its shortest retention.
  plan.DaysHeld = plan.UsableTB / storagePerDayTB;
  return plan;
}

DiskPlan PlanSiteDisks(const SiteTotals& totals, double expectedRecordDurationDays,
                       const SitePlanning& inputs) {
  if (totals.Configurations == 0) {
    // Planning for nothing still fills in the clamped level, disk size and disks per array; only
    // the status is then replaced.
    DiskPlan plan = PlanDisks(inputs, 0, 0);
    plan.Status = DiskPlanStatus::NoConfigurations;
    return plan;
  }
  const double perDayTB = totals.StoragePerDayTB;
  // One duration applies to the whole total; a configuration's own RetentionDays does not enter
  // here.
  return PlanDisks(inputs, expectedRecordDurationDays * perDayTB, perDayTB);
}

SiteFigures ComputeSiteFigures(const CameraConfigs& configs, const StorageCapacity& capacity,
                               const SitePlanning& inputs) {
  SiteFigures figures;
  figures.Totals = SumSite(configs);
  figures.Disks = PlanSiteDisks(figures.Totals, capacity.ExpectedRecordDurationDays, inputs);
  return figures;
}

std::string CameraCountText(uint64_t cameras) { return std::to_string(cameras); }

std::string NetworkLoadText(double mbps) { return FormatFixed(mbps, 3) + " Mbit/s"; }

std::string WriteRateText(double megabytesPerSecond) {
  return FormatFixed(megabytesPerSecond, 3) + " MB/s";
}

std::string DiskSizeText(double diskSizeTB) { return FormatGeneral(diskSizeTB, 4) + " TB"; }

std::string DiskPlanText(const DiskPlan& plan) {
  // Every status but Planned returns from the switch, so the text below can rely on the disk
  // figures being filled in.
  switch (plan.Status) {
    case DiskPlanStatus::NoConfigurations:
      return std::string(kNoConfigurationsText);
    case DiskPlanStatus::NothingRecorded:
      return std::string(kRecordingNotEnabledText);
    case DiskPlanStatus::NothingRequired:
      return "(No disks needed: the expected recording duration needs no storage.)";
    case DiskPlanStatus::TooManyDisks:
      return "(More than " + std::to_string(DiskPlan::kMaxDataDisks) + " disks needed.)";
    case DiskPlanStatus::Planned:
      break;
  }
  // Disks are sold in decimal TB, the calculator's storage is in binary TB: the text says which.
  std::string text =
      std::to_string(plan.ArrayDisks()) + " \u00d7 " + DiskSizeText(plan.DiskSizeTB) +
      (plan.ArrayDisks() == 1 ? " disk (decimal TB) in " : " disks (decimal TB) in ") +
      Counted(plan.Arrays, std::string(RaidLevelText(plan.Level)) + " array",
              std::string(RaidLevelText(plan.Level)) + " arrays");
  // Disks per Array is the most an array takes; fewer are planned where fewer hold the days.
  if (plan.ArrayDisks() < plan.Arrays * plan.DisksPerArray) {
    // A single RAID 5 array of 3 disks where 8 are allowed reads "(3 disks; up to 8 per array)".
    // Several arrays get only the limit, as their disks may be spread unevenly.
    text += plan.Arrays == 1 ? " (" + Counted(plan.ArrayDisks(), "disk", "disks") + "; up to " +
                                   std::to_string(plan.DisksPerArray) + " per array)"
                             : " (up to " + std::to_string(plan.DisksPerArray) + " disks each)";
  }
  if (plan.HotSpares > 0) text += " + " + Counted(plan.HotSpares, "hot spare", "hot spares");
  return text + ": " + FormatFixed(plan.UsableTB, 3) + " TB usable (binary TB), holds " +
         FormatFixed(plan.DaysHeld, 1) + " days";
}
