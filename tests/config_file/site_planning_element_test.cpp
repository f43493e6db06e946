// The disk inputs in the configuration file: the optional SitePlanning element.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "config_file/config_file_commands.h"
#include "config_file/config_file_writer.h"
#include "tests/config_file/config_file_fixture.h"
#include "tests/config_file/scratch_folder.h"

namespace {

// Each value differs from its default (8 TB, RAID 5, 8 disks, no spares, 5 percent), so an input
// that gets lost on the way shows up as a difference.
const SitePlanning kRaid6{12.0, RaidLevel::Raid6, 12, 1, 10};

// The project details stay empty, so no Project element follows and SitePlanning, if written, is
// the last element before the root's end tag.
std::string FileWithSite(const SitePlanning& site) {
  Plan plan;
  plan.configs.SetCapacity(1);
  plan.configs.RestoreConfig(0, ConfigData());
  plan.disks = site;
  return ComposePlanFile(plan);
}

// The default file with an element of this content after StorageCapacity.
std::string FileWithElement(const std::string& element) {
  std::string file = FileOf({ConfigData()});
  const std::string after = "</StorageCapacity>\r\n";
  return file.insert(file.find(after) + after.size(), element);
}

// Loads text into a fresh model whose disk inputs start as kRaid6.
SitePlanning LoadedSite(const std::string& text, LoadOutcome expected = LoadOutcome::Loaded) {
  const ScratchFolder folder;
  Plan current;
  current.disks = kRaid6;
  PlanReadResult read = LoadConfiguration(folder.Write("plan.xml", text), current);
  EXPECT_EQ(read.Outcome(), expected);
  // After a failed load there is no plan to take the inputs from, so those of the model that was
  // handed in are returned for the caller to compare with kRaid6.
  return read.Succeeded() ? read.Value().disks : current.disks;
}

TEST(SitePlanningElement, DefaultPlanIsWrittenAsBefore) {
  const std::string file = FileWithSite(SitePlanning{});
  // The fixed size pins the format itself: the comparison below would still hold if the writer
  // changed both files in the same way.
  EXPECT_EQ(file.size(), 1479u);
  EXPECT_EQ(file, FileOf({ConfigData()}));
  EXPECT_EQ(file.find("SitePlanning"), std::string::npos);
}

TEST(SitePlanningElement, AnyChangedInputWritesTheWholeElementAfterStorageCapacity) {
  const std::string element =
      "<SitePlanning>\r\n"
      "<DiskSizeTB>12.0</DiskSizeTB>\r\n"
      "<RaidLevel>RAID 6</RaidLevel>\r\n"
      "<DisksPerArray>12</DisksPerArray>\r\n"
      "<HotSpares>1</HotSpares>\r\n"
      "<ReservePercent>10</ReservePercent>\r\n"
      "</SitePlanning>\r\n";
  EXPECT_EQ(FileWithSite(kRaid6), FileWithElement(element));

  // One input away from its default is enough to write all five leaves, the unchanged ones with
  // their default values.
  SitePlanning onlySpares;
  onlySpares.HotSpares = 2;
  const std::string file = FileWithSite(onlySpares);
  EXPECT_NE(file.find("<RaidLevel>RAID 5</RaidLevel>\r\n<DisksPerArray>8</DisksPerArray>\r\n"
                      "<HotSpares>2</HotSpares>"),
            std::string::npos);
  EXPECT_TRUE(file.ends_with("</SitePlanning>\r\n</ostrelStorageSpaceCalculatorConfig>\r\n"));
}

TEST(SitePlanningElement, Raid6PlanRoundTrips) {
  Plan plan;
  uint32_t slot = 0;
  plan.configs.ReserveSlotForNew(slot);
  plan.configs.CommitNewConfig(slot);
  const ScratchFolder folder;
  const std::string path = folder.File("plan.xml");
  // These values sit on the limits that the clamping cases below show: 0.5 TB, 32 disks, 16 spares
  // and 50 percent. They must come back unchanged, and the fraction checks that the disk size is
  // not rounded to whole terabytes.
  const SitePlanning halfTB{0.5, RaidLevel::Raid10, 32, 16, 50};
  // Both plans go to the same path, so the second save also replaces an existing file.
  for (const SitePlanning& saved : {kRaid6, halfTB}) {
    plan.disks = saved;
    ASSERT_EQ(SaveConfiguration(plan, path), SaveOutcome::Saved);
    PlanReadResult loaded = LoadConfiguration(path, Plan{});
    ASSERT_EQ(loaded.Outcome(), LoadOutcome::Loaded);
    EXPECT_EQ(loaded.Value().disks, saved);
  }
}

TEST(SitePlanningElement, FileFromBeforeLoadsWithTheDefaults) {
  // The model starts with kRaid6, so getting the defaults shows that a missing element resets the
  // inputs and does not keep the current ones.
  EXPECT_EQ(LoadedSite(FileOf({ConfigData()})), SitePlanning{});
}

TEST(SitePlanningElement, FailedLoadKeepsTheInputs) {
  // The file itself stands for the default inputs, having no SitePlanning element. A result of
  // kRaid6 can therefore only come from the model, not from a partly applied load.
  EXPECT_EQ(
      LoadedSite(WithoutLeaf(FileWithSite(SitePlanning{}), "FrameRate"), LoadOutcome::LoadingError),
      kRaid6);
  EXPECT_EQ(LoadedSite("not a file", LoadOutcome::ReadingError), kRaid6);
}

TEST(SitePlanningElement, ValuesAreClampedAndUnknownLevelsGiveTheDefault) {
  struct Case {
    const char* name;
    std::string element;
    SitePlanning expected;
  };
  // The leaves stand on one line without line ends between them, unlike in a written file, so the
  // cases also show that reading does not depend on that layout.
  const auto element = [](const std::string& leaves) {
    return "<SitePlanning>" + leaves + "</SitePlanning>\r\n";
  };
  // A leaf that is absent takes its default, but a disk size that is no number ends at the lower
  // limit of 0.5, not at the default of 8. The disk count depends on the level: RAID 6 without a
  // count gets 12, RAID 10 rounds 7 down to 6, and RAID 1 turns 8 into 2. The large counts exceed
  // 32 bits or the signed range, where a wrapped 4294967295 would become -1 and give 0 spares
  // instead of 16.
  const Case cases[] = {
      {"empty element", element(""), SitePlanning{}},
      {"disk too small",
       element("<DiskSizeTB>0.04</DiskSizeTB>"),
       {0.5, RaidLevel::Raid5, 8, 0, 5}},
      {"disk too large",
       element("<DiskSizeTB>1e300</DiskSizeTB>"),
       {100, RaidLevel::Raid5, 8, 0, 5}},
      {"disk not a number",
       element("<DiskSizeTB>lots</DiskSizeTB>"),
       {0.5, RaidLevel::Raid5, 8, 0, 5}},
      {"disk two decimals",
       element("<DiskSizeTB>3.84</DiskSizeTB>"),
       {3.8, RaidLevel::Raid5, 8, 0, 5}},
      {"unknown level",
       element("<RaidLevel>RAID 7</RaidLevel><DisksPerArray>40</DisksPerArray>"),
       {8, RaidLevel::Raid5, 32, 0, 5}},
      {"level in lower case", element("<RaidLevel>raid 6</RaidLevel>"), SitePlanning{}},
      {"level without disks per array",
       element("<RaidLevel>RAID 6</RaidLevel>"),
       {8, RaidLevel::Raid6, 12, 0, 5}},
      {"odd RAID 10",
       element("<RaidLevel>RAID 10</RaidLevel><DisksPerArray>7</DisksPerArray>"),
       {8, RaidLevel::Raid10, 6, 0, 5}},
      {"RAID 1 pairs",
       element("<RaidLevel>RAID 1</RaidLevel><DisksPerArray>8</DisksPerArray>"),
       {8, RaidLevel::Raid1, 2, 0, 5}},
      {"negative counts",
       element("<HotSpares>-1</HotSpares><ReservePercent>-5</ReservePercent>"),
       {8, RaidLevel::Raid5, 8, 0, 0}},
      {"large counts",
       element("<DisksPerArray>99999999999</DisksPerArray><HotSpares>4294967295</HotSpares>"
               "<ReservePercent>51</ReservePercent>"),
       {8, RaidLevel::Raid5, 32, 16, 50}},
  };
  for (const Case& c : cases) {
    // The case name goes into the message because all cases share this one line.
    EXPECT_EQ(LoadedSite(FileWithElement(c.element)), c.expected) << c.name;
  }
}

}  // namespace
