/*
 * Checks how measured recordings become the settings of a configuration, and when a measurement
 * stored in a record is dropped again. Each table row passes recordings, an average bit-rate and
 * the current resolution name to SettingsFromMeasurement and compares the figures and the note
 * that come back. Separate tests cover recordings that tie and input that is refused.
 * DropStaleMeasurement is tested on a whole ConfigData, since it changes the record it is given.
 */
#include "calc/measured_settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "calc/config_data.h"

namespace {

// The hours decide which recording gives the figures when several differ, so the default of 24
// serves rows with one recording, where nothing competes.
MeasuredVideo Clip(std::string name, std::string codec, uint32_t width, uint32_t height,
                   double frameRate, double hours = 24) {
  return {std::move(name), std::move(codec), width, height, frameRate, hours};
}

// An empty resolution expects that none is suggested, as in SizeUnknown, where the frame rate,
// codec and bit-rate still come through.
struct SettingsCase {
  const char* name;
  std::vector<MeasuredVideo> recordings;
  double averageKbps;
  std::string current;
  std::optional<std::string> resolution;
  std::optional<uint32_t> frameRate;
  std::string encoding;
  uint32_t bitRate;
  std::string note;  // a part of the only note; empty: no note
};

// GoogleTest finds this by argument type and prints a failing row by its name; without it the
// parameter would be shown as raw bytes.
void PrintTo(const SettingsCase& c, std::ostream* out) { *out << c.name; }

class SettingsFromMeasurementTest : public testing::TestWithParam<SettingsCase> {};

TEST_P(SettingsFromMeasurementTest, TakesTheFiguresWithinTheEditorsChoices) {
  const SettingsCase& c = GetParam();
  const MeasuredSettings settings = SettingsFromMeasurement(c.recordings, c.averageKbps, c.current);
  // A refusal ends the test here, before the figures are compared. Its text is read for the
  // message only when the check fails, which is when there is one.
  ASSERT_FALSE(settings.refusal) << *settings.refusal;
  EXPECT_EQ(settings.resolution, c.resolution);
  EXPECT_EQ(settings.frameRate, c.frameRate);
  EXPECT_EQ(settings.encoding, c.encoding);
  EXPECT_EQ(settings.bitRateKbps, c.bitRate);
  if (c.note.empty()) {
    EXPECT_TRUE(settings.notes.empty()) << settings.notes.front();
  } else {
    // Has to end the test on a mismatch, because front() on an empty vector is undefined.
    ASSERT_EQ(settings.notes.size(), 1u);
    EXPECT_NE(settings.notes.front().find(c.note), std::string::npos) << settings.notes.front();
  }
}

// Figures are rounded to whole numbers and held to limits: 3058.4 kbps gives 3058, 1500.5 gives
// 1501, 0.3 is raised to 1 without a note, and 90000.4 stops at 65000 with one. 1000 x 700 is
// 700000 pixels, 86432 short of 1024 x 768 but 285280 above 720 x 576, so XGA is nearest. 25.0 and
// 25.02 fps count as alike and give no note.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsFromMeasurementTest,
    testing::Values(
        SettingsCase{"ListedSize", {Clip("a.mp4", "H.264", 1920, 1080, 25.0)}, 3058.4,
                     "720 x 576 (DV PAL)", "1920 x 1080 (1080P HD)", 25, "H.264", 3058, ""},
        SettingsCase{"CurrentNameOfTheSameSizeKept", {Clip("a.mp4", "H.265", 1920, 1080, 25.0)},
                     2000, "1920 x 1080 (2.1 MP)", "1920 x 1080 (2.1 MP)", 25, "H.265", 2000, ""},
        SettingsCase{"NearestByPixelCount", {Clip("a.mkv", "H.264", 1000, 700, 25.0)}, 800,
                     "720 x 576 (DV PAL)", "1024 x 768 (XGA)", 25, "H.264", 800,
                     "1000 x 700 is not in the list of resolutions; the nearest by pixel count "
                     "is 1024 x 768 (XGA)."},
        SettingsCase{"LargerThanAnyListed", {Clip("a.mkv", "H.265", 7680, 4320, 25.0)}, 20000,
                     "", "4872 x 3248 (15.8 MP)", 25, "H.265", 20000, "7680 x 4320 is not"},
        SettingsCase{"NtscFrameRateRounded", {Clip("a.ts", "H.264", 704, 480, 29.97)}, 1500.5,
                     "", "704 x 480 (4CIF NTSC)", 30, "H.264", 1501, ""},
        SettingsCase{"HalfFrameRoundsUp", {Clip("a.ts", "H.264", 704, 480, 12.5)}, 100, "",
                     "704 x 480 (4CIF NTSC)", 13, "H.264", 100, ""},
        SettingsCase{"FrameRateAboveTheLimit", {Clip("a.ts", "H.264", 320, 240, 2400.0)}, 100,
                     "", "320 x 240 (QVGA)", 1000, "H.264", 100, "2400.00 fps is above"},
        SettingsCase{"SlowTimeLapseStillOneFrame", {Clip("a.ts", "H.264", 320, 240, 0.2)}, 5,
                     "", "320 x 240 (QVGA)", 1, "H.264", 5, ""},
        SettingsCase{"BitRateAboveTheLimit", {Clip("a.mp4", "H.264", 3840, 2160, 60.0)}, 90000.4,
                     "", "3840 x 2160 (8.3 MP)", 60, "H.264", 65000,
                     "The average of 90000 kbps is above"},
        SettingsCase{"BitRateBelowOneKbps", {Clip("a.mp4", "H.264", 320, 240, 1.0)}, 0.3, "",
                     "320 x 240 (QVGA)", 1, "H.264", 1, ""},
        SettingsCase{"SizeUnknown", {Clip("a.mp4", "H.264", 0, 0, 25.0)}, 1000,
                     "720 x 576 (DV PAL)", std::nullopt, 25, "H.264", 1000,
                     "does not give its picture size"},
        SettingsCase{"DayAndNightAlike",
                     {Clip("day.mp4", "H.264", 1920, 1080, 25.0, 12),
                      Clip("night.mp4", "H.264", 1920, 1080, 25.02, 12)},
                     2500, "", "1920 x 1080 (1080P HD)", 25, "H.264", 2500, ""},
        SettingsCase{"DifferentRecordingsTakeTheLongest",
                     {Clip("day.mp4", "H.264", 1280, 720, 15.0, 10),
                      Clip("night.mkv", "H.265", 1920, 1080, 25.0, 14)},
                     2500, "", "1920 x 1080 (1080P HD)", 25, "H.265", 2500,
                     "differ in picture size, frame rate, codec; these are taken from "
                     "night.mkv"}));

