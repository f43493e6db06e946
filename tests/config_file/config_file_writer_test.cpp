#include "config_file/config_file_writer.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/config_file/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

// Ends each line, the last one included, with a carriage return and a line feed, as the writer
// does.
std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

std::vector<ConfigData> InUse(std::vector<ConfigData> records) {
  for (ConfigData& record : records) record.InUse = true;
  return records;
}

// One record takes 35 lines and the frame around the records 10, which gives the 45 lines spelled
// out here.
TEST(ConfigFileWriter, DefaultSetWritesTheFortyFiveLines) {
  const std::string expected = Lines({
      R"(<?xml version="1.0"?>)",
      "<ostrelStorageSpaceCalculatorConfig>",
      "<CameraConfigs>",
      "<ConfigData>",
      "<CameraProperties>",
      "<ConfigName>Config1</ConfigName>",
      "<NumberOfCamera>1</NumberOfCamera>",
      "<VidResolution>720 x 576 (DV PAL)</VidResolution>",
      "<FrameRate>25</FrameRate>",
      "<VidEncoding>H.264</VidEncoding>",
      "<AutoCalBitRate>1</AutoCalBitRate>",
      "<VideoBitRate>1024</VideoBitRate>",
      "</CameraProperties>",
      "<RecordingMode>",
      "<RecordingMode>Continuous</RecordingMode>",
      "<HoursPerDay>24</HoursPerDay>",
      "<PreAlarmDuration>30</PreAlarmDuration>",
      "<PostAlarmDuration>30</PostAlarmDuration>",
      "</RecordingMode>",
      "<Alarms>",
      "<AlarmsPerHours>0</AlarmsPerHours>",
      "<SaveAlarmImageEnabled>No</SaveAlarmImageEnabled>",
      "<SaveImageForPercentAlarms>50</SaveImageForPercentAlarms>",
      "</Alarms>",
      "<VideoAnalyticsMetaData>",
      "<MetaDataRecordingEnabled>No</MetaDataRecordingEnabled>",
      "<Objects>",
      "<MetaDataRecordFrameRate>12</MetaDataRecordFrameRate>",
      "<ObjExistancePercent>50</ObjExistancePercent>",
      "<AvgNumOfObjects>2</AvgNumOfObjects>",
      "</Objects>",
      "<Motion>",
      "<MotionRecordEnabled>No</MotionRecordEnabled>",
      "<MotionRecordFrameRate>2</MotionRecordFrameRate>",
      "<MotionRecordGridSize>16 X 16</MotionRecordGridSize>",
      "</Motion>",
      "</VideoAnalyticsMetaData>",
      "</ConfigData>",
      "</CameraConfigs>",
      "<StorageCapacity>",
      "<ExpectedRecordDurationDays>30.000000</ExpectedRecordDurationDays>",
      "<AvailableStorageSpace>1</AvailableStorageSpace>",
      "<AvailableStorageSpaceUnit>TB</AvailableStorageSpaceUnit>",
      "</StorageCapacity>",
      "</ostrelStorageSpaceCalculatorConfig>",
  });
  const ScratchFolder folder;
  const std::vector<ConfigData> slots = InUse({ConfigData()});
  const std::string path = folder.File("ConfigData.xml");
  ASSERT_TRUE(WriteConfigFile(slots.data(), 1, 1, "TB", path, 30.0));
  EXPECT_EQ(ReadBytes(path), expected);
  // A temporary file left beside the target would raise the count to 2.
  EXPECT_EQ(folder.EntryCount(), 1u);
}

TEST(ConfigFileWriter, RendersValuesAndSkipsFreeSlots) {
  std::vector<ConfigData> slots = InUse(std::vector<ConfigData>(3));
  slots[0].ConfigName = "Doors & <Gates>";
  slots[0].AutoCalBitRate = false;
  slots[0].VideoBitRate = 4294967295u;
  slots[1].ConfigName = "Free slot";
  slots[1].InUse = false;
  slots[2].ConfigName = "";

  const std::string text = ComposeConfigFile(slots.data(), 3, 3000000000u, "GB", 0.5);
  EXPECT_NE(text.find("\r\n<ConfigName>Doors &amp; &lt;Gates&gt;</ConfigName>\r\n"),
            std::string::npos);
  EXPECT_NE(text.find("\r\n<AutoCalBitRate>0</AutoCalBitRate>\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\n<VideoBitRate>4294967295</VideoBitRate>\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\n<ConfigName></ConfigName>\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\n<ExpectedRecordDurationDays>0.500000</ExpectedRecordDurationDays>\r\n"),
            std::string::npos);
  EXPECT_NE(text.find("\r\n<AvailableStorageSpace>3000000000</AvailableStorageSpace>\r\n"),
            std::string::npos);
  EXPECT_NE(text.find("\r\n<AvailableStorageSpaceUnit>GB</AvailableStorageSpaceUnit>\r\n"),
            std::string::npos);
  EXPECT_EQ(text.find("Free slot"), std::string::npos);

  size_t lines = 0;
  for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2))
    ++lines;
  EXPECT_EQ(lines, 10u + 35u * 2u);
  EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1);
}

