#include "config_file/config_file_commands.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "file_io/file_system_calls.h"
#include "tests/config_file/config_file_fixture.h"
#include "tests/config_file/refused_files.h"
#include "tests/config_file/scratch_folder.h"
#include "tests/file_io/fake_file_system_calls.h"

namespace {

// The model a main window holds, with a few configurations and changed planning inputs.
struct Model {
  // The set and the inputs are kept apart here, while the commands take and return them joined in
  // one Plan; PlanWithUnit and LoadFrom convert between the two.
  CameraConfigs configs;
  StorageCapacity capacity;

  // Checks the reservation with EXPECT rather than ASSERT because a fatal assertion returns from
  // its function, which a constructor does not allow. A reserved slot is filled before it is
  // committed.
  Model() {
    for (const char* name : {"Gate", "Hall", "Yard", "Dock", "Roof"}) {
      uint32_t slot = 0;
      EXPECT_EQ(configs.ReserveSlotForNew(slot), ConfigSetOutcome::Done);
      configs.Slot(slot).ConfigName = name;
      configs.Slot(slot).NumberOfCamera = 3;
      configs.CommitNewConfig(slot);
    }
    // Removing one from the middle leaves four configurations in the order Gate, Yard, Dock, Roof,
    // so the tests also cover a set that has had a removal.
    configs.RemoveConfigByName("Hall");
    capacity.ExpectedRecordDurationDays = 14;
    capacity.AvailableStorageSpace = 20;
    capacity.AvailableStorageSpaceUnit = "GB";
    // The totals depend on both the configurations and the inputs, so they are worked out once
    // both are complete.
    configs.RecalculateTotals(capacity);
  }

