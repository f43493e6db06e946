/*
 * Exercises CameraConfigs, a set of configurations kept in numbered slots, and the storage
 * planning built on it. A new configuration is first reserved, which prepares a slot, and then
 * committed, which puts it in use; removal frees the slot without moving the others. UsedCount is
 * therefore the end of the used range, gaps included, while SlotOfRow and RowOfSlot translate
 * between slots and the gapless rows of a list. RecalculateTotals sums the configurations in use
 * and writes the result texts into a StorageCapacity, and RecalculatePlanning renews the planning
 * texts from the total already there.
 */
#include "calc/camera_configs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/calc/loaded_set.h"
#include "tests/calc/worked_examples.h"

namespace {

// The editor's part of an Add: reserve, optionally rename, commit.
uint32_t Add(CameraConfigs& configs, const std::string& name = "") {
  uint32_t slot = 0;
  EXPECT_EQ(configs.ReserveSlotForNew(slot), ConfigSetOutcome::Done);
  // An empty name keeps the one that ReserveSlotForNew put into the slot, such as Config001 in an
  // empty set.
  if (!name.empty()) configs.Slot(slot).ConfigName = name;
  EXPECT_EQ(configs.CommitNewConfig(slot), ConfigSetOutcome::Done);
  return slot;
}

// Walks the rows until SlotOfRow returns nothing, so the names come in slot order with gaps left
// out.
std::vector<std::string> Names(const CameraConfigs& configs) {
  std::vector<std::string> names;
  for (uint32_t row = 0; const auto slot = configs.SlotOfRow(row); ++row) {
    names.push_back(configs.Slot(*slot).ConfigName);
  }
  return names;
}

// A configuration that is in use but adds no storage, which the planning has to tell apart from an
// empty set.
ConfigData NothingRecorded() {
  ConfigData c;
  c.RecordingMode = "No Recording";
  return c;
}

TEST(CameraConfigs, NewSetIsEmptyWithTheInitialTexts) {
  const CameraConfigs configs;
  StorageCapacity capacity;
  EXPECT_EQ(configs.Capacity(), 8u);
  EXPECT_EQ(configs.UsedCount(), 0u);
  EXPECT_FALSE(configs.SlotOfRow(0));
  EXPECT_EQ(capacity.StoragePerDayText, "0 TB");
  EXPECT_EQ(capacity.MaxRecordingDurationText, "(Unable to calculate. No configurations added.)");
  EXPECT_EQ(capacity.StorageRequiredText, "(Unable to calculate. No configurations added.)");

  configs.RecalculateTotals(capacity);
  // The unit changes with the first calculation: the initial text is in TB, while a computed total
  // of zero is shown in MB.
  EXPECT_EQ(capacity.StoragePerDayText, "0.000 MB");
  EXPECT_EQ(capacity.MaxRecordingDurationText, "(Unable to calculate. No configurations added.)");
}

TEST(CameraConfigs, GrowsByEightUpToTheLimit) {
  CameraConfigs configs;
  for (int i = 0; i < 8; ++i) Add(configs);
  EXPECT_EQ(configs.Capacity(), 8u);
  // Growth waits until a slot is needed: eight additions fit the initial capacity and the ninth
  // raises it to 16. The loop below brings the count to 17, one past 16, hence 24.
  Add(configs);
  EXPECT_EQ(configs.Capacity(), 16u);
  for (int i = 9; i < 17; ++i) Add(configs);
  EXPECT_EQ(configs.Capacity(), 24u);

  for (int i = 17; i < 992; ++i) Add(configs);
  EXPECT_EQ(configs.Capacity(), 992u);
  EXPECT_EQ(configs.UsedCount(), 992u);
  EXPECT_EQ(configs.Slot(991).ConfigName, "Config992");

  // An arbitrary value that shows the output argument is left untouched when the request is
  // refused.
  uint32_t slot = 12345;
  EXPECT_EQ(configs.ReserveSlotForNew(slot), ConfigSetOutcome::LimitReached);
  EXPECT_EQ(slot, 12345u);
  EXPECT_EQ(configs.Capacity(), 992u);
  EXPECT_EQ(configs.UsedCount(), 992u);
}

TEST(CameraConfigs, LoadedSetBeyondTheLimitRefusesGrowthButFillsGaps) {
  CameraConfigs configs;
  // More records than the 992 that additions can reach; loading is not held to that limit.
  std::vector<ConfigData> records(1200);
  for (uint32_t i = 0; i < records.size(); ++i) records[i].ConfigName = "Cam " + std::to_string(i);
  Load(configs, records);
  EXPECT_EQ(configs.Capacity(), 1200u);
  EXPECT_EQ(configs.UsedCount(), 1200u);

  uint32_t slot = 0;
  EXPECT_EQ(configs.ReserveSlotForNew(slot), ConfigSetOutcome::LimitReached);
  EXPECT_EQ(configs.Capacity(), 1200u);

  // Freeing a slot makes room without growth, so the reservation succeeds although capacity and
  // used range stay above the limit. The loaded names all begin with Cam, which leaves Config001
  // free.
  ASSERT_EQ(configs.RemoveConfigByName("Cam 7"), ConfigSetOutcome::Done);
  EXPECT_EQ(configs.ReserveSlotForNew(slot), ConfigSetOutcome::Done);
  EXPECT_EQ(slot, 7u);
  EXPECT_EQ(configs.Slot(7).ConfigName, "Config001");
}

TEST(CameraConfigs, GapsAreListedInSlotOrderAndFilledFirst) {
  CameraConfigs configs;
  Add(configs);
  Add(configs);
  Add(configs);
  EXPECT_EQ(Names(configs), (std::vector<std::string>{"Config001", "Config002", "Config003"}));

  ASSERT_EQ(configs.RemoveConfigByName("Config002"), ConfigSetOutcome::Done);
  // Still 3, as slot 2 remains in use behind the gap; row 1 now leads to that slot.
  EXPECT_EQ(configs.UsedCount(), 3u);
  EXPECT_EQ(configs.SlotOfRow(1), 2u);
  EXPECT_FALSE(configs.SlotOfRow(2));

  configs.Slot(1).VideoBitRate = 4096;  // what the removed configuration leaves behind
  uint32_t slot = 0;
  ASSERT_EQ(configs.ReserveSlotForNew(slot), ConfigSetOutcome::Done);
  EXPECT_EQ(slot, 1u);
  // Reserving resets the slot to the defaults, so the 4096 written above does not leak into the
  // new configuration. The slot stays out of the list until it is committed.
  EXPECT_EQ(configs.Slot(1).VideoBitRate, 1024u);
  EXPECT_FALSE(configs.Slot(1).InUse);
  ASSERT_EQ(configs.CommitNewConfig(slot), ConfigSetOutcome::Done);
  EXPECT_EQ(configs.SlotOfRow(1), 1u);
  EXPECT_EQ(Names(configs), (std::vector<std::string>{"Config001", "Config002", "Config003"}));
}

TEST(CameraConfigs, RemovalTrimsTheUsedRangePastEveryGap) {
  CameraConfigs configs;
  for (const char* name : {"A", "B", "C", "D"}) Add(configs, name);
  ASSERT_EQ(configs.RemoveConfigByName("B"), ConfigSetOutcome::Done);
  ASSERT_EQ(configs.RemoveConfigByName("C"), ConfigSetOutcome::Done);
  // The gaps at slots 1 and 2 lie before D and do not shorten the range. Removing D then moves the
  // end back past both of them, from 4 to 1.
  EXPECT_EQ(configs.UsedCount(), 4u);
  ASSERT_EQ(configs.RemoveConfigByName("D"), ConfigSetOutcome::Done);
  EXPECT_EQ(configs.UsedCount(), 1u);
  EXPECT_EQ(configs.RemoveConfigByName("D"), ConfigSetOutcome::NameNotFound);
  // Names are compared with case, so a does not find A, which is still in use.
  EXPECT_EQ(configs.RemoveConfigByName("a"), ConfigSetOutcome::NameNotFound);

  StorageCapacity capacity;
  ASSERT_EQ(configs.RemoveConfigByName("A"), ConfigSetOutcome::Done);
  EXPECT_EQ(configs.UsedCount(), 0u);
  // Removal shortens the used range but does not give capacity back.
  EXPECT_EQ(configs.Capacity(), 8u);
  configs.RecalculateTotals(capacity);
  EXPECT_EQ(capacity.MaxRecordingDurationText, "(Unable to calculate. No configurations added.)");
  EXPECT_EQ(capacity.StorageRequiredText, "(Unable to calculate. No configurations added.)");
}

TEST(CameraConfigs, DuplicateNamesFromAFileRemoveTheFirstSlot) {
  CameraConfigs configs;
  ConfigData twin;
  twin.ConfigName = "Twin";
  ConfigData other = twin;
  // Marks the second record, so that the survivor can be recognised although both have the same
  // name.
  other.NumberOfCamera = 9;
  Load(configs, {twin, other});
  ASSERT_EQ(configs.RemoveConfigByName("Twin"), ConfigSetOutcome::Done);
  EXPECT_EQ(configs.SlotOfRow(0), 1u);
  EXPECT_EQ(configs.Slot(1).NumberOfCamera, 9u);
}

TEST(CameraConfigs, FreedSlotsComeBackWhereTheyWere) {
  CameraConfigs configs;
  for (const char* name : {"A", "B", "C"}) Add(configs, name);
  // Taken as a copy before the slot is freed, to be put back further down.
  const ConfigData c = configs.Slot(2);
  ASSERT_TRUE(configs.FreeSlot(1));
  ASSERT_TRUE(configs.FreeSlot(2));
  EXPECT_EQ(configs.UsedCount(), 1u);  // trimmed past the gap at slot 1
  // FreeSlot reports false both for a slot that is already free and for one outside the capacity.
  EXPECT_FALSE(configs.FreeSlot(2));
  EXPECT_FALSE(configs.FreeSlot(100));
  EXPECT_EQ(configs.RowOfSlot(2), std::nullopt);

  configs.RestoreConfig(2, c);
  // Restoring into slot 2 stretches the used range from 1 to 3 again, and slot 1 stays a gap
  // within it.
  EXPECT_EQ(configs.UsedCount(), 3u);
  EXPECT_EQ(Names(configs), (std::vector<std::string>{"A", "C"}));
  EXPECT_EQ(configs.RowOfSlot(0), 0u);
  EXPECT_EQ(configs.RowOfSlot(2), 1u);
  EXPECT_EQ(configs.RowOfSlot(1), std::nullopt);
  EXPECT_EQ(configs.SlotOfName("C"), 2u);
  EXPECT_EQ(configs.SlotOfName("B"), std::nullopt);
}

TEST(CameraConfigs, CommitOutsideTheUsedRangeIsRefused) {
  CameraConfigs configs;
  // Slot 1 exists within the capacity of 8, so it is the empty used range that causes the refusal;
  // slot 100 lies beyond both.
  EXPECT_EQ(configs.CommitNewConfig(1), ConfigSetOutcome::SlotBeyondUsedRange);
  EXPECT_EQ(configs.CommitNewConfig(100), ConfigSetOutcome::SlotBeyondUsedRange);
  EXPECT_EQ(configs.UsedCount(), 0u);
  EXPECT_FALSE(configs.Slot(1).InUse);
}

TEST(CameraConfigs, ProposedNameIsTheLowestFreeNumber) {
  CameraConfigs configs;
  // Config01 and Config0002 do not block a number, because only the exact three-digit form counts.
  // With Config001 and Config003 taken, 2 is the lowest free one.
  for (const char* name : {"Config001", "Lobby", "Config003", "Config01", "Config0002"})
    Add(configs, name);
  std::string name;
  ASSERT_TRUE(configs.ProposeConfigName(name));
  EXPECT_EQ(name, "Config002");

  EXPECT_FALSE(configs.IsConfigNameAvailable("Config001"));
  EXPECT_TRUE(configs.IsConfigNameAvailable("config001"));
  ASSERT_EQ(configs.RemoveConfigByName("Config001"), ConfigSetOutcome::Done);
  EXPECT_EQ(configs.Slot(0).ConfigName, "Config001");       // a free slot keeps the old name...
  EXPECT_TRUE(configs.IsConfigNameAvailable("Config001"));  // ...but does not hold it
  ASSERT_TRUE(configs.ProposeConfigName(name));
  EXPECT_EQ(name, "Config001");
}

TEST(CameraConfigs, AllThousandNamesTakenLeavesTheDefaultName) {
  // A thousand records use up the names that can be proposed, and Spare takes one more slot that
  // can be freed later. Growing is not possible at this size, so the reservation below depends on
  // that slot.
  std::vector<ConfigData> records(1001);
  for (uint32_t i = 0; i < 1000; ++i) records[i].ConfigName = FormatConfigName(i + 1);
  records[1000].ConfigName = "Spare";
  CameraConfigs configs;
  Load(configs, records);
  EXPECT_EQ(configs.Slot(999).ConfigName, "Config1000");
  std::string name = "untouched";
  EXPECT_FALSE(configs.ProposeConfigName(name));
  EXPECT_EQ(name, "untouched");

  ASSERT_EQ(configs.RemoveConfigByName("Spare"), ConfigSetOutcome::Done);
  uint32_t slot = 0;
  ASSERT_EQ(configs.ReserveSlotForNew(slot), ConfigSetOutcome::Done);
  EXPECT_EQ(slot, 1000u);
  // With no name left to propose, the reservation still succeeds and the slot keeps the default
  // name, which is not checked against the others.
  EXPECT_EQ(configs.Slot(slot).ConfigName, "Config1");
}

TEST(CameraConfigs, SetCapacityKeepsConfigurationsBelowTheNewSize) {
  CameraConfigs configs;
  for (const char* name : {"A", "B", "C"}) Add(configs, name);
  // Written to a slot that is not in use, to show later that shrinking discards its content.
  configs.Slot(5).ConfigName = "stale";

  configs.SetCapacity(2);
  EXPECT_EQ(configs.Capacity(), 2u);
  // The used range is cut along with the capacity, which drops C.
  EXPECT_EQ(configs.UsedCount(), 2u);
  EXPECT_EQ(Names(configs), (std::vector<std::string>{"A", "B"}));

  configs.SetCapacity(10);
  EXPECT_EQ(configs.UsedCount(), 2u);
  // Slots gained by growing again start from the defaults and bring back neither C nor the stale
  // text.
  EXPECT_EQ(configs.Slot(2), ConfigData());
  EXPECT_EQ(configs.Slot(5), ConfigData());
}

TEST(CapacityPlanning, ResultTexts) {
  struct Case {
    const char* name;
    std::vector<ConfigData> records;
    uint32_t available;
    const char* unit;
    double days;
    const char* maxDuration;
    const char* required;
  };
  const char* kNone = "(Unable to calculate. No configurations added.)";
  const char* kOff = "(Recording is not enabled for any of the configurations)";
  // One default configuration needs about 0.011342 TB a day, so 1 TB lasts 1 / 0.011342 = 88.166
  // days and 30 days need 0.340 TB. A TB counts as 1024 GB, which makes 512 GB exactly half. The
  // rows with two special conditions fix their order: zero storage or zero days is answered before
  // an empty set or disabled recording is considered.
  const Case cases[] = {
      {"DefaultsOneTB", {ConfigData()}, 1, "TB", 30, "88.166 days", "0.340 TB"},
      {"Defaults512GB", {ConfigData()}, 512, "GB", 30, "44.083 days", "0.340 TB"},
      {"Defaults1024GBLikeOneTB", {ConfigData()}, 1024, "GB", 30, "88.166 days", "0.340 TB"},
      {"Example2TenTB", {SecondWorkedExample()}, 10, "TB", 30, "136.565 days", "2.197 TB"},
      {"Example2500GB", {SecondWorkedExample()}, 500, "GB", 30, "6.668 days", "2.197 TB"},
      {"RequiredNeverSwitchesUnit", {ConfigData()}, 1, "TB", 0.5, "88.166 days", "0.006 TB"},
      {"NoStorageBeatsEmptySet", {}, 0, "TB", 30, "0 days", kNone},
      {"NoDaysBeatsEmptySet", {}, 1, "TB", 0, kNone, "0 TB"},
      {"NegativeDays", {ConfigData()}, 1, "TB", -2, "88.166 days", "0 TB"},
      {"NothingRecorded", {NothingRecorded(), NothingRecorded()}, 1, "TB", 30, kOff, kOff},
      {"ZeroBeatsNothingRecorded", {NothingRecorded()}, 0, "TB", 0, "0 days", "0 TB"},
      {"Unsigned3000000000TB",
       {ConfigData()},
       3000000000u,
       "TB",
       30,
       "264499154781.742 days",
       "0.340 TB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CameraConfigs configs;
    // With no records the set stays as constructed, which is the empty case.
    if (!c.records.empty()) Load(configs, c.records);
    StorageCapacity capacity;
    capacity.AvailableStorageSpace = c.available;
    capacity.AvailableStorageSpaceUnit = c.unit;
    capacity.ExpectedRecordDurationDays = c.days;
    configs.RecalculateTotals(capacity);
    EXPECT_EQ(capacity.MaxRecordingDurationText, c.maxDuration);
    EXPECT_EQ(capacity.StorageRequiredText, c.required);
  }
}

TEST(CapacityPlanning, TotalSumsOnlyConfigurationsInUse) {
  CameraConfigs configs;
  Add(configs);
  const uint32_t removed = Add(configs);
  // A large number of cameras makes the total plainly wrong if the freed slot were still counted.
  configs.Slot(removed).NumberOfCamera = 1000;
  Add(configs);
  ASSERT_EQ(configs.RemoveConfigByName("Config002"), ConfigSetOutcome::Done);
  configs.Slot(7).InUse = true;  // flagged beyond the used range: not part of the set
  configs.Slot(7).NumberOfCamera = 1000;

  StorageCapacity capacity;
  configs.RecalculateTotals(capacity);
  // Slots 0 and 2 remain, each with the default daily amount. Their sum of 0.022684 TB times 1024
  // is 23.229 GB, the unit chosen for the text.
  EXPECT_DOUBLE_EQ(capacity.TotalStoragePerDayTB, 2 * 0.01134219125378877);
  EXPECT_EQ(capacity.StoragePerDayText, "23.229 GB");

  // The planning follows its inputs without a new total.
  capacity.AvailableStorageSpace = 0;
  configs.RecalculatePlanning(capacity);
  EXPECT_EQ(capacity.MaxRecordingDurationText, "0 days");
}

TEST(CapacityPlanning, InputTexts) {
  struct IntCase {
    const char* text;
    uint32_t value;
  };
  // Reading stops at the first character that does not belong to the number, and no number gives
  // 0. The value is read as a signed 32-bit integer, capped at 2147483647, and then converted to
  // unsigned: -1294967296 + 4294967296 = 3000000000.
  for (const IntCase& c : std::vector<IntCase>{{"12abc", 12},
                                               {"abc", 0},
                                               {"", 0},
                                               {" 7", 7},
                                               {"-1", 4294967295u},
                                               {"-1294967296", 3000000000u},
                                               {"99999999999", 2147483647u}}) {
    EXPECT_EQ(ReadAvailableStorageSpace(c.text), c.value) << c.text;
  }
  struct DecimalCase {
    const char* text;
    double value;
  };
  // The decimal separator is the point, so 7,5 ends at the comma and gives 7; exponents are
  // accepted.
  for (const DecimalCase& c : std::vector<DecimalCase>{
           {"30", 30.0}, {"0.5", 0.5}, {"1e3", 1000.0}, {"7,5", 7.0}, {"", 0.0}, {"days", 0.0}}) {
    EXPECT_DOUBLE_EQ(ReadExpectedRecordDurationDays(c.text), c.value) << c.text;
  }
}

}  // namespace
