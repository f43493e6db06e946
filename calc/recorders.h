#pragma once
// Recorders: the plan's cameras assigned to recorders of one model, each limited by its cameras,
// its incoming bit-rate at the busiest second and the usable storage of its drive bays, with
// spare recorders for failover and the traffic out for viewing. The assignment (heaviest cameras
// first, a configuration whole where a recorder takes it, one recorder filled at a time) is
// described in docs/recorders.md.
#include <cstdint>
#include <string>
#include <vector>

#include "calc/camera_configs.h"
#include "calc/site_planning.h"

// The recorder model of a plan, stored in the configuration file under these names.
struct RecorderModel {
  static constexpr uint32_t kMaxCameras = 100000;
  static constexpr double kMaxIncomingMbps = 100000;
  static constexpr uint32_t kMaxDriveBays = 1024;
  static constexpr uint32_t kMaxSpareRecorders = 1000;
  static constexpr uint32_t kMaxStreams = 100000;

  std::string Name;  // empty: "Recorder"
  uint32_t MaxCameras = 64;
  double MaxIncomingMbps = 400;  // decimal Mbit/s, one decimal
  uint32_t DriveBays = 16;
  SitePlanning Disks;  // disk size, RAID level, disks per array, hot spares, reserve
  uint32_t SpareRecorders = 0;
  uint32_t LiveStreams = 0;      // watched at once
  uint32_t PlaybackStreams = 0;  // played back at once

  bool operator==(const RecorderModel&) const = default;
};

// Every input brought under its largest value (0 stays 0: PlanRecorders says why such a model
// holds nothing), a Mbit/s to one decimal, the disk
// inputs as ClampedSitePlanning brings them, the name cut to at most kMaxProjectLineLength bytes.
RecorderModel ClampedRecorderModel(RecorderModel model);

// The binary TB that the drive bays of the model hold: as many whole arrays as fit beside the
// hot spares, after the reserve.
double RecorderUsableTB(const RecorderModel& model);

// The cameras of one configuration on one recorder.
struct RecorderShare {
  uint32_t Slot = 0;  // the configuration's slot in the set
  uint32_t Cameras = 0;
};

struct Recorder {
  std::vector<RecorderShare> Configurations;  // in the order they were assigned
  uint64_t Cameras = 0;
  double IncomingMbps = 0;      // average
  double PeakIncomingMbps = 0;  // at the busiest second
  double StoragePerDayTB = 0;
  double RequiredTB = 0;  // each camera's storage per day times its retention
  double WriteMBps = 0;   // binary MB/s, the day's storage over its seconds
  // The disks for RequiredTB; DaysHeld is that of the shortest retention on the recorder: the
  // usable storage over the required, times that retention.
  DiskPlan Disks;
};

enum class RecorderPlanStatus {
  Planned,
  NoConfigurations,  // no configuration in use has a camera
  HoldsNothing,      // the model can take no camera: Reason says why
  TooManyRecorders,  // more than kMaxRecorderParts parts of configurations to place
};

struct RecorderPlan {
  static constexpr uint64_t kMaxRecorderParts = 1000000;

  RecorderPlanStatus Status = RecorderPlanStatus::NoConfigurations;
  std::string Reason;  // why the model holds nothing
  // A configuration whose one camera exceeds a limit of the recorder, named with the limit;
  // its cameras are on no recorder.
  std::vector<std::string> Refused;
  uint64_t UnassignedCameras = 0;
  std::vector<Recorder> Recorders;
  uint32_t SpareRecorders = 0;
  uint64_t SpareDisksEach = 0;  // a spare has the disks of the recorder with the most
  uint64_t Disks = 0;           // every disk of every recorder, spares included
  double IncomingMbps = 0;
  double PeakIncomingMbps = 0;
  double AverageCameraMbps = 0;  // the site's network load over its cameras
  double OutgoingMbps = 0;       // live and playback streams at the average camera's bit-rate
  double UsableTB = 0;           // of the recorders in use
  // The configurations in use that give no figure (a value to mend), on no recorder and out of
  // the site's sums; LeftOutText names them as the planning results do.
  uint32_t ConfigurationsLeftOut = 0;
  std::string LeftOutText;
  bool NoConfigurationGivesFigures = false;  // some are in use and all are left out
};

// The configurations in use assigned to recorders of the (clamped) model, each camera keeping
// its configuration's retention (RetentionDaysOf with expectedDays).
RecorderPlan PlanRecorders(const CameraConfigs& configs, double expectedDays,
                           const RecorderModel& model);

// Texts for display.
// "Recorder 2", "NVR-64 2".
std::string RecorderName(const RecorderModel& model, size_t index);
// "Entrance × 40, Lobby × 24".
std::string RecorderConfigurationsText(const CameraConfigs& configs, const Recorder& recorder);
// "3 recorders + 1 spare, 52 disks in all, 412.000 Mbit/s in, 40.000 Mbit/s out for viewing", or
// why there are none, worded as the planning results are.
std::string RecorderPlanText(const RecorderPlan& plan);
// The lines of one recorder's figures, each "Label: value".
std::vector<std::string> RecorderLines(const CameraConfigs& configs, const Recorder& recorder);