TEST(ConfigFileWriter, TextsLargerThanTheWriteBlock) {
  // Names far beyond the writer's block size, mostly characters that grow when escaped.
  std::vector<ConfigData> slots = InUse(std::vector<ConfigData>(3));
  std::string name;
  std::string escaped;
  // Four characters grow to 14 in each round, so a name of 200000 bytes takes 700000 bytes in the
  // file.
  for (int i = 0; i < 50000; ++i) name += "a&<>", escaped += "a&amp;&lt;&gt;";
  for (ConfigData& slot : slots) slot.ConfigName = name;
  slots[1].RecordingMode = name;

  const ScratchFolder folder;
  const std::string path = folder.File("large.xml");
  ASSERT_TRUE(WriteConfigFile(slots.data(), 3, 1, "TB", path, 30.0));
  const std::string text = ReadBytes(path);
  EXPECT_EQ(text, ComposeConfigFile(slots.data(), 3, 1, "TB", 30.0));
  EXPECT_NE(text.find("\r\n<ConfigName>" + escaped +
                      "</ConfigName>\r\n<NumberOfCamera>1</NumberOfCamera>\r\n"),
            std::string::npos);
  EXPECT_NE(text.find("\r\n<RecordingMode>" + escaped + "</RecordingMode>\r\n"), std::string::npos);
  // The size is worked out separately, to notice bytes lost or repeated anywhere: three names each
  // replace the 7 characters of Config1, and one recording mode replaces the 10 of Continuous.
  EXPECT_EQ(text.size(),
            ComposeConfigFile(InUse(std::vector<ConfigData>(3)).data(), 3, 1, "TB", 30.0).size() +
                3 * (escaped.size() - std::string("Config1").size()) + escaped.size() -
                std::string("Continuous").size());
}

// The old file is far longer than the new text, so a write that did not cut it off would leave x
// characters at the end.
TEST(ConfigFileWriter, ReplacesAnExistingFileEntirely) {
  const ScratchFolder folder;
  const std::string path = folder.Write("ConfigData.xml", std::string(100000, 'x'));
  const std::vector<ConfigData> slots = InUse({ConfigData()});
  ASSERT_TRUE(WriteConfigFile(slots.data(), 1, 1, "TB", path, 30.0));
  EXPECT_EQ(ReadBytes(path), ComposeConfigFile(slots.data(), 1, 1, "TB", 30.0));
  EXPECT_EQ(folder.EntryCount(), 1u);
}

// The link must stay a link while the file it points to gets the new text; renaming a new file
// onto the link's own path would replace the link.
TEST(ConfigFileWriter, WritesThroughASymbolicLink) {
  const ScratchFolder folder;
  const std::string real = folder.Write("real.xml", "old");
  const std::string link = folder.File("link.xml");
  fs::create_symlink(real, link);
  const std::vector<ConfigData> slots = InUse({ConfigData()});
  ASSERT_TRUE(WriteConfigFile(slots.data(), 1, 1, "TB", link, 30.0));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadBytes(real), ComposeConfigFile(slots.data(), 1, 1, "TB", 30.0));
}

// Lets writes beyond a few bytes fail with an error instead of a signal while it lives.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    // SIGXFSZ ends the process by default. Once it is ignored, a write past the limit returns an
    // error instead, so this has to be in place before the limit is lowered.
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limited = previous_;
    // Only the soft limit is lowered. The hard limit stays, because a process without privileges
    // could not raise it again in the destructor.
    limited.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimit() {
    // The limit goes back first, so there is no moment with a low limit and the default signal
    // action.
    setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousHandler_);
  }

 private:
  rlimit previous_{};
  void (*previousHandler_)(int) = nullptr;
};

TEST(ConfigFileWriter, FailedWriteKeepsThePreviousFileAndLeavesNoTrace) {
  struct Case {
    const char* name;
    std::function<std::string(const ScratchFolder&)> target;  // sets the scene, gives the path
    rlim_t fileSizeLimit = RLIM_INFINITY;
  };
  const Case cases[] = {
      {"MissingFolder", [](const ScratchFolder& f) { return f.File("missing/ConfigData.xml"); }},
      {"TargetIsAFolder",
       [](const ScratchFolder& f) {
         fs::create_directory(f.Path() / "ConfigData.xml");
         f.Write("ConfigData.xml/inside", "previous");
         return f.File("ConfigData.xml");
       }},
      {"DiskFullHalfWay",
       [](const ScratchFolder& f) { return f.Write("ConfigData.xml", "previous"); }, 1000},
  };
  // Twenty records make 700 lines, well past the 1000 bytes allowed in the last case, so that
  // write cannot complete.
  const std::vector<ConfigData> slots = InUse(std::vector<ConfigData>(20));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ScratchFolder folder;
    const std::string path = c.target(folder);
    const bool hadFile = fs::is_regular_file(path);
    const size_t entries = folder.EntryCount();
    bool written = true;
    {
      // The limit applies to this block alone; the checks below run without it, as their own
      // output may go to a file.
      FileSizeLimit limit(c.fileSizeLimit);
      written = WriteConfigFile(slots.data(), 20, 1, "TB", path, 30.0);
    }
    EXPECT_FALSE(written);
    if (hadFile) {
      EXPECT_EQ(ReadBytes(path), "previous");
    }
    EXPECT_EQ(folder.EntryCount(), entries);
  }
}

TEST(ConfigFileWriter, ReadOnlyFolderIsRefused) {
  const ScratchFolder folder;
  const std::string path = folder.Write("ConfigData.xml", "previous");
  // Takes away the right to create entries in the folder, while the file in it keeps its own
  // permissions. The write must be refused although that file exists.
  fs::permissions(folder.Path(), fs::perms::owner_read | fs::perms::owner_exec);
  // Root may create files regardless of the permission bits, and then the test could show nothing;
  // the probe finds that out.
  if (std::ofstream(folder.File("probe"))) GTEST_SKIP() << "privileges override folder permissions";
  const std::vector<ConfigData> slots = InUse({ConfigData()});
  EXPECT_FALSE(WriteConfigFile(slots.data(), 1, 1, "TB", path, 30.0));
  EXPECT_EQ(ReadBytes(path), "previous");
}

}  // namespace
