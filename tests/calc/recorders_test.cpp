// Cameras assigned to recorders: invariants over generated plans, worked examples, refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>

#include "calc/recorders.h"
#include "calc/retention.h"

namespace {

constexpr double kExpectedDays = 30;

ConfigData Config(const std::string& name, uint32_t cameras, uint32_t kbps,
                  std::optional<uint32_t> retention = std::nullopt) {
  ConfigData c;
  c.ConfigName = name;
  c.NumberOfCamera = cameras;
  c.VideoBitRate = kbps;
  c.RetentionDays = retention;
  return c;
}

CameraConfigs SetOf(const std::vector<ConfigData>& configs) {
  CameraConfigs set;
  set.SetCapacity(static_cast<uint32_t>(configs.size()));
  for (uint32_t slot = 0; slot < configs.size(); ++slot) set.RestoreConfig(slot, configs[slot]);
  return set;
}

RecorderModel Model(uint32_t cameras, double mbps, uint32_t bays, SitePlanning disks = {}) {
  RecorderModel model;
  model.MaxCameras = cameras;
  model.MaxIncomingMbps = mbps;
  model.DriveBays = bays;
  model.Disks = disks;
  return model;
}

// The shares of each recorder as "slot×cameras" for comparing with a worked example.
std::vector<std::vector<std::pair<uint32_t, uint32_t>>> Shares(const RecorderPlan& plan) {
  std::vector<std::vector<std::pair<uint32_t, uint32_t>>> all;
  for (const Recorder& r : plan.Recorders) {
    all.emplace_back();
    for (const RecorderShare& s : r.Configurations) all.back().emplace_back(s.Slot, s.Cameras);
  }
  return all;
}

struct GeneratedPlan {
  CameraConfigs set;
  RecorderModel model;
};

// A plan of 1 to 40 configurations of varied cameras, bit-rates and retentions, on one of a few
// models; the same seed gives the same plan.
GeneratedPlan Generate(uint32_t seed) {
  std::mt19937 random(seed);
  const auto pick = [&random](auto... values) {
    const std::array all{values...};
    return all[std::uniform_int_distribution<size_t>(0, all.size() - 1)(random)];
  };
  const auto count = std::uniform_int_distribution<uint32_t>(1, 40)(random);
  std::vector<ConfigData> configs;
  for (uint32_t i = 0; i < count; ++i) {
    ConfigData c = Config("C" + std::to_string(i), std::uniform_int_distribution<uint32_t>(0, 300)(random),
                          pick(256u, 1024u, 2048u, 4096u, 8192u, 16384u));
    const uint32_t retention = pick(0u, 7u, 14u, 30u, 90u, 365u);
    if (retention > 0) c.RetentionDays = retention;
    c.RecordingMode = pick(std::string("Continuous"), std::string("Rule Based - Scheduled"),
                           std::string("No Recording"));
    c.HoursPerDay = 12;
    configs.push_back(c);
  }
  const std::array<RecorderModel, 4> models = {
      Model(64, 400, 16, {12.0, RaidLevel::Raid6, 8, 1, 5}),
      Model(32, 200, 8, {8.0, RaidLevel::Raid5, 4, 0, 5}),
      Model(128, 1000, 24, {20.0, RaidLevel::Raid10, 8, 2, 10}),
      Model(16, 64, 4, {4.0, RaidLevel::Jbod, 1, 0, 0}),
  };
  return {SetOf(configs), models[seed % models.size()]};
}

// Every seed in one test: 200 plans are quick, and one process each would cost more than they do.
constexpr uint32_t kSeeds = 200;

void CheckAssignment(uint32_t seed) {
  SCOPED_TRACE("seed " + std::to_string(seed));
  const GeneratedPlan generated = Generate(seed);
  const RecorderModel& model = generated.model;
  const RecorderPlan plan = PlanRecorders(generated.set, kExpectedDays, model);
  ASSERT_NE(plan.Status, RecorderPlanStatus::HoldsNothing) << plan.Reason;

  std::map<uint32_t, uint64_t> assigned;
  double requiredTB = 0;
  for (const Recorder& r : plan.Recorders) {
    uint64_t cameras = 0;
    for (const RecorderShare& s : r.Configurations) {
      assigned[s.Slot] += s.Cameras;
      cameras += s.Cameras;
    }
    EXPECT_EQ(cameras, r.Cameras);
    EXPECT_LE(r.Cameras, model.MaxCameras);
    EXPECT_LE(r.PeakIncomingMbps, model.MaxIncomingMbps);
    EXPECT_LE(r.Disks.Disks, model.DriveBays);
    EXPECT_LE(r.RequiredTB, r.Disks.UsableTB * (1 + 1e-12));
    EXPECT_TRUE(std::isfinite(r.Disks.DaysHeld));
    requiredTB += r.RequiredTB;
  }
  uint64_t unassigned = 0;
  generated.set.ForEachInUse([&](uint32_t slot, const ConfigData& c) {
    const uint64_t on = assigned.count(slot) ? assigned[slot] : 0;
    EXPECT_TRUE(on == c.NumberOfCamera || on == 0) << c.ConfigName;
    if (on == 0) unassigned += c.NumberOfCamera;
  });
  EXPECT_EQ(unassigned, plan.UnassignedCameras);
  if (plan.Refused.empty()) {
    StorageCapacity capacity;
    generated.set.RecalculateTotals(capacity);
    const double planTB = RetentionFiguresOf(generated.set, capacity).RequiredTB;
    EXPECT_NEAR(requiredTB, planTB, 1e-9 * std::max(1.0, planTB));
  }
}

TEST(GeneratedPlans, EveryCameraOnceNoLimitPassedStorageSums) {
  for (uint32_t seed = 1; seed <= kSeeds; ++seed) CheckAssignment(seed);
}

void CheckGrowth(uint32_t seed) {
  SCOPED_TRACE("seed " + std::to_string(seed));
  GeneratedPlan generated = Generate(seed);
  const RecorderPlan before = PlanRecorders(generated.set, kExpectedDays, generated.model);
  EXPECT_EQ(Shares(before),
            Shares(PlanRecorders(generated.set, kExpectedDays, generated.model)));
  for (uint32_t slot = 0; slot < generated.set.UsedCount(); ++slot) {
    ConfigData& c = generated.set.Slot(slot);
    c.NumberOfCamera += 1 + slot % 7;
    const RecorderPlan after = PlanRecorders(generated.set, kExpectedDays, generated.model);
    EXPECT_GE(after.Recorders.size(), before.Recorders.size()) << "slot " << slot;
    c.NumberOfCamera -= 1 + slot % 7;
  }
}

TEST(GeneratedPlans, MoreCamerasNeverFewerRecordersAndTheSameAssignmentEachTime) {
  for (uint32_t seed = 1; seed <= kSeeds; ++seed) CheckGrowth(seed);
}

// By hand, model of 64 cameras, 400 Mbit/s, 16 bays of 8 TB in RAID 5 arrays of 8 (2 arrays,
// 14 data disks of 7.276 TB less 5 %: 96.8 TB usable). A camera of 4096 kbit/s for 30 days
// needs 30 × 46.41 GB = 1.36 TB, so an empty recorder takes min(64, 400 / 4.096 = 97,
// 96.8 / 1.36 = 71) = 64 of them.
// Order by bit-rate: A (4096), C (2048), B (1024).
// A, 100 cameras, does not fit one recorder: 64 on recorder 1, the other 36 as one part on a
// new recorder 2. C, 10 cameras: recorder 2, being filled, takes them (46 cameras,
// 36 × 4.096 + 10 × 2.048 = 167.936 Mbit/s). B, 20 cameras: recorder 2 would have 66, so a new
// recorder 3. Viewing: 2 live + 1 playback at the average camera's
// (409.6 + 20.48 + 20.48) / 130 = 3.46585 Mbit/s gives 10.39754 Mbit/s out.
TEST(RecorderAssignment, WorkedExampleSplitsByCamerasAndFillsInOrder) {
  const CameraConfigs set =
      SetOf({Config("A", 100, 4096), Config("B", 20, 1024), Config("C", 10, 2048)});
  RecorderModel model = Model(64, 400, 16);
  model.LiveStreams = 2;
  model.PlaybackStreams = 1;
  model.SpareRecorders = 1;
  const RecorderPlan plan = PlanRecorders(set, kExpectedDays, model);
  ASSERT_EQ(plan.Status, RecorderPlanStatus::Planned);
  using S = std::vector<std::pair<uint32_t, uint32_t>>;
  EXPECT_EQ(Shares(plan), (std::vector<S>{{{0, 64}}, {{0, 36}, {2, 10}}, {{1, 20}}}));
  EXPECT_NEAR(plan.Recorders[1].PeakIncomingMbps, 167.936, 1e-9);
  EXPECT_NEAR(plan.Recorders[0].IncomingMbps, 262.144, 1e-9);
  EXPECT_NEAR(plan.OutgoingMbps, 10.39754, 1e-5);
  EXPECT_NEAR(plan.IncomingMbps, 450.56, 1e-9);
  // The spare has the disks of the recorder with the most.
  EXPECT_EQ(plan.SpareDisksEach, plan.Recorders[0].Disks.Disks);
  EXPECT_EQ(plan.Disks, plan.Recorders[0].Disks.Disks * 2 + plan.Recorders[1].Disks.Disks +
                            plan.Recorders[2].Disks.Disks);
  EXPECT_EQ(RecorderConfigurationsText(set, plan.Recorders[1]), "A \u00d7 36, C \u00d7 10");
  EXPECT_EQ(RecorderPlanText(plan).substr(0, 23), "3 recorders + 1 spare, ");
}

// By hand: at 100 Mbit/s a recorder takes 100 / 4.096 = 24 cameras of 4096 kbit/s, so 100 of
// them are 4 parts of 24 and one of 4. With 90 days a camera needs 90 × 46.41 GB = 4.08 TB, and
// a recorder of 4 bays of 4 TB in JBOD (4 × 3.638 × 0.95 = 13.82 TB) takes 3 of them.
TEST(RecorderAssignment, TheLimitThatBindsDecidesThePartSize) {
  const CameraConfigs set = SetOf({Config("A", 100, 4096)});
  RecorderPlan plan = PlanRecorders(set, kExpectedDays, Model(64, 100, 16));
  ASSERT_EQ(plan.Recorders.size(), 5u);
  EXPECT_EQ(plan.Recorders[0].Cameras, 24u);
  EXPECT_EQ(plan.Recorders[4].Cameras, 4u);

  const CameraConfigs kept = SetOf({Config("A", 10, 4096, 90)});
  plan = PlanRecorders(kept, kExpectedDays, Model(64, 400, 4, {4.0, RaidLevel::Jbod, 1, 0, 5}));
  ASSERT_EQ(plan.Recorders.size(), 4u);
  EXPECT_EQ(plan.Recorders[0].Cameras, 3u);
  EXPECT_EQ(plan.Recorders[3].Cameras, 1u);
  EXPECT_NEAR(plan.Recorders[0].Disks.DaysHeld,
              plan.Recorders[0].Disks.UsableTB / plan.Recorders[0].RequiredTB * 90, 1e-9);
}

struct RefusalCase {
  const char* name;
  ConfigData config;
  RecorderModel model;
  RecorderPlanStatus status;
  const char* named;  // in the refusal or the reason
};

class Refusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(Refusals, NameTheLimitAndKeepEveryFigureFinite) {
  const RefusalCase& c = GetParam();
  const CameraConfigs set = SetOf({c.config, Config("Small", 2, 512)});
  const RecorderPlan plan = PlanRecorders(set, kExpectedDays, c.model);
  EXPECT_EQ(plan.Status, c.status);
  const std::string text = plan.Status == RecorderPlanStatus::Planned
                               ? (plan.Refused.empty() ? std::string() : plan.Refused.front())
                               : RecorderPlanText(plan);
  EXPECT_NE(text.find(c.named), std::string::npos) << text;
  for (double figure : {plan.IncomingMbps, plan.OutgoingMbps, plan.UsableTB, plan.AverageCameraMbps})
    EXPECT_TRUE(std::isfinite(figure));
  if (plan.Status == RecorderPlanStatus::Planned) {
    EXPECT_EQ(plan.UnassignedCameras, c.config.NumberOfCamera);
    ASSERT_EQ(plan.Recorders.size(), 1u);  // the other configuration is planned all the same
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Refusals,
    ::testing::Values(
        RefusalCase{"BitRate", Config("PTZ", 3, 12288), Model(64, 10, 16), RecorderPlanStatus::Planned,
                    "PTZ: one camera needs 12.288 Mbit/s at its busiest second, more than the "
                    "recorder's 10.000 Mbit/s in"},
        RefusalCase{"Storage", Config("Vault", 1, 16384, 100000), Model(64, 400, 16),
                    RecorderPlanStatus::Planned, "Vault: one camera needs "},
        RefusalCase{"NoCameras", Config("A", 1, 1024), Model(0, 400, 16),
                    RecorderPlanStatus::HoldsNothing, "Maximum Cameras is 0"},
        RefusalCase{"NoBitRate", Config("A", 1, 1024), Model(64, 0, 16),
                    RecorderPlanStatus::HoldsNothing, "Maximum Incoming is 0 Mbit/s"},
        RefusalCase{"NoArray", Config("A", 1, 1024),
                    Model(64, 400, 8, {12.0, RaidLevel::Raid6, 12, 1, 5}),
                    RecorderPlanStatus::HoldsNothing,
                    "its 8 drive bays hold no RAID 6 array of 12 disks beside 1 hot spare"}),
    [](const auto& info) { return std::string(info.param.name); });

// More parts than a plan places are refused whole rather than planned: 16 configurations of the
// most cameras a count holds (65000) on recorders of one camera each are 1,040,000 parts.
TEST(RecorderAssignment, MorePartsThanAPlanPlacesAreRefused) {
  const RecorderPlan plan = PlanRecorders(
      SetOf(std::vector<ConfigData>(16, Config("A", 65000, 1024))), kExpectedDays, Model(1, 400, 16));
  EXPECT_EQ(plan.Status, RecorderPlanStatus::TooManyRecorders);
  EXPECT_NE(RecorderPlanText(plan).find("recorders needed"), std::string::npos);
  EXPECT_TRUE(plan.Recorders.empty());
}

// A count beyond its range gives no figure: the configuration is on no recorder, out of the
// site's sums and named after the figure; the others are planned all the same.
TEST(RecorderAssignment, AHugeCountIsLeftOutAndNamed) {
  const CameraConfigs set = SetOf({Config("A", 4000000000u, 1024), Config("Small", 2, 512)});
  const RecorderPlan plan = PlanRecorders(set, kExpectedDays, Model(1, 400, 16));
  ASSERT_EQ(plan.Status, RecorderPlanStatus::Planned);
  EXPECT_EQ(plan.Recorders.size(), 2u);
  EXPECT_EQ(plan.ConfigurationsLeftOut, 1u);
  EXPECT_TRUE(RecorderPlanText(plan).ends_with(" without 1 configuration (A)"));
  EXPECT_NEAR(plan.AverageCameraMbps, NetworkLoadMbps(set.Slot(1)) / 2, 1e-12);
}

TEST(RecorderAssignment, APlanWithoutCamerasHasNoRecorders) {
  const RecorderPlan plan = PlanRecorders(SetOf({Config("A", 0, 1024)}), kExpectedDays, Model(64, 400, 16));
  EXPECT_EQ(plan.Status, RecorderPlanStatus::NoConfigurations);
  EXPECT_TRUE(plan.Recorders.empty());
}

}  // namespace