  // The scratch folder lives until this returns, so the file is there for the whole read and each
  // load gets a folder of its own.
  LoadOutcome Load(const std::string& text) {
    const ScratchFolder folder;
    return LoadFrom(folder.Write("ConfigData.xml", text));
  }
  // The window's Load: the set and the inputs become the file's only when it reads completely.
  LoadOutcome LoadFrom(const std::string& path) {
    // The plan held so far goes in as the base of the read: what the file leaves out can then keep
    // its present value, as AbsentGroupKeepsWhatTheSlotHeld expects.
    PlanReadResult read = LoadConfiguration(path, PlanWithUnit(capacity.AvailableStorageSpaceUnit));
    if (read.Succeeded()) {
      // This takes the whole plan, configurations included, so it must come before the move on the
      // next line, which empties the plan of its set.
      capacity = CapacityPlanningOf(read.Value());
      configs = std::move(read.Value().configs);
    }
    return read.Outcome();
  }
  // The plan with the unit that the window shows.
  Plan PlanWithUnit(const std::string& unit) const {
    // The unit comes from the argument and not from capacity, so a test can save with a unit other
    // than the model's own GB. The two empty groups get their default values.
    return {configs,
            {capacity.AvailableStorageSpace, capacity.ExpectedRecordDurationDays, unit},
            {},
            {}};
  }
};

void ExpectSameSet(const CameraConfigs& actual, const CameraConfigs& expected) {
  // Fatal, because the loop below indexes both sets by the expected capacity. It leaves only this
  // helper, though; the calling test goes on.
  ASSERT_EQ(actual.Capacity(), expected.Capacity());
  EXPECT_EQ(actual.UsedCount(), expected.UsedCount());
  // Goes by slot and not by row, so unused slots are compared too and a refused load that touched
  // one would show.
  for (uint32_t slot = 0; slot < expected.Capacity(); ++slot)
    EXPECT_EQ(actual.Slot(slot), expected.Slot(slot)) << slot;
}

std::vector<std::string> Names(const CameraConfigs& configs) {
  std::vector<std::string> names;
  // The condition both fetches the slot and ends the loop: the first row without a slot is the end
  // of the list. Names therefore come in the order of the rows, whatever slots they occupy.
  for (uint32_t row = 0; const auto slot = configs.SlotOfRow(row); ++row)
    names.push_back(configs.Slot(*slot).ConfigName);
  return names;
}

// All other members keep their defaults, and FileOf marks the record as in use before writing it.
ConfigData Named(const std::string& name) {
  ConfigData c;
  c.ConfigName = name;
  return c;
}

TEST(LoadConfiguration, FileReplacesTheSetAndThePlanningInputs) {
  Model model;
  // The unit is written in lower case to show that it is matched without regard to case and then
  // held as "TB".
  ASSERT_EQ(model.Load(FileOf({Named("North"), Named("South")}, 512, "tb", 0.5)),
            LoadOutcome::Loaded);
  // The capacity follows the file as well: two slots, though the model had room for more before
  // the load.
  EXPECT_EQ(model.configs.Capacity(), 2u);
  EXPECT_EQ(model.configs.UsedCount(), 2u);
  EXPECT_EQ(Names(model.configs), (std::vector<std::string>{"North", "South"}));
  EXPECT_EQ(model.capacity.ExpectedRecordDurationDays, 0.5);
  EXPECT_EQ(model.capacity.AvailableStorageSpace, 512u);
  EXPECT_EQ(model.capacity.AvailableStorageSpaceUnit, "TB");
  EXPECT_EQ(model.capacity.StoragePerDayText, "23.229 GB");
  // 512 TB counts as 512 * 1024 = 524288 GB, and divided by the unrounded daily amount, about
  // 23.2288 GB, that gives 22570.595 days. Dividing by the 23.229 shown above would give a
  // slightly smaller number.
  EXPECT_EQ(model.capacity.MaxRecordingDurationText, "22570.595 days");
}

TEST(LoadConfiguration, AbsentGroupKeepsWhatTheSlotHeld) {
  // The name is in the group that is taken out, so "Loaded" never reaches the reader and the name
  // must come from the slot.
  const std::string file = WithoutGroup(FileOf({Named("Loaded")}), "CameraProperties");
  Model model;
  ASSERT_EQ(model.Load(file), LoadOutcome::Loaded);
  EXPECT_EQ(Names(model.configs), (std::vector<std::string>{"Gate"}));
  EXPECT_EQ(model.configs.Slot(0).NumberOfCamera, 3u);

  Model empty;
  // With no earlier slot to fall back on, the configuration gets the default name for its place,
  // "Config1".
  empty.configs = CameraConfigs();
  ASSERT_EQ(empty.Load(file), LoadOutcome::Loaded);
  EXPECT_EQ(Names(empty.configs), (std::vector<std::string>{"Config1"}));
}

TEST(LoadConfiguration, UnitTextSelectsAUnitByItsBeginning) {
  struct Case {
    const char* name;
    std::string file;
    const char* unit;
  };
  const std::string file = FileOf({ConfigData()});
  // The file's text has to be a beginning of a unit, not the other way round: "G" begins "GB", but
  // "TBytes" is longer than "TB" and selects nothing. The model holds GB before each load, and GB
  // is also the result wherever no unit is selected.
  const Case cases[] = {
      {"LowerCase", WithLeaf(file, "AvailableStorageSpaceUnit", "tb"), "TB"},
      {"FirstLetter", WithLeaf(file, "AvailableStorageSpaceUnit", "G"), "GB"},
      {"NoUnitBeginsSo", WithLeaf(file, "AvailableStorageSpaceUnit", "PB"), "GB"},
      {"Longer", WithLeaf(file, "AvailableStorageSpaceUnit", "TBytes"), "GB"},
      {"Empty", WithLeaf(file, "AvailableStorageSpaceUnit", ""), "GB"},
      {"NoStorageCapacity", WithoutGroup(file, "StorageCapacity"), "GB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Model model;
    ASSERT_EQ(model.Load(c.file), LoadOutcome::Loaded);
    EXPECT_EQ(model.capacity.AvailableStorageSpaceUnit, c.unit);
  }
}

TEST(LoadConfiguration, FailedLoadChangesNothing) {
  const std::string three = FileOf({Named("A"), Named("B"), Named("C")}, 9, "TB", 2);
  struct Case {
    const char* name;
    std::string text;
    LoadOutcome outcome;
  };
  // A well-formed file that lacks a required leaf gives LoadingError; text that does not parse
  // gives ReadingError. The leaf index is 0-based, so 1 is the second configuration, which fails
  // after the first has been read. Cutting 20 bytes lands inside the closing tag of the root, so
  // every configuration is whole and only the document is not.
  const Case cases[] = {
      {"SecondOfThreeWithoutFrameRate", WithoutLeaf(three, "FrameRate", 1),
       LoadOutcome::LoadingError},
      {"StorageCapacityWithoutUnit", WithoutLeaf(three, "AvailableStorageSpaceUnit"),
       LoadOutcome::LoadingError},
      {"Truncated", three.substr(0, three.size() - 20), LoadOutcome::ReadingError},
      {"NotXml", "\x89PNG\r\n\x1a\n", LoadOutcome::ReadingError},
      {"Empty", "", LoadOutcome::ReadingError},
      {"NoConfigData", "<a><CameraConfigs/>" + three.substr(three.find("<StorageCapacity>")),
       LoadOutcome::ReadingError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Model model;
    const Model before;
    EXPECT_EQ(model.Load(c.text), c.outcome);
    ExpectSameSet(model.configs, before.configs);
    EXPECT_EQ(model.capacity, before.capacity);
  }
  Model model;
  const ScratchFolder folder;
  EXPECT_EQ(model.LoadFrom(folder.File("missing.xml")), LoadOutcome::ReadingError);
}

// The file of one configuration "North", with its parts to build variants from.
struct NorthFile {
  // The order of these members matters: they are initialized as declared, and body is cut from
  // text by the length of declaration. This relies on the writer starting its file with exactly
  // this declaration.
  std::string text = FileOf({Named("North")});
  std::string declaration = R"(<?xml version="1.0"?>)";
  std::string body = text.substr(declaration.size());  // from the CR LF after the declaration
  std::string WithName(const std::string& name) const { return WithLeaf(text, "ConfigName", name); }
  // body starts with the CR LF that followed the declaration, so its two characters are dropped
  // and written anew before the inserted text.
  std::string AfterDeclaration(const std::string& inserted) const {
    return declaration + "\r\n" + inserted + body.substr(2);
  }
};

TEST(LoadConfiguration, MalformedDocumentsAreRefusedAndChangeNothing) {
  const NorthFile f;
  std::string secondRoot = f.text + "<ostrelStorageSpaceCalculatorConfig/>\r\n";
  // Each text breaks one rule of XML or uses something the reader refuses, such as a document
  // type. C3 must be followed by a byte from 80 to BF, which 28 is not; C0 AF is a two-byte form
  // of "/", which has to be one byte; E2 82 is the start of a three-byte character. The texts
  // holding zero bytes are built with an explicit length, as a plain literal would end at the
  // first zero.
  const std::pair<const char*, std::string> cases[] = {
      {"InvalidUtf8", f.WithName("Nor\xC3\x28th")},
      {"OverlongUtf8", f.WithName("Nor\xC0\xAFth")},
      {"Utf8CutAtTheEnd", f.text + "\xE2\x82"},
      {"UndefinedEntity", f.WithName("a&nbsp;b")},
      {"ReferenceWithoutSemicolon", f.WithName("a&amp b")},
      {"ControlCharacter", f.WithName("North\x01")},
      {"NulCharacter", f.WithName(std::string("North\0", 6))},
      {"ControlCharacterReference", f.WithName("North&#1;")},
      {"SurrogateReference", f.WithName("North&#xD800;")},
      {"SecondRootElement", secondRoot},
      {"TextAfterRoot", f.text + "North"},
      {"ElementAfterRootInside", f.text + "<CameraConfigs><ConfigData/></CameraConfigs>"},
      {"TextBeforeRoot", f.AfterDeclaration("North")},
      {"CDataOutsideRoot", f.AfterDeclaration("<![CDATA[x]]>")},
      {"CommentBeforeDeclaration", "<!-- plan -->" + f.text},
      {"BlankBeforeDeclaration", " " + f.text},
      {"DeclarationInsideRoot", f.WithName("<?xml version=\"1.0\"?>North")},
      {"DeclarationWithoutVersion", "<?xml encoding=\"UTF-8\"?>" + f.body},
      {"OtherEncoding", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + f.body},
      {"DocumentTypeDeclaration",
       f.AfterDeclaration("<!DOCTYPE r [<!ENTITY inside \"expanded\">]>\r\n")},
      {"DocumentTypeOfOtherFile", f.AfterDeclaration("<!DOCTYPE r SYSTEM \"/etc/hostname\">\r\n")},
      {"EntityExpansion",
       f.AfterDeclaration("<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>")},
      {"DoubleHyphenInComment", f.WithName("North<!-- a -- b -->")},
      {"CDataEndInText", f.WithName("North]]>")},
      {"LessThanInAttribute", f.WithName("<b title=\"<\">North</b>")},
      {"UnclosedComment", f.WithName("North<!-- ")},
      {"Utf16", std::string("\xFF\xFE<\0a\0/\0>\0", 10)},
  };
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    Model model;
    const Model before;
    EXPECT_EQ(model.Load(text), LoadOutcome::ReadingError);
    ExpectSameSet(model.configs, before.configs);
    EXPECT_EQ(model.capacity, before.capacity);
  }
}

TEST(LoadConfiguration, WellFormedVariantsLoad) {
  const NorthFile f;
  std::string lineFeeds;
  std::string indented;
  // Builds both variants in one pass: one without any CR, the other with blanks and a tab after
  // every LF. The leaf values hold no line breaks, so neither variant changes a value.
  for (char c : f.text) {
    if (c != '\r') lineFeeds += c;
    indented += c;
    if (c == '\n') indented += "  \t";
  }
  struct Case {
    const char* name;
    std::string text;
    const char* configName = "North";
  };
  // In the CDATA case ending in three brackets, the last two and the ">" close the section, so one
  // bracket belongs to the name. The references 78, 6F and 72 spell "Nor". F4 8F BF BF is
  // U+10FFFF, the last code point there is.
  const Case cases[] = {
      {"AsWritten", f.text},
      {"ByteOrderMark", "\xEF\xBB\xBF" + f.text},
      {"EncodingNamed", R"(<?xml version="1.0" encoding="UTF-8"?>)" + f.body},
      {"EncodingLowerCaseStandalone",
       "<?xml version='1.0' encoding='utf-8' standalone='yes' ?>" + f.body},
      {"NoDeclaration", f.body.substr(2)},
      {"CharacterReferences", f.WithName("&#78;&#x6F;&#x72;th")},
      {"CData", f.WithName("<![CDATA[North]]>")},
      {"CDataWithMarkup", f.WithName("<![CDATA[<N> & ]]]>"), "<N> & ]"},
      {"CommentsInsideRoot", f.WithName("Nor<!-- - -->th")},
      {"CommentsAndInstructionsAroundRoot",
       f.AfterDeclaration("<!-- plan -->\r\n<?editor x?>") + "<!-- end --><?done?>\r\n"},
      {"LineFeeds", lineFeeds},
      {"Indented", indented},
      {"LargestCodePoint", f.WithName("\xF4\x8F\xBF\xBF"), "\xF4\x8F\xBF\xBF"},
      {"GreaterThanInText", f.WithName("a > b ]] c"), "a > b ]] c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Model model;
    ASSERT_EQ(model.Load(c.text), LoadOutcome::Loaded);
    EXPECT_EQ(Names(model.configs), (std::vector<std::string>{c.configName}));
  }
}

TEST(LoadConfiguration, LargeAndDeepFilesLoad) {
  Model model;
  ASSERT_EQ(model.Load(FileOf(std::vector<ConfigData>(1200))), LoadOutcome::Loaded);
  EXPECT_EQ(model.configs.UsedCount(), 1200u);
  uint32_t slot = 0;
  // The limit applies to adding, not to loading: a file may bring in 1200 configurations, after
  // which no slot can be reserved and the refused request leaves the capacity as it was.
  EXPECT_EQ(model.configs.ReserveSlotForNew(slot), ConfigSetOutcome::LimitReached);
  EXPECT_EQ(model.configs.Capacity(), 1200u);

  // The root is named "a" and each configuration is empty, so this also shows that neither the
  // root's name nor any group is required. The text is about 13 MB, well below the size limit.
  std::string million = "<a><CameraConfigs>";
  for (int i = 0; i < 1000000; ++i) million += "<ConfigData/>";
  million += "</CameraConfigs></a>";
  ASSERT_EQ(model.Load(million), LoadOutcome::Loaded);
  EXPECT_EQ(model.configs.UsedCount(), 1000000u);

  // A reader that called itself once per level could run out of stack at this depth. The nest is
  // placed in a name, where its inner text becomes the value, and ahead of the configurations,
  // where it is an element to pass over.
  const int depth = 200000;
  std::string deep;
  for (int i = 0; i < depth; ++i) deep += "<d>";
  deep += "Deep";
  for (int i = 0; i < depth; ++i) deep += "</d>";
  std::string file = WithLeaf(FileOf({ConfigData()}), "ConfigName", deep);
  file.insert(file.find("<CameraConfigs>"), deep);
  ASSERT_EQ(model.Load(file), LoadOutcome::Loaded);
  EXPECT_EQ(Names(model.configs), (std::vector<std::string>{"Deep"}));
}

// Thousands of configurations are read in parts at once, one thread a part: each lands in its
// slot, the values out of range are named with their configurations as in a plan of only
// those, and a leaf missing in the first, a middle or the last configuration refuses the file.
TEST(LoadConfiguration, ThousandsAreReadInPartsAsOneByOne) {
  std::vector<ConfigData> records(9000);
  for (size_t i = 0; i < records.size(); ++i) records[i].ConfigName = "Camera " + std::to_string(i);
  // Only these three write a RetentionDays leaf, so leaves 0 and 1 belong to records 10 and 5000
  // in the large file and to the first two in the small one. Every record has a NumberOfCamera
  // leaf, so there the index is the record's own position: 8990 in one file, 2 in the other.
  const size_t odd[] = {10, 5000, 8990};
  for (size_t i : odd) records[i].RetentionDays = 5;
  const auto withOddValues = [](std::string file, int last) {
    file = WithLeaf(file, "RetentionDays", "0", 0);
    file = WithLeaf(file, "RetentionDays", "x", 1);
    return WithLeaf(file, "NumberOfCamera", "-5", last);
  };
  const std::string file = withOddValues(FileOf(records), 8990);
  const std::string few = withOddValues(FileOf({records[10], records[5000], records[8990]}), 2);
  const ScratchFolder folder;
  PlanReadResult read = LoadConfiguration(folder.Write("many.xml", file), Plan{});
  const PlanReadResult readFew = LoadConfiguration(folder.Write("few.xml", few), Plan{});
  ASSERT_TRUE(read.Succeeded());
  ASSERT_TRUE(readFew.Succeeded());
  std::vector<std::string> names;
  for (const ConfigData& record : records) names.push_back(record.ConfigName);
  EXPECT_EQ(Names(read.Value().configs), names);
  EXPECT_EQ(read.Value().configs.Slot(8990).NumberShown(&ConfigData::NumberOfCamera), "-5");
  std::vector<std::string> problems;
  std::vector<std::string> problemsOfFew;
  for (const PlanValueProblem& problem : read.Problems()) problems.push_back(problem.Text());
  for (const PlanValueProblem& problem : readFew.Problems())
    problemsOfFew.push_back(problem.Text());
  EXPECT_EQ(problems.size(), 3u);
  // Equal texts in equal order mean that the problems found by the separate parts are joined in
  // the order of the file, each with the right configuration's name.
  EXPECT_EQ(problems, problemsOfFew);

  for (int missing : {0, 4500, 8999}) {
    SCOPED_TRACE(missing);
    Model model;
    const CameraConfigs before = model.configs;
    EXPECT_EQ(model.Load(WithoutLeaf(file, "FrameRate", missing)), LoadOutcome::LoadingError);
    ExpectSameSet(model.configs, before);
  }
}

// A count that no count holds is kept as written (the count 0), disk inputs are brought into
// range; the values outside the inputs' ranges are listed as the file wrote them ("-5").
TEST(LoadConfiguration, ValuesOutsideTheirRangesAreListedAsTheFileHeldThem) {
  std::string file = WithLeaf(FileOf({Named("North"), Named("South")}), "NumberOfCamera", "-5", 1);
  file = WithLeaf(file, "ExpectedRecordDurationDays", "-2");
  file.insert(file.find("</ostrelStorageSpaceCalculatorConfig>"),
              "<SitePlanning>\r\n<DiskSizeTB>150</DiskSizeTB>\r\n</SitePlanning>\r\n");
  const ScratchFolder folder;
  PlanReadResult read = LoadConfiguration(folder.Write("odd.xml", file), Plan{});
  ASSERT_TRUE(read.Succeeded());
  EXPECT_EQ(read.Value().configs.Slot(1).NumberOfCamera, 0u);
  EXPECT_EQ(read.Value().configs.Slot(1).NumberShown(&ConfigData::NumberOfCamera), "-5");
  // Unlike the count, this input can hold a negative number, so -2 stays as read and is only
  // reported.
  EXPECT_EQ(read.Value().planning.ExpectedRecordDurationDays, -2.0);
  EXPECT_EQ(read.Value().disks.DiskSizeTB, 100.0);
  std::vector<std::string> texts;
  for (const PlanValueProblem& problem : read.Problems()) texts.push_back(problem.Text());
  // Problems come in the order configurations, planning inputs, disk inputs. Only the disk size
  // was changed to fit, so only its text ends with the value taken.
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "South: Number of Cameras is -5, allowed 0 to 65000",
                       "Expected Recording Duration is -2, allowed 0 to 100000 days",
                       "Disk Size is 150, allowed 0.5 to 100 TB, one decimal, taken as 100"}));

