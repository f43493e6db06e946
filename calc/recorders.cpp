#include "calc/recorders.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "calc/config_name.h"
#include "calc/plan_validation.h"
#include "calc/project_details.h"
#include "calc/retention.h"
#include "calc/text_format.h"

namespace {

constexpr double kSecondsPerDay = 86400;
constexpr uint64_t kUnbounded = std::numeric_limits<uint32_t>::max();
// The storage limit is kept a little under the drive bays' capacity, so that the disks planned
// for a recorder filled to it never need a bay more than it has.
constexpr double kStorageMargin = 1 - 1e-12;

// One configuration's cameras, each with its own figures.
struct Group {
  uint32_t slot = 0;
  uint32_t cameras = 0;
  double mbps = 0;
  double peakMbps = 0;
  double perDayTB = 0;
  double requiredTB = 0;  // per day times retention
  double retentionDays = 0;
};

struct Limits {
  double cameras = 0;
  double peakMbps = 0;
  double storageTB = 0;
};

// The most cameras of perCamera each that fit beside used under limit, with the same sum that
// the recorder keeps, so that the sum never passes the limit.
uint64_t Room(double used, double limit, double perCamera) {
  if (!(perCamera > 0)) return kUnbounded;
  const double exact = std::floor((limit - used) / perCamera);
  if (!(exact >= 1)) return 0;
  uint64_t count = exact >= static_cast<double>(kUnbounded) ? kUnbounded
                                                            : static_cast<uint64_t>(exact);
  while (count > 0 && used + static_cast<double>(count) * perCamera > limit) --count;
  return count;
}

// Fills one recorder at a time: a part goes onto the recorder being filled when that takes it,
// else onto a new one, and no recorder is filled again once a later one is opened. A plan with
// more cameras can therefore never need fewer recorders (each recorder of it begins at or
// before the part that the same recorder of the smaller plan begins with), which first fit over
// every recorder opened cannot promise.
class NextFit {
 public:
  NextFit(const Limits& limits, std::vector<Recorder>& recorders)
      : limits_(limits), recorders_(recorders) {}

  void Place(const Group& group, uint32_t count) {
    const double cameras = count;
    const double peakMbps = cameras * group.peakMbps;
    const double storageTB = cameras * group.requiredTB;
    const bool fits = !recorders_.empty() && used_.cameras + cameras <= limits_.cameras &&
                      used_.peakMbps + peakMbps <= limits_.peakMbps &&
                      used_.storageTB + storageTB <= limits_.storageTB;
    if (!fits) {
      recorders_.emplace_back();
      used_ = {};
    }
    used_.cameras += cameras;
    used_.peakMbps += peakMbps;
    used_.storageTB += storageTB;
    Recorder& recorder = recorders_.back();
    recorder.Configurations.push_back({group.slot, count});
    recorder.Cameras += count;
    recorder.IncomingMbps += cameras * group.mbps;
    recorder.PeakIncomingMbps = used_.peakMbps;
    recorder.StoragePerDayTB += cameras * group.perDayTB;
    recorder.RequiredTB = used_.storageTB;
  }

 private:
  struct Used {
    double cameras = 0, peakMbps = 0, storageTB = 0;
  };

