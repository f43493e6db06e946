// The project details in the configuration file: the optional Project element.
#include <gtest/gtest.h>

#include <string>

#include "config_file/config_file_commands.h"
#include "config_file/config_file_writer.h"
#include "tests/config_file/config_file_fixture.h"
#include "tests/config_file/scratch_folder.h"

namespace {

// The notes hold a line feed on purpose, so that the escaped form &#10; is covered wherever these
// details are written and read back.
const ProjectDetails kHarbour{"Harbour Gate 4", "Northwind Freight", "J. Lindqvist",
                              "Line one\nLine two"};

// The plan gets one default configuration because a file without configurations is refused on
// load. With site left at its default, no SitePlanning element comes between StorageCapacity and
// Project.
std::string FileWith(const ProjectDetails& project, const SitePlanning& site = {}) {
  Plan plan;
  plan.configs.SetCapacity(1);
  plan.configs.RestoreConfig(0, ConfigData());
  plan.disks = site;
  plan.project = project;
  return ComposePlanFile(plan);
}

// Loads text into a fresh model whose details start as kHarbour.
ProjectDetails LoadedProject(const std::string& text, LoadOutcome expected = LoadOutcome::Loaded) {
  const ScratchFolder folder;
  Plan current;
  current.project = kHarbour;
  PlanReadResult read = LoadConfiguration(folder.Write("plan.xml", text), current);
  EXPECT_EQ(read.Outcome(), expected);
  // Value is read only after a success. After a failure the result is the details of the model
  // that was handed in, so a caller can see whether the failed load touched them.
  return read.Succeeded() ? read.Value().project : current.project;
}

TEST(ProjectElement, PlanWithoutDetailsIsWrittenAsBefore) {
  EXPECT_EQ(FileWith(ProjectDetails{}), FileOf({ConfigData()}));
  // The model starts with kHarbour, so empty details here mean that a file without the element
  // clears them and does not leave the old ones standing.
  EXPECT_EQ(LoadedProject(FileOf({ConfigData()})), ProjectDetails{});
}

TEST(ProjectElement, AnyDetailWritesTheWholeElementLastWithOneLinePerLeaf) {
  const std::string element =
      "<Project>\r\n"
      "<Name>Harbour Gate 4</Name>\r\n"
      "<Customer>Northwind Freight</Customer>\r\n"
      "<PreparedBy>J. Lindqvist</PreparedBy>\r\n"
      "<Notes>Line one&#10;Line two</Notes>\r\n"
      "</Project>\r\n"
      "</ostrelStorageSpaceCalculatorConfig>\r\n";
  EXPECT_TRUE(FileWith(kHarbour).ends_with("</StorageCapacity>\r\n" + element));
  SitePlanning raid6;
  raid6.Level = RaidLevel::Raid6;
  // Changing the level alone is enough to have SitePlanning written, and Project must then follow
  // it and not StorageCapacity.
  EXPECT_TRUE(FileWith(kHarbour, raid6).ends_with("</SitePlanning>\r\n" + element));

  ProjectDetails customerOnly;
  customerOnly.Customer = "Northwind";
  EXPECT_NE(FileWith(customerOnly).find("<Project>\r\n<Name></Name>\r\n<Customer>Northwind"),
            std::string::npos);
}

TEST(ProjectElement, TextsRoundTrip) {
  struct Case {
    const char* name;
    ProjectDetails saved;
    ProjectDetails loaded;
  };
  // Only the control characters come back different from what was saved. Their literal is split
  // into pieces because a hex escape takes all hex digits that follow: "\x01b" in one piece would
  // be a single character.
  const Case cases[] = {
      {"plain", kHarbour, kHarbour},
      {"markup and entities",
       {"A & B <North>", "\"Quotes\" 'too'", "&amp;", "x > y"},
       {"A & B <North>", "\"Quotes\" 'too'", "&amp;", "x > y"}},
      {"letters beyond ASCII",
       {"Caf\xC3\xA9 Nord", "B\xC3\xBCro \xE6\x9D\xB1", "\xE2\x82\xAC", ""},
       {"Caf\xC3\xA9 Nord", "B\xC3\xBCro \xE6\x9D\xB1", "\xE2\x82\xAC", ""}},
      {"line ends and tabs kept",
       {"", "", "", "one\r\ntwo\n\nthree\tfour\n"},
       {"", "", "", "one\r\ntwo\n\nthree\tfour\n"}},
      {"control characters left out",
       {"a\x01"
        "b\x1F"
        "c",
        "", "", ""},
       {"abc", "", "", ""}},
      {"surrounding spaces kept", {"  padded  ", "", "", " "}, {"  padded  ", "", "", " "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = FileWith(c.saved);
    // The closing tag has 8 characters, so its offset plus 9 is the line feed of the \r\n behind
    // it. Notes ending in a raw "\n" would put an earlier "\n<" just before the closing tag and
    // fail here, which shows that line ends inside the text are escaped.
    EXPECT_EQ(file.find("\n<", file.find("<Notes>")), file.find("</Notes>") + 9);
    EXPECT_EQ(LoadedProject(file), c.loaded);
  }
}

TEST(ProjectElement, MissingLeavesAreEmptyAndAFailedLoadKeepsTheDetails) {
  std::string file = FileOf({ConfigData()});
  const std::string after = "</StorageCapacity>\r\n";
  // Adding the length of the searched text moves the insertion point past the line end, to where
  // the writer puts the element when there is no SitePlanning.
  file.insert(file.find(after) + after.size(),
              "<Project>\r\n<Customer>Only</Customer>\r\n</Project>\r\n");
  EXPECT_EQ(LoadedProject(file), (ProjectDetails{"", "Only", "", ""}));
  // The two failures differ in kind: this file is well-formed but its configuration lacks a value,
  // while the next one is no XML at all. The details must survive both.
  EXPECT_EQ(LoadedProject(WithoutLeaf(FileWith(kHarbour), "FrameRate"), LoadOutcome::LoadingError),
            kHarbour);
  EXPECT_EQ(LoadedProject("not a file", LoadOutcome::ReadingError), kHarbour);
}

TEST(ProjectElement, SavedPlanLoadsWithItsDetails) {
  Plan plan;
  uint32_t slot = 0;
  plan.configs.ReserveSlotForNew(slot);
  plan.configs.CommitNewConfig(slot);
  plan.project = kHarbour;
  const ScratchFolder folder;
  const std::string path = folder.File("plan.xml");
  ASSERT_EQ(SaveConfiguration(plan, path), SaveOutcome::Saved);
  // Loading into an empty plan leaves the file as the only source the details can come from.
  PlanReadResult loaded = LoadConfiguration(path, Plan{});
  ASSERT_EQ(loaded.Outcome(), LoadOutcome::Loaded);
  EXPECT_EQ(loaded.Value().project, kHarbour);
}

}  // namespace