// Recordings that stand for the same most hours: the first gives the figures, and the note
// says they tie rather than that it stands for the most.
TEST(SettingsFromMeasurementTieTest, SaysTheHoursTie) {
  const std::vector<MeasuredVideo> two = {Clip("day.mp4", "H.264", 1280, 720, 15.0, 12),
                                          Clip("night.mkv", "H.265", 1920, 1080, 25.0, 12)};
  MeasuredSettings settings = SettingsFromMeasurement(two, 2500, "");
  EXPECT_EQ(settings.encoding, "H.264");
  ASSERT_EQ(settings.notes.size(), 1u);
  EXPECT_EQ(settings.notes.front(),
            "The recordings differ in picture size, frame rate, codec; day.mp4 and night.mkv "
            "stand for the same hours, the most, and these are taken from day.mp4, the first of "
            "them.");
  // Only the recordings with the most hours count as tied: a.mp4 with 4 and d.mp4 with 0 stay out
  // of the note, and b.mp4 comes before c.mp4 at 10, so its 25 fps is taken rather than 15.
  const std::vector<MeasuredVideo> three = {
      Clip("a.mp4", "H.264", 1280, 720, 15.0, 4), Clip("b.mp4", "H.264", 1280, 720, 25.0, 10),
      Clip("c.mp4", "H.264", 1280, 720, 15.0, 10), Clip("d.mp4", "H.264", 1280, 720, 15.0, 0)};
  settings = SettingsFromMeasurement(three, 2500, "");
  EXPECT_EQ(settings.frameRate, 25u);
  ASSERT_EQ(settings.notes.size(), 1u);
  EXPECT_NE(settings.notes.front().find("; b.mp4 and c.mp4 stand for the same hours"),
            std::string::npos)
      << settings.notes.front();
}