  Limits limits_;
  std::vector<Recorder>& recorders_;
  Used used_;
};

std::vector<Group> GroupsOf(const CameraConfigs& configs, double expectedDays) {
  std::vector<Group> groups;
  configs.ForEachInUse([&](uint32_t slot, const ConfigData& c) {
    if (c.NumberOfCamera == 0 || !HasFigure(c)) return;
    // The figures of one camera as such, not the configuration's over its count: they, and so
    // the order and the fits, must not change in the last digit with the number of cameras.
    ConfigData one = c;
    one.NumberOfCamera = 1;
    Group group{slot, c.NumberOfCamera, NetworkLoadMbps(one), NetworkPeakLoadMbps(one),
                one.GetStoragePerDayTB()};
    group.retentionDays = RetentionDaysOf(c, expectedDays);
    group.requiredTB = group.perDayTB * group.retentionDays;
    if (!std::isfinite(group.requiredTB)) group.requiredTB = std::numeric_limits<double>::max();
    groups.push_back(group);
  });
  // The heaviest cameras first; configurations of the same bit-rate keep their list order.
  std::stable_sort(groups.begin(), groups.end(),
                   [](const Group& a, const Group& b) { return a.peakMbps > b.peakMbps; });
  return groups;
}

// Why the model can take no camera at all; empty when it can take some.
std::string WhyNothingFits(const RecorderModel& model) {
  if (model.MaxCameras == 0) return "the model takes no cameras (Maximum Cameras is 0)";
  if (!(model.MaxIncomingMbps > 0))
    return "the model takes no incoming bit-rate (Maximum Incoming is 0 Mbit/s)";
  if (RecorderUsableTB(model) > 0) return {};
  const SitePlanning& disks = model.Disks;
  return "its " + std::to_string(model.DriveBays) + " drive bays hold no " +
         std::string(RaidLevelText(disks.Level)) + " array of " +
         std::to_string(disks.DisksPerArray) + " disks beside " +
         std::to_string(disks.HotSpares) + (disks.HotSpares == 1 ? " hot spare" : " hot spares");
}

std::string LimitRefusal(const ConfigData& c, const Group& group, const Limits& limits,
                         const RecorderModel& model) {
  const std::string name = OnOneLine(c.ConfigName);
  if (Room(0, limits.peakMbps, group.peakMbps) == 0) {
    return name + ": one camera needs " + NetworkLoadText(group.peakMbps) +
           " at its busiest second, more than the recorder's " +
           NetworkLoadText(model.MaxIncomingMbps) + " in";
  }
  return name + ": one camera needs " + FormatFixed(group.requiredTB, 3) + " TB for its " +
         FormatGeneral(group.retentionDays, 15) + " days, more than the " +
         FormatFixed(RecorderUsableTB(model), 3) + " TB the recorder's drive bays hold";
}

void Finish(Recorder& recorder, const CameraConfigs& configs, double expectedDays,
            const SitePlanning& disks) {
  recorder.WriteMBps = recorder.StoragePerDayTB * 1024 * 1024 / kSecondsPerDay;
  recorder.Disks = PlanDisks(disks, recorder.RequiredTB, recorder.StoragePerDayTB);
  double shortest = std::numeric_limits<double>::max();
  for (const RecorderShare& share : recorder.Configurations)
    shortest = std::min(shortest, RetentionDaysOf(configs.Slot(share.Slot), expectedDays));
  const double days = recorder.RequiredTB > 0
                          ? recorder.Disks.UsableTB / recorder.RequiredTB * shortest
                          : 0;
  recorder.Disks.DaysHeld = std::isfinite(days) ? days : 0;
}

std::string Counted(uint64_t count, std::string_view singular, std::string_view plural) {
  return std::to_string(count) + " " + std::string(count == 1 ? singular : plural);
}

}  // namespace

RecorderModel ClampedRecorderModel(RecorderModel model) {
  const RecorderModel defaults;
  if (model.Name.size() > kMaxProjectLineLength) {
    size_t length = kMaxProjectLineLength;  // a UTF-8 sequence is not split
    while (length > 0 && (static_cast<unsigned char>(model.Name[length]) & 0xC0) == 0x80) --length;
    model.Name.resize(length);
  }
  model.MaxCameras = std::min(model.MaxCameras, RecorderModel::kMaxCameras);
  if (std::isnan(model.MaxIncomingMbps)) model.MaxIncomingMbps = defaults.MaxIncomingMbps;
  model.MaxIncomingMbps =
      std::round(std::clamp(model.MaxIncomingMbps, 0.0, RecorderModel::kMaxIncomingMbps) * 10) / 10;
  model.DriveBays = std::min(model.DriveBays, RecorderModel::kMaxDriveBays);
  model.Disks = ClampedSitePlanning(model.Disks);
  model.SpareRecorders = std::min(model.SpareRecorders, RecorderModel::kMaxSpareRecorders);
  model.LiveStreams = std::min(model.LiveStreams, RecorderModel::kMaxStreams);
  model.PlaybackStreams = std::min(model.PlaybackStreams, RecorderModel::kMaxStreams);
  return model;
}

