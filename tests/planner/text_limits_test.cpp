// Texts longer than a plan keeps: cut where a plan is read (a file is untrusted and may hold a
// name of any length), named in the Load message, and cut where they are typed as well.
#include "planner/text_limits.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "config_file/config_file_commands.h"
#include "planner/plan_session.h"

namespace {

using planner::CutToLength;
using planner::kMaxConfigNameLength;
using planner::PlanSession;

TEST(TextLimits, ATextIsCutAtACharactersBoundaryCountedAsTextFieldsCountIt) {
  const std::string clef = "\xF0\x9D\x84\x9E";  // U+1D11E: two UTF-16 code units
  struct Case {
    std::string text;
    size_t units;
    std::string kept;
  };
  const Case cases[] = {
      {"abcdef", 3, "abc"},
      {"abc", 3, "abc"},
      {"\xC3\xA9\xC3\xA9\xC3\xA9", 2, "\xC3\xA9\xC3\xA9"},  // é: two bytes, one unit
      {"a" + clef, 2, "a"},                                 // the clef would need a third
      {"a" + clef, 3, "a" + clef},
      {"", 5, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(CutToLength(c.text, c.units), c.kept) << c.text;
}

TEST(TextLimits, AnOverlongNameOrProjectTextFromAFileIsCutAndNamedInTheLoadMessage) {
  Plan plan;
  plan.configs.SetCapacity(CameraConfigs::kGrowthStep);
  ConfigData shortName;
  shortName.ConfigName = "Entrance";
  ConfigData longName;
  longName.ConfigName = std::string(100'000, 'n');
  plan.configs.RestoreConfig(0, shortName);
  plan.configs.RestoreConfig(1, longName);
  plan.project.Notes = std::string(kMaxProjectNotesLength + 1, 'x');
  const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                     ("planner-long-" + std::to_string(::getpid()) + ".xml");
  ASSERT_EQ(SaveConfiguration(plan, file.string()), SaveOutcome::Saved);

  PlanSession session;
  const planner::Outcome opened = session.Open(file.string(), "long.xml");
  std::filesystem::remove(file);
  ASSERT_TRUE(opened.DidChange());
  const CameraConfigs& configs = session.Current().configs;
  EXPECT_EQ(configs.Slot(0).ConfigName, "Entrance");
  EXPECT_EQ(configs.Slot(1).ConfigName, std::string(kMaxConfigNameLength, 'n'));
  EXPECT_EQ(session.Current().project.Notes, std::string(kMaxProjectNotesLength, 'x'));
  ASSERT_EQ(opened.messages.size(), 1u);
  EXPECT_EQ(opened.messages.front().text,
            "Texts longer than a plan keeps were cut:\n"
            "the name of configuration 2: 100000 characters, the first 200 kept\n"
            "the project's notes: 4001 characters, the first 4000 kept");
}

TEST(TextLimits, ANameTypedLongerThanAPlanKeepsIsCutAsAFileIsRead) {
  PlanSession session;
  ConfigData record;
  record.ConfigName = std::string(kMaxConfigNameLength + 50, 'a');
  ASSERT_TRUE(session.Add(record).DidChange());
  ASSERT_TRUE(session.Rename(0, std::string(kMaxConfigNameLength + 9, 'b')).DidChange());
  EXPECT_EQ(session.Current().configs.Slot(0).ConfigName, std::string(kMaxConfigNameLength, 'b'));
}

}  // namespace