  EXPECT_TRUE(LoadConfiguration(folder.Write("fine.xml", FileOf({Named("North")})), Plan{})
                  .Problems()
                  .empty());
}

TEST(LoadConfiguration, EveryRefusalNamesItsReason) {
  const ScratchFolder folder;
  for (const RefusedFile& file : RefusedFiles()) {
    SCOPED_TRACE(file.name);
    const PlanReadResult read = LoadConfiguration(Place(file, folder.Path()), Plan{});
    // Failure() is read only once the load is known to have failed; a file that loads ends the
    // test here.
    ASSERT_FALSE(read.Succeeded());
    EXPECT_EQ(read.Failure().outcome, file.outcome);
    EXPECT_EQ(read.Failure().reason, file.reason);
  }
}

// A pipe is read as a file is, up to the same limit; the writer learns that the rest is not
// wanted rather than filling the reader's memory.
TEST(LoadConfiguration, PipesAreReadUpToTheLimit) {
  const ScratchFolder folder;
  const std::string fifo = folder.File("plan.fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Opening a pipe for writing blocks until a reader opens it, so the writer needs its own thread.
  // The inner lambda copies the path and the text, since the caller's temporary text is gone
  // before the thread is done with it.
  const auto writeIntoFifo = [&fifo](const std::string& text, size_t repeat) {
    return std::thread([fifo, text, repeat] {
      // Once the reader closes its end, a write would raise SIGPIPE and end the whole test
      // program; ignored, it makes fwrite come up short and the loop stops.
      std::signal(SIGPIPE, SIG_IGN);
      std::FILE* out = std::fopen(fifo.c_str(), "wb");
      for (size_t i = 0; out != nullptr && i < repeat; ++i) {
        if (std::fwrite(text.data(), 1, text.size(), out) != text.size()) break;
      }
      if (out != nullptr) std::fclose(out);
    });
  };
  std::thread writer = writeIntoFifo(FileOf({Named("Piped")}), 1);
  PlanReadResult read = LoadConfiguration(fifo, Plan{});
  // Joined before any ASSERT, because returning from the test with a thread still joinable would
  // terminate the program. The same holds for assigning a new thread to writer below.
  writer.join();
  ASSERT_TRUE(read.Succeeded());
  EXPECT_EQ(Names(read.Value().configs), (std::vector<std::string>{"Piped"}));

  // Pieces of 1 MiB, two more than the limit of 256, so 258 MiB are on offer. The join returns
  // only if the reader closes the pipe after refusing, as the writer would otherwise stay blocked.
  writer = writeIntoFifo(std::string(1 << 20, ' '), (kMaxPlanFileBytes >> 20) + 2);
  const PlanReadResult endless = LoadConfiguration(fifo, Plan{});
  writer.join();
  ASSERT_FALSE(endless.Succeeded());
  EXPECT_EQ(endless.Failure().reason, "too large: a plan file holds at most 256 MiB");
}

TEST(SaveConfiguration, WritesWhatLoadsBack) {
  const Model saved;
  const ScratchFolder folder;
  const std::string path = folder.File("ConfigData.xml");
  ASSERT_EQ(SaveConfiguration(saved.PlanWithUnit("TB"), path), SaveOutcome::Saved);

  Model loaded;
  // Starts from an empty set, so every name found after the load came from the file. The file has
  // four slots for the four configurations in use.
  loaded.configs = CameraConfigs();
  ASSERT_EQ(loaded.LoadFrom(path), LoadOutcome::Loaded);
  EXPECT_EQ(Names(loaded.configs), (std::vector<std::string>{"Gate", "Yard", "Dock", "Roof"}));
  EXPECT_EQ(loaded.configs.Capacity(), 4u);
  EXPECT_EQ(loaded.capacity.AvailableStorageSpaceUnit, "TB");  // the unit the window showed
  EXPECT_EQ(loaded.capacity.AvailableStorageSpace, 20u);
}

TEST(SaveConfiguration, EmptySetOrUnwritablePathIsReported) {
  const ScratchFolder folder;
  const Plan empty;
  EXPECT_EQ(SaveConfiguration(empty, folder.File("c.xml")), SaveOutcome::NothingToSave);
  // Nothing to save means that no file is made at all, not an empty one.
  EXPECT_EQ(folder.EntryCount(), 0u);
  const Model model;
  const SaveResult missingFolder = SaveConfiguration(model.PlanWithUnit("TB"),
                                                     folder.File("missing/c.xml"));
  EXPECT_EQ(missingFolder.outcome, SaveOutcome::WriteFailed);
  EXPECT_EQ(missingFolder.error, ENOENT);
}

TEST(SaveConfiguration, DiskFullHalfWayKeepsThePreviousFile) {
  const Model model;
  const ScratchFolder folder;
  const std::string path = folder.Write("ConfigData.xml", "previous");
  FakeFileSystemCalls disk;
  disk.bytesUntilFull = 2000;  // of about 6,000
  {
    // The fake is in force only within this block; the checks after it read the folder through the
    // real calls.
    const file_io::ScopedFileSystemCalls installed(disk);
    const SaveResult full = SaveConfiguration(model.PlanWithUnit("TB"), path);
    EXPECT_EQ(full.outcome, SaveOutcome::WriteFailed);
    EXPECT_EQ(full.error, ENOSPC);
  }
  EXPECT_EQ(ReadBytes(path), "previous");
  // Just the previous file is left: the partly written one has been removed. Without a rename the
  // old content was never at risk.
  EXPECT_EQ(folder.EntryCount(), 1u);
  EXPECT_EQ(std::count(disk.calls.begin(), disk.calls.end(), "rename"), 0);
}

TEST(SaveConfiguration, FileIsFlushedBeforeItReplacesThePreviousOne) {
  const Model model;
  const ScratchFolder folder;
  const std::string path = folder.Write("ConfigData.xml", "previous");
  FakeFileSystemCalls disk;
  {
    const file_io::ScopedFileSystemCalls installed(disk);
    ASSERT_EQ(SaveConfiguration(model.PlanWithUnit("TB"), path), SaveOutcome::Saved);
  }
  // Guards the iterator arithmetic below and leaves room for at least one write ahead of the last
  // three calls.
  ASSERT_GE(disk.calls.size(), 4u);
  EXPECT_EQ(disk.calls.front(), "write");
  // The data must be on disk before the rename, or a crash could leave the new name on incomplete
  // content. The folder is synced last so that the rename itself lasts.
  EXPECT_EQ(std::vector<std::string>(disk.calls.end() - 3, disk.calls.end()),
            (std::vector<std::string>{"sync file", "rename", "sync folder"}));
  EXPECT_EQ(std::count(disk.calls.begin(), disk.calls.end(), "sync file"), 1);
  EXPECT_NE(ReadBytes(path), "previous");
}

TEST(SaveConfiguration, PathGetsTheExtensionUnlessItHoldsIt) {
  struct Case {
    const char* chosen;
    const char* path;
  };
  // The extension counts wherever it stands in the path, so "plans.xml.d/sites.txt" stays as
  // chosen, and it is matched by case, so "SITES.XML" gets a second one.
  for (const Case& c : std::vector<Case>{{"sites", "sites.xml"},
                                         {"sites.xml", "sites.xml"},
                                         {"sites.txt", "sites.txt.xml"},
                                         {"plans.xml.d/sites.txt", "plans.xml.d/sites.txt"},
                                         {"SITES.XML", "SITES.XML.xml"}}) {
    EXPECT_EQ(ConfigFileSavePath(c.chosen), c.path) << c.chosen;
  }
}

}  // namespace
