// Retention per configuration and the recorder model in the configuration file.
#include <gtest/gtest.h>

#include <string>

#include "config_file/config_file_commands.h"
#include "config_file/config_file_writer.h"
#include "tests/config_file/config_file_fixture.h"
#include "tests/config_file/scratch_folder.h"

namespace {

// Slot 0 has a retention and slot 1 has none, so both forms of a configuration are written. The &
// and the < > in the names have to be escaped in the file. The substitutions in the OutOfRange
// cases search for these exact values, so a number changed here must be changed there too.
Plan SitePlan() {
  Plan plan;
  plan.configs.SetCapacity(2);
  ConfigData kept;
  kept.ConfigName = "Entrance & Exit";
  kept.RetentionDays = 90;
  plan.configs.RestoreConfig(0, kept);
  ConfigData plain;
  plain.ConfigName = "Car Park";
  plan.configs.RestoreConfig(1, plain);
  RecorderModel model;
  model.Name = "NVR <64>";
  model.MaxCameras = 48;
  model.MaxIncomingMbps = 320.5;
  model.DriveBays = 12;
  model.Disks = {16.0, RaidLevel::Raid6, 6, 1, 10};
  model.SpareRecorders = 2;
  model.LiveStreams = 16;
  model.PlaybackStreams = 4;
  plan.recorders = model;
  return plan;
}

// The scratch folder is removed on return, so the result has to carry the plan and its problems
// without the file. The load is given a default Plan, so no value can come from the plan that was
// composed.
PlanReadResult Loaded(const std::string& text) {
  const ScratchFolder folder;
  return LoadConfiguration(folder.Write("plan.xml", text), Plan());
}

TEST(RecordersElement, RoundTripKeepsEveryValueAndByte) {
  const Plan plan = SitePlan();
  const std::string file = ComposePlanFile(plan);
  // Matching across the line ends fixes the place as well as the value: retention comes last in
  // its ConfigData, directly after the analytics block.
  EXPECT_NE(file.find("</Motion>\r\n</VideoAnalyticsMetaData>\r\n<RetentionDays>90</RetentionDays>"
                      "\r\n</ConfigData>\r\n"),
            std::string::npos);
  EXPECT_NE(file.find("</StorageCapacity>\r\n<Recorders>\r\n<Name>NVR &lt;64&gt;</Name>\r\n"
                      "<MaxCameras>48</MaxCameras>\r\n<MaxIncomingMbps>320.5</MaxIncomingMbps>\r\n"),
            std::string::npos);
  PlanReadResult read = Loaded(file);
  ASSERT_TRUE(read.Succeeded());
  EXPECT_TRUE(read.Problems().empty());
  Plan& back = read.Value();
  EXPECT_EQ(back.configs.Slot(0).RetentionDays, 90u);
  EXPECT_EQ(back.configs.Slot(1).RetentionDays, std::nullopt);
  EXPECT_EQ(back.recorders, plan.recorders);
  // Composing the loaded plan again compares what the checks above leave out, such as the
  // configuration names.
  EXPECT_EQ(ComposePlanFile(back), file);
}

// A plan that uses neither is written as before: the lines of the fixed format and nothing else.
TEST(RecordersElement, APlanWithoutThemWritesNeither) {
  Plan plan = SitePlan();
  plan.configs.Slot(0).RetentionDays.reset();
  plan.recorders.reset();
  const std::string file = ComposePlanFile(plan);
  // The whole file is compared, so even an empty Recorders element left behind would fail here.
  EXPECT_EQ(file, FileOf({plan.configs.Slot(0), plan.configs.Slot(1)}));
  PlanReadResult read = Loaded(file);
  ASSERT_TRUE(read.Succeeded());
  EXPECT_FALSE(read.Value().recorders);
}

// Only the first occurrence of from is replaced. The name becomes part of the test's name, so it
// must be unique and hold no spaces or punctuation.
struct OutOfRangeCase {
  const char* name;
  std::string from, to;  // replaced in the written file
  std::string problem;
};

class OutOfRange : public ::testing::TestWithParam<OutOfRangeCase> {};

TEST_P(OutOfRange, IsListedWithTheValueUsed) {
  const OutOfRangeCase& c = GetParam();
  std::string file = ComposePlanFile(SitePlan());
  // Stops a case whose text is no longer written, because replace throws when given npos as its
  // position.
  ASSERT_NE(file.find(c.from), std::string::npos);
  file.replace(file.find(c.from), c.from.size(), c.to);
  const PlanReadResult read = Loaded(file);
  // A value out of range does not refuse the file: the load succeeds and lists exactly one
  // problem.
  ASSERT_TRUE(read.Succeeded());
  ASSERT_EQ(read.Problems().size(), 1u);
  EXPECT_EQ(read.Problems().front().Text(), c.problem);
}

// The brackets in from tie a number to its element: ">90<" turns <RetentionDays>90</RetentionDays>
// into 0, which is reported as taken as 1, the lower bound. In the same way 5000 drive bays become
// 1024, the upper bound.
INSTANTIATE_TEST_SUITE_P(
    Cases, OutOfRange,
    ::testing::Values(
        OutOfRangeCase{"RetentionZero", ">90<", ">0<",
                       "Entrance & Exit: Retention is 0, allowed 1 to 100000 days, taken as 1"},
        OutOfRangeCase{"RetentionNotANumber", ">90<", ">soon<",
                       "Entrance & Exit: Retention is soon, which is not a number; allowed 1 to 100000 days, taken as the "
                       "Expected Recording Duration"},
        OutOfRangeCase{"NoCameras", "<MaxCameras>48", "<MaxCameras>0",
                       "Recorder Maximum Cameras is 0, allowed 1 to 100000"},
        OutOfRangeCase{"TooManyBays", "<DriveBays>12", "<DriveBays>5000",
                       "Recorder Drive Bays is 5000, allowed 1 to 1024, taken as 1024"},
        OutOfRangeCase{"IncomingNotFinite", ">320.5<", ">inf<",
                       "Recorder Maximum Incoming is inf, which is not a finite number; allowed 1 to 100000 Mbit/s, one decimal, "
                       "taken as 0"},
        OutOfRangeCase{"Level", ">RAID 6<", ">RAID 7<",
                       "Recorder RAID Level is \"RAID 7\", allowed \"JBOD\", \"RAID 0\", \"RAID 1\", "
                       "\"RAID 5\", \"RAID 6\" or \"RAID 10\", taken as \"RAID 5\""},
        OutOfRangeCase{"Spares", "<SpareRecorders>2", "<SpareRecorders>-3",
                       "Spare Recorders is -3, allowed 0 to 1000, taken as 0"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