double RecorderUsableTB(const RecorderModel& unclamped) {
  const RecorderModel model = ClampedRecorderModel(unclamped);
  const SitePlanning& disks = model.Disks;
  if (model.DriveBays <= disks.HotSpares) return 0;
  const uint64_t arrays = (model.DriveBays - disks.HotSpares) / disks.DisksPerArray;
  return static_cast<double>(arrays * DataDisksOfArray(disks.Level, disks.DisksPerArray)) *
         UsableTBPerDisk(disks);
}

RecorderPlan PlanRecorders(const CameraConfigs& configs, double expectedDays,
                           const RecorderModel& unclamped) {
  const RecorderModel model = ClampedRecorderModel(unclamped);
  RecorderPlan plan;
  plan.SpareRecorders = model.SpareRecorders;
  double siteMbps = 0;
  uint64_t siteCameras = 0;
  uint32_t inUse = 0;
  std::vector<std::string> namesLeftOut;
  configs.ForEachInUse([&](uint32_t, const ConfigData& c) {
    ++inUse;
    if (!HasFigure(c)) {
      if (++plan.ConfigurationsLeftOut <= kConfigurationsNamedLeftOut)
        namesLeftOut.push_back(ShownConfigName(c.ConfigName));
      return;
    }
    siteMbps += NetworkLoadMbps(c);
    siteCameras += c.NumberOfCamera;
  });
  plan.LeftOutText = WithoutConfigurationsText(plan.ConfigurationsLeftOut, namesLeftOut);
  plan.NoConfigurationGivesFigures = inUse > 0 && plan.ConfigurationsLeftOut == inUse;
  plan.AverageCameraMbps = siteCameras > 0 ? siteMbps / static_cast<double>(siteCameras) : 0;
  const std::vector<Group> groups = GroupsOf(configs, expectedDays);
  if (groups.empty()) return plan;
  plan.Reason = WhyNothingFits(model);
  if (!plan.Reason.empty()) {
    plan.Status = RecorderPlanStatus::HoldsNothing;
    return plan;
  }
  const Limits limits{static_cast<double>(model.MaxCameras), model.MaxIncomingMbps,
                      RecorderUsableTB(model) * kStorageMargin};

  // The most cameras of each group that one empty recorder takes; 0 when a camera alone is too
  // much for it.
  std::vector<uint64_t> most(groups.size());
  uint64_t parts = 0;
  for (size_t i = 0; i < groups.size(); ++i) {
    const Group& g = groups[i];
    most[i] = std::min({static_cast<uint64_t>(model.MaxCameras), Room(0, limits.peakMbps, g.peakMbps),
                        Room(0, limits.storageTB, g.requiredTB)});
    if (most[i] > 0) parts += (g.cameras + most[i] - 1) / most[i];
  }
  if (parts > RecorderPlan::kMaxRecorderParts) {
    plan.Status = RecorderPlanStatus::TooManyRecorders;
    return plan;
  }

  plan.Status = RecorderPlanStatus::Planned;
  NextFit recorders(limits, plan.Recorders);
  for (size_t i = 0; i < groups.size(); ++i) {
    const Group& group = groups[i];
    if (most[i] == 0) {
      plan.Refused.push_back(LimitRefusal(configs.Slot(group.slot), group, limits, model));
      plan.UnassignedCameras += group.cameras;
      continue;
    }
    // Whole where one recorder takes the group; otherwise parts as large as an empty recorder
    // takes, and what remains as one part.
    const auto part = static_cast<uint32_t>(most[i]);
    for (uint32_t left = group.cameras; left > 0;) {
      const uint32_t count = std::min(left, part);
      recorders.Place(group, count);
      left -= count;
    }
  }
  for (Recorder& recorder : plan.Recorders) {
    Finish(recorder, configs, expectedDays, model.Disks);
    plan.Disks += recorder.Disks.Disks;
    plan.SpareDisksEach = std::max(plan.SpareDisksEach, recorder.Disks.Disks);
    plan.IncomingMbps += recorder.IncomingMbps;
    plan.PeakIncomingMbps += recorder.PeakIncomingMbps;
    plan.UsableTB += recorder.Disks.UsableTB;
  }
  plan.Disks += plan.SpareDisksEach * plan.SpareRecorders;
  plan.OutgoingMbps =
      static_cast<double>(model.LiveStreams + model.PlaybackStreams) * plan.AverageCameraMbps;
  return plan;
}

