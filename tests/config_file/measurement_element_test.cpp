// Where a measured bit-rate came from, in the configuration file: the optional Measurement
// element of a configuration.
#include <gtest/gtest.h>

#include <string>

#include "config_file/config_file_commands.h"
#include "config_file/config_file_writer.h"
#include "tests/config_file/config_file_fixture.h"
#include "tests/config_file/scratch_folder.h"

namespace {

// A day clip and a night clip, their figures at the precision the file keeps.
BitRateMeasurement DayAndNight() {
  MeasuredRecording day{"day.mp4", "2026-12-14", 12, "H.264", 1920, 1080, 25, 600, 15000,
                        50,        3058.25,      4152.5, 64.125, {}};
  MeasuredRecording night{"night.mkv", "2026-12-15", 12,     "H.265", 1920, 1080, 25, 300, 7500,
                          50,          5037,         5712.75, std::nullopt, {}};
  return {{day, night}, 4047.625, 5712.75, std::nullopt};
}

ConfigData Measured() {
  ConfigData config;
  config.ConfigName = "Gate";
  config.AutoCalBitRate = false;
  // The measured average of 4047.625 rounded up. It is a field of its own, so it must survive when
  // the measurement is left out.
  config.VideoBitRate = 4048;
  config.Measurement = DayAndNight();
  return config;
}

// Loads text into a fresh model whose only slot holds a measured configuration.
ConfigData Loaded(const std::string& text) {
  const ScratchFolder folder;
  Plan current;
  current.configs.SetCapacity(1);
  // The slot starts out measured, so a load that did not clear the old measurement would be
  // noticed.
  current.configs.RestoreConfig(0, Measured());
  PlanReadResult read = LoadConfiguration(folder.Write("plan.xml", text), current);
  EXPECT_EQ(read.Outcome(), LoadOutcome::Loaded);
  return read.Succeeded() ? read.Value().configs.Slot(0) : ConfigData{};
}

// The closing tags at both ends fix the place of the element: after VideoAnalyticsMetaData, as the
// last child of ConfigData. AverageKbps and PeakKbps occur first for the whole measurement and
// then in each recording, so index 0 in WithLeaf means the total and index 1 the first recording.
const std::string kElement =
    "</VideoAnalyticsMetaData>\r\n"
    "<Measurement>\r\n"
    "<AverageKbps>4047.625</AverageKbps>\r\n"
    "<PeakKbps>5712.750</PeakKbps>\r\n"
    "<Recording>\r\n"
    "<FileName>day.mp4</FileName>\r\n"
    "<Date>2026-12-14</Date>\r\n"
    "<Hours>12</Hours>\r\n"
    "<Codec>H.264</Codec>\r\n"
    "<Width>1920</Width>\r\n"
    "<Height>1080</Height>\r\n"
    "<FrameRate>25.000</FrameRate>\r\n"
    "<DurationSeconds>600.000</DurationSeconds>\r\n"
    "<Frames>15000</Frames>\r\n"
    "<KeyframeInterval>50.000</KeyframeInterval>\r\n"
    "<AverageKbps>3058.250</AverageKbps>\r\n"
    "<PeakKbps>4152.500</PeakKbps>\r\n"
    "<AudioKbps>64.125</AudioKbps>\r\n"
    "</Recording>\r\n"
    "<Recording>\r\n"
    "<FileName>night.mkv</FileName>\r\n"
    "<Date>2026-12-15</Date>\r\n"
    "<Hours>12</Hours>\r\n"
    "<Codec>H.265</Codec>\r\n"
    "<Width>1920</Width>\r\n"
    "<Height>1080</Height>\r\n"
    "<FrameRate>25.000</FrameRate>\r\n"
    "<DurationSeconds>300.000</DurationSeconds>\r\n"
    "<Frames>7500</Frames>\r\n"
    "<KeyframeInterval>50.000</KeyframeInterval>\r\n"
    "<AverageKbps>5037.000</AverageKbps>\r\n"
    "<PeakKbps>5712.750</PeakKbps>\r\n"
    "</Recording>\r\n"
    "</Measurement>\r\n"
    "</ConfigData>\r\n";

// The measured record stands between two plain ones, so an element written for a neighbour would
// show up as a second match.
TEST(MeasurementElement, OnlyAMeasuredConfigurationHasOne) {
  ConfigData plain = Measured();
  plain.Measurement = {};
  const std::string file = FileOf({plain, Measured(), plain});
  EXPECT_EQ(FileOf({plain}).find("<Measurement>"), std::string::npos);
  const size_t first = file.find("<Measurement>");
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(file.find("<Measurement>", first + 1), std::string::npos);
  EXPECT_NE(file.find(kElement), std::string::npos) << file;
}

// Equality holds without a tolerance because the figures have at most three decimals, which is
// what the file keeps.
TEST(MeasurementElement, ReadsBackAsWritten) {
  ConfigData plain = Measured();
  plain.Measurement = {};
  const std::string file = FileOf({Measured()});
  EXPECT_EQ(Loaded(file).Measurement, DayAndNight());
  // A file without the element leaves no measurement behind from the slot it is read into.
  EXPECT_TRUE(Loaded(FileOf({plain})).Measurement.IsEmpty());
}

// A bit-rate that includes the audio keeps the audio's part in a leaf of its own, which only
// such a measurement has: the element above stays as it was without it.
TEST(MeasurementElement, AudioIncludedInTheBitRateIsALeafOfItsOwn) {
  ConfigData config = Measured();
  config.Measurement.IncludedAudioKbps = 32.25;
  const std::string file = FileOf({config});
  EXPECT_NE(file.find("<PeakKbps>5712.750</PeakKbps>\r\n"
                      "<IncludedAudioKbps>32.250</IncludedAudioKbps>\r\n"
                      "<Recording>\r\n"),
            std::string::npos)
      << file;
  BitRateMeasurement expected = DayAndNight();
  expected.IncludedAudioKbps = 32.25;
  EXPECT_EQ(Loaded(file).Measurement, expected);

  const ScratchFolder folder;
  PlanReadResult read = LoadConfiguration(
      folder.Write("plan.xml", WithLeaf(file, "IncludedAudioKbps", "-64")), Plan{});
  ASSERT_TRUE(read.Succeeded());
  EXPECT_TRUE(read.Value().configs.Slot(0).Measurement.IsEmpty());
  ASSERT_EQ(read.Problems().size(), 1u);
  EXPECT_EQ(read.Problems()[0].Text(),
            "Gate: Measurement IncludedAudioKbps is -64, allowed a number from 0 to 10000000 (the "
            "measurement is left out)");
}

TEST(MeasurementElement, FileNamesAreWrittenOnOneLine) {
  ConfigData config = Measured();
  config.Measurement.Recordings[0].FileName = "gate <east> & west.mp4";
  const std::string file = FileOf({config});
  EXPECT_NE(file.find("<FileName>gate &lt;east&gt; &amp; west.mp4</FileName>\r\n"),
            std::string::npos);
  EXPECT_EQ(Loaded(file).Measurement.Recordings[0].FileName, "gate <east> & west.mp4");
}

// A camera's stream in place of the day clip.
ConfigData MeasuredFromCamera() {
  ConfigData config = Measured();
  config.Measurement.Recordings[0].FileName = "cam.local";
  config.Measurement.Recordings[0].Address = "rtsp://cam.local:554/live?profile=1&amp=2";
  return config;
}

TEST(MeasurementElement, ACameraKeepsItsAddressAndReadsBack) {
  const std::string file = FileOf({MeasuredFromCamera()});
  EXPECT_NE(file.find("<FileName>cam.local</FileName>\r\n"
                      "<Address>rtsp://cam.local:554/live?profile=1&amp;amp=2</Address>\r\n"),
            std::string::npos);
  EXPECT_EQ(Loaded(file).Measurement, MeasuredFromCamera().Measurement);
  // Without an address the file is as it was: the leaf is there only for a camera.
  EXPECT_EQ(FileOf({Measured()}).find("<Address>"), std::string::npos);
}

// The day clip's recording with an Address leaf of that content after its file name.
std::string WithAddress(const std::string& file, const std::string& address) {
  std::string text = file;
  const std::string leaf = "<FileName>day.mp4</FileName>\r\n";
  text.insert(text.find(leaf) + leaf.size(), "<Address>" + address + "</Address>\r\n");
  return text;
}

struct Tampered {
  const char* name;
  std::string (*edit)(const std::string& file);
  // Recordings are numbered from 1, and texts are quoted while numbers are not. Setting the first
  // Hours to 20 gives "Hours is 32 in all", the 20 plus the 12 of the night clip.
  std::string problem;  // as check names it, after "Gate: Measurement "
  // A limit can depend on the recording itself: a keyframe interval of 15001 is refused because
  // the clip has 15000 frames.
  std::string rule;     // after "allowed "
};
// Named in the test list by its case, not by its bytes.
void PrintTo(const Tampered& c, std::ostream* out) { *out << c.name; }

// These strings have to be defined above the table, since its rows are built from them at program
// start, in the order of definition.
const std::string kNumber = "a number from 0 to ";
const std::string kWhole = "a whole number from 0 to ";
const std::string kFileName = "a file name without a folder, one line of at most 255 bytes";

// Each row breaks one rule; the configuration loads without its measurement, and the
// plan's problems say where, with the value as written.
const Tampered kTampered[] = {
    {"FolderInFileName",
     [](const std::string& f) { return WithLeaf(f, "FileName", "/home/user/day.mp4"); },
     "Recording 1 FileName is \"/home/user/day.mp4\"", kFileName},
    {"LineBreakInFileName",
     [](const std::string& f) { return WithLeaf(f, "FileName", "day&#10;.mp4"); },
     "Recording 1 FileName is \"day\\x0A.mp4\"", kFileName},
    {"EmptyFileName", [](const std::string& f) { return WithLeaf(f, "FileName", ""); },
     "Recording 1 FileName is \"\"", kFileName},
    {"LongFileName",
     [](const std::string& f) { return WithLeaf(f, "FileName", std::string(300, 'a')); },
     "Recording 1 FileName is \"" + std::string(300, 'a') + "\"", kFileName},
    // A password in a plan is never kept, nor repeated in the message.
    {"CredentialsInAddress",
     [](const std::string& f) {
       return WithAddress(f, "rtsp://admin:secret@cam.local/live");
     },
     "Recording 1 Address is \"rtsp://cam.local/live\"",
     "an rtsp:// or rtsps:// address without user or password"},
    {"UserInAddressOfAnotherScheme",
     [](const std::string& f) { return WithAddress(f, "http://admin:secret@cam.local/"); },
     "Recording 1 Address is \"http://cam.local/\"",
     "an rtsp:// or rtsps:// address without user or password"},
    {"FileAsAddress", [](const std::string& f) { return WithAddress(f, "file:///etc/passwd"); },
     "Recording 1 Address is \"file:///etc/passwd\"",
     "an rtsp:// or rtsps:// address without user or password"},
    {"BadDate", [](const std::string& f) { return WithLeaf(f, "Date", "14.12.2026"); },
     "Recording 1 Date is \"14.12.2026\"", "a date as YYYY-MM-DD, or nothing"},
    {"HoursAboveADay", [](const std::string& f) { return WithLeaf(f, "Hours", "25"); },
     "Recording 1 Hours is 25", kNumber + "24"},
    {"HoursAddUpBeyondADay", [](const std::string& f) { return WithLeaf(f, "Hours", "20"); },
     "Hours is 32 in all", "more than 0 and at most 24 in all"},
    {"NegativeBitRate", [](const std::string& f) { return WithLeaf(f, "AverageKbps", "-1", 1); },
     "Recording 1 AverageKbps is -1", kNumber + "10000000"},
    {"HugeBitRate", [](const std::string& f) { return WithLeaf(f, "PeakKbps", "1e12"); },
     "PeakKbps is 1e12", kNumber + "10000000"},
    {"NotANumber", [](const std::string& f) { return WithLeaf(f, "AverageKbps", "nan"); },
     "AverageKbps is nan", kNumber + "10000000"},
    {"Overflow", [](const std::string& f) { return WithLeaf(f, "DurationSeconds", "1e999"); },
     "Recording 1 DurationSeconds is 1e999", kNumber + "315360000"},
    {"Words", [](const std::string& f) { return WithLeaf(f, "FrameRate", "25 fps", 1); },
     "Recording 1 FrameRate is 25 fps", kNumber + "1000"},
    {"FractionOfAFrame", [](const std::string& f) { return WithLeaf(f, "Frames", "1.5"); },
     "Recording 1 Frames is 1.5", kWhole + "315360000000"},
    {"HugeWidth", [](const std::string& f) { return WithLeaf(f, "Width", "70000"); },
     "Recording 1 Width is 70000", kWhole + "65535"},
    {"KeyframesBeyondTheFrames",
     [](const std::string& f) { return WithLeaf(f, "KeyframeInterval", "15001"); },
     "Recording 1 KeyframeInterval is 15001", kNumber + "15000"},
    {"MissingLeaf", [](const std::string& f) { return WithoutLeaf(f, "Codec"); },
     "Recording 1 Codec is missing", "a value"},
    {"MissingAverage", [](const std::string& f) { return WithoutLeaf(f, "AverageKbps"); },
     "AverageKbps is missing", "a value"},
    {"NoRecording",
     [](const std::string& f) {
       std::string text = WithoutGroup(f, "Recording");
       return WithoutGroup(text, "Recording");
     },
     "Recording is 0 recordings", "1 to 64 recordings"},
    {"TooManyRecordings",
     [](const std::string& f) {
       const size_t start = f.find("<Recording>");
       const size_t end = f.find("</Recording>\r\n") + 14;
       std::string many;
       for (int i = 0; i < 65; ++i) many += f.substr(start, end - start);
       return std::string(f).replace(start, end - start, many);
     },
     "Recording is 66 recordings", "1 to 64 recordings"},
};

class TamperedMeasurement : public testing::TestWithParam<Tampered> {};

TEST_P(TamperedMeasurement, IsLeftOutAndTheRestLoads) {
  const std::string file = GetParam().edit(FileOf({Measured()}));
  // An edit that finds nothing to change would test the untouched file, so such a row stops here.
  ASSERT_NE(file, FileOf({Measured()}));
  const ConfigData loaded = Loaded(file);
  // One broken rule drops the measurement as a whole, not just the recording or leaf concerned,
  // while the other fields of the record load.
  EXPECT_TRUE(loaded.Measurement.IsEmpty());
  EXPECT_EQ(loaded.ConfigName, "Gate");
  EXPECT_EQ(loaded.VideoBitRate, 4048u);
}

TEST_P(TamperedMeasurement, IsNamedWithTheValueAsWritten) {
  const ScratchFolder folder;
  const PlanReadResult read =
      LoadConfiguration(folder.Write("plan.xml", GetParam().edit(FileOf({Measured()}))), Plan{});
  ASSERT_TRUE(read.Succeeded());
  ASSERT_EQ(read.Problems().size(), 1u);
  // For the row with 25 hours the text reads: Gate: Measurement Recording 1 Hours is 25, allowed a
  // number from 0 to 24 (the measurement is left out).
  EXPECT_EQ(read.Problems()[0].Text(), "Gate: Measurement " + GetParam().problem + ", allowed " +
                                           GetParam().rule + " (the measurement is left out)");
}

// The counterpart to the table: a reader that reported a problem for each measurement it met would
// fail here.
TEST(MeasurementElement, AnElementThatKeepsTheRulesIsNoProblem) {
  const ScratchFolder folder;
  EXPECT_TRUE(
      LoadConfiguration(folder.Write("plan.xml", FileOf({Measured()})), Plan{}).Problems().empty());
}

// The row names become part of the test names, so they may hold only letters, digits and
// underscores and must differ from one another.
INSTANTIATE_TEST_SUITE_P(Rules, TamperedMeasurement, testing::ValuesIn(kTampered),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