TEST(SettingsFromMeasurementRefusalTest, NamesTheCodecAndTheFile) {
  // The first recording is acceptable and ties in hours, so the refusal shows that codecs are
  // checked beyond the recording whose figures would be taken.
  const std::vector<MeasuredVideo> recordings = {Clip("day.mp4", "H.264", 1920, 1080, 25, 12),
                                                 Clip("night.avi", "MJPEG", 1920, 1080, 25, 12)};
  const MeasuredSettings settings = SettingsFromMeasurement(recordings, 3000, "");
  ASSERT_TRUE(settings.refusal);
  EXPECT_EQ(*settings.refusal,
            "night.avi is encoded in MJPEG; a configuration is encoded in H.264 or H.265 only.");
}

TEST(SettingsFromMeasurementRefusalTest, NothingMeasuredOrNoAverage) {
  EXPECT_TRUE(SettingsFromMeasurement({}, 0, "").refusal);
  // This recording is acceptable in itself, so the average alone causes the refusals. NaN needs
  // its own case, since a comparison with zero is false for it.
  const std::vector<MeasuredVideo> one = {Clip("a.mp4", "H.264", 320, 240, 25)};
  EXPECT_TRUE(SettingsFromMeasurement(one, std::nan(""), "").refusal);
  EXPECT_TRUE(SettingsFromMeasurement(one, -1, "").refusal);
}

// The editor's OK keeps a measurement while the bit-rate is still the one it gave (with the
// audio it included), and leaves it out once the bit-rate was typed or made automatic.
TEST(DropStaleMeasurement, KeepsAMeasurementOnlyWhileItStillHolds) {
  // The stored average of 4047.625 kbps rounds to 4048, and with 64 kbps of audio 4111.625 rounds
  // to 4112. The last row is dropped because 4048 leaves out the audio the record says was
  // included; the automatic row is dropped although its number matches.
  const struct {
    const char* name;
    bool autoBitRate;
    uint32_t bitRate;
    std::optional<double> audioKbps;
    bool kept;
  } cases[] = {
      {"as measured", false, 4048, std::nullopt, true},
      {"typed over", false, 3000, std::nullopt, false},
      {"made automatic", true, 4048, std::nullopt, false},
      {"with its audio", false, 4112, 64.0, true},
      {"without its audio", false, 4048, 64.0, false},
  };
  for (const auto& c : cases) {
    ConfigData record;
    MeasuredRecording day;
    day.FileName = "day.mp4";
    day.AverageKbps = 4047.625;
    record.Measurement.Recordings.push_back(day);
    record.Measurement.AverageKbps = 4047.625;
    record.Measurement.IncludedAudioKbps = c.audioKbps;
    record.AutoCalBitRate = c.autoBitRate;
    record.VideoBitRate = c.bitRate;
    // Copied before the call, which works on the record in place.
    const BitRateMeasurement before = record.Measurement;
    DropStaleMeasurement(record);
    EXPECT_EQ(record.Measurement, c.kept ? before : BitRateMeasurement{}) << c.name;
    // Dropping the measurement must leave the bit-rate alone, so a typed 3000 stays 3000.
    EXPECT_EQ(record.VideoBitRate, c.bitRate) << c.name;
  }
}

}  // namespace