std::string RecorderName(const RecorderModel& model, size_t index) {
  const std::string name = model.Name.empty() ? "Recorder" : OnOneLine(model.Name);
  return name + " " + std::to_string(index + 1);
}

std::string RecorderConfigurationsText(const CameraConfigs& configs, const Recorder& recorder) {
  std::string text;
  for (const RecorderShare& share : recorder.Configurations) {
    if (!text.empty()) text += ", ";
    text += OnOneLine(configs.Slot(share.Slot).ConfigName) + " \u00d7 " +
            std::to_string(share.Cameras);
  }
  return text;
}

std::string RecorderPlanText(const RecorderPlan& plan) {
  switch (plan.Status) {
    case RecorderPlanStatus::NoConfigurations:
      return std::string(plan.NoConfigurationGivesFigures ? kNoConfigurationFiguresText
                                                          : kNoConfigurationsText);
    case RecorderPlanStatus::HoldsNothing:
      return "(No recorder can be planned: " + plan.Reason + ".)";
    case RecorderPlanStatus::TooManyRecorders:
      return "(More than " + std::to_string(RecorderPlan::kMaxRecorderParts) +
             " recorders needed.)";
    case RecorderPlanStatus::Planned:
      break;
  }
  std::string text = Counted(plan.Recorders.size(), "recorder", "recorders");
  if (plan.SpareRecorders > 0) text += " + " + Counted(plan.SpareRecorders, "spare", "spares");
  text += ", " + Counted(plan.Disks, "disk", "disks") + " in all, " +
          NetworkLoadText(plan.IncomingMbps) + " in, " + NetworkLoadText(plan.OutgoingMbps) +
          " out for viewing";
  if (plan.UnassignedCameras > 0)
    text += "; " + Counted(plan.UnassignedCameras, "camera", "cameras") + " on no recorder";
  return text + plan.LeftOutText;
}

std::vector<std::string> RecorderLines(const CameraConfigs& configs, const Recorder& recorder) {
  return {
      "Cameras: " + CameraCountText(recorder.Cameras),
      "Configurations: " + RecorderConfigurationsText(configs, recorder),
      "Incoming: " + NetworkLoadText(recorder.IncomingMbps) + ", " +
          NetworkLoadText(recorder.PeakIncomingMbps) + " at the busiest second",
      "Write Rate: " + WriteRateText(recorder.WriteMBps),
      "Storage Required: " + FormatFixed(recorder.RequiredTB, 3) + " TB",
      "Disks: " + DiskPlanText(recorder.Disks),
      "Usable: " + FormatFixed(recorder.Disks.UsableTB, 3) + " TB",
      "Days Held: " + FormatFixed(recorder.Disks.DaysHeld, 3) + " days",
  };
}
