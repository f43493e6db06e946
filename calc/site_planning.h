#pragma once
// Site planning beyond the storage per day: the network load the cameras put on the recorder,
// how the day's storage divides, and the disks and RAID arrays that hold the retention.
//
// Units: storage in binary GB and TB (1 TB = 1024 GB, 1 GB = 2^30 bytes), as everywhere in the
// calculator; disk sizes in decimal TB (10^12 bytes), as disks are sold; network load in
// decimal Mbit/s (1 Mbit/s = 1000 kbit/s); write rate in binary MB/s.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "calc/camera_configs.h"
#include "calc/config_data.h"
#include "calc/storage_capacity.h"

// The storage of one day, in GB, split by what is stored. Alarm event records are counted
// with the alarm images, so the four parts add up to the day's total.
struct StorageBreakdown {
  double VideoGB = 0;
  double AlarmGB = 0;  // alarm images and alarm event records
  double MetaDataGB = 0;
  double MotionHistoryGB = 0;

  double TotalGB() const { return VideoGB + AlarmGB + MetaDataGB + MotionHistoryGB; }
  StorageBreakdown& operator+=(const StorageBreakdown& other);
  bool operator==(const StorageBreakdown&) const = default;
};

// All cameras of the configuration, per day.
StorageBreakdown StoragePerDayBreakdown(const ConfigData& config);

// The configuration's video streams to the recorder: every camera's full bit-rate in every
// recording mode (the recorder keeps the pre-alarm buffer), none for "No Recording" or a mode
// text outside the vocabulary.
double NetworkLoadMbps(const ConfigData& config);
// The same streams at their busiest second: the measured peak bit-rate where the bit-rate was
// measured from recordings, the bit-rate itself otherwise.
double NetworkPeakLoadMbps(const ConfigData& config);

// The configurations in use, summed.
struct SiteTotals {
  uint32_t Configurations = 0;
  uint32_t ConfigurationsLeftOut = 0;  // in use but giving no figure, so not in the sums
  std::string LeftOutText;             // " without 1 configuration (Yard)", after each sum's text
  uint64_t Cameras = 0;
  double NetworkLoadMbps = 0;
  double NetworkPeakLoadMbps = 0;
  bool MeasuredPeak = false;  // a configuration's bit-rate was measured, so there is a peak
  double StoragePerDayTB = 0;  // the same sum, in the same order, as the set's total per day
  StorageBreakdown StoragePerDay;
  double AverageWriteRateMBps = 0;
};

SiteTotals SumSite(const CameraConfigs& configs);

enum class RaidLevel { Jbod, Raid0, Raid1, Raid5, Raid6, Raid10 };

inline constexpr std::array<RaidLevel, 6> kRaidLevels = {
    RaidLevel::Jbod,  RaidLevel::Raid0, RaidLevel::Raid1,
    RaidLevel::Raid5, RaidLevel::Raid6, RaidLevel::Raid10,
};

// "JBOD", "RAID 0", "RAID 1", "RAID 5", "RAID 6", "RAID 10".
std::string_view RaidLevelText(RaidLevel level);
// Exact, case-sensitive; none for any other text.
std::optional<RaidLevel> RaidLevelFromText(std::string_view text);

// The disks one array of a level may have: Minimum to Maximum in steps of Step.
struct DisksPerArrayRange {
  uint32_t Minimum;
  uint32_t Maximum;
  uint32_t Default;
  uint32_t Step;
};
DisksPerArrayRange DisksPerArrayRangeOf(RaidLevel level);

// The disk inputs of the plan, stored in the configuration file under these names.
struct SitePlanning {
  static constexpr double kMinDiskSizeTB = 0.5;
  static constexpr double kMaxDiskSizeTB = 100.0;
  static constexpr uint32_t kMaxHotSpares = 16;
  static constexpr uint32_t kMaxReservePercent = 50;

  double DiskSizeTB = 8.0;  // decimal TB, one decimal
  RaidLevel Level = RaidLevel::Raid5;
  uint32_t DisksPerArray = 8;
  uint32_t HotSpares = 0;
  uint32_t ReservePercent = 5;  // kept free for the file system and the recorder

  bool operator==(const SitePlanning&) const = default;
};

// Every input brought into its range: the disk size to 0.5 .. 100 with one decimal (a value
// that is not a number gives the default), the disks per array to the level's range.
SitePlanning ClampedSitePlanning(SitePlanning inputs);

// The data disks of one array of disksPerArray disks; the others hold parity or mirrors.
uint32_t DataDisksOfArray(RaidLevel level, uint32_t disksPerArray);
// Binary TB that one disk of the (clamped) inputs holds after the reserve.
double UsableTBPerDisk(const SitePlanning& inputs);

enum class DiskPlanStatus {
  Planned,
  NoConfigurations,  // the set is empty
  NothingRecorded,   // the configurations store nothing per day
  NothingRequired,   // the expected duration needs no storage
  TooManyDisks,      // more than kMaxDataDisks data disks
};

struct DiskPlan {
  static constexpr uint64_t kMaxDataDisks = 1000000;

  DiskPlanStatus Status = DiskPlanStatus::NothingRequired;
  RaidLevel Level = RaidLevel::Raid5;
  double DiskSizeTB = 0;       // decimal TB
  double RequiredTB = 0;       // binary TB
  double UsablePerDiskTB = 0;  // binary TB, after the reserve
  uint32_t DisksPerArray = 0;  // the most one array takes (the input, clamped)
  uint64_t DataDisks = 0;
  uint64_t Arrays = 0;
  uint64_t RedundancyDisks = 0;  // parity or mirror disks
  uint64_t HotSpares = 0;
  uint64_t Disks = 0;   // every disk, hot spares included
  double UsableTB = 0;  // binary TB
  double RawTB = 0;     // decimal TB, hot spares included
  double DaysHeld = 0;

  uint64_t ArrayDisks() const { return DataDisks + RedundancyDisks; }
};

// The disks that hold requiredTB (binary TB) with the inputs (clamped first); the days held
// are the usable capacity over storagePerDayTB. Statuses other than Planned hold no disks.
DiskPlan PlanDisks(const SitePlanning& inputs, double requiredTB, double storagePerDayTB);

// The disks for the summed set. The required capacity is the figure of "Storage Space
// Required": the expected duration times the total per day.
DiskPlan PlanSiteDisks(const SiteTotals& totals, double expectedRecordDurationDays,
                       const SitePlanning& inputs);

// Everything the site planning shows for the set, its planning inputs and the disk inputs.
struct SiteFigures {
  SiteTotals Totals;
  DiskPlan Disks;
};
SiteFigures ComputeSiteFigures(const CameraConfigs& configs, const StorageCapacity& capacity,
                               const SitePlanning& inputs);

// Texts for display.
std::string CameraCountText(uint64_t cameras);         // "12"
std::string NetworkLoadText(double mbps);              // "12.000 Mbit/s"
std::string WriteRateText(double megabytesPerSecond);  // "0.848 MB/s"
std::string DiskSizeText(double diskSizeTB);           // "12 TB", "0.5 TB"
// "12 × 12 TB disks (decimal TB) in 2 RAID 5 arrays + 1 hot spare: 103.682 TB usable (binary
// TB), holds 45.2 days", with "(4 disks; up to 12 per array)" after the arrays where they are
// smaller than the disks per array allow, or why there are no disks, worded as the planning
// results are.
std::string DiskPlanText(const DiskPlan& plan);
