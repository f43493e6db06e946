// Apply as the editor takes it, from recordings and from a camera alike: the record after
// Apply, and the measurement it keeps only while the bit-rate is still the measured one.
#include <gtest/gtest.h>

#include <functional>

#include "calc/measured_settings.h"
#include "planner/measurement_offer.h"

namespace {

// Each field that a measurement can set starts at a value other than the one Applied gives, such
// as 15 against 25 frames a second or 1800 against 2766 kbps. A field that Apply fails to write
// therefore shows up in the comparison.
ConfigData Record() {
  ConfigData record;
  record.ConfigName = "Gate";
  record.VidResolution = "1280 x 720 (720P HD)";
  record.FrameRate = 15;
  record.VidEncoding = "H.265";
  record.AutoCalBitRate = true;
  record.VideoBitRate = 1800;
  return record;
}

// An empty optional stands for something the measurement could not tell. The recording below keeps
// its 1920 x 1080 and 25 frames a second either way, so the tests also show that Apply goes by the
// settings and not by the recording.
planner::AppliedMeasurement Applied(std::optional<std::string> resolution,
                                    std::optional<uint32_t> frameRate) {
  planner::AppliedMeasurement applied;
  applied.settings.resolution = std::move(resolution);
  applied.settings.frameRate = frameRate;
  applied.settings.encoding = "H.264";
  // 2766.4 is the average of 2750.4 plus the 16 kbps of included audio set below.
  applied.settings.bitRateKbps = BitRateFromAverage(2766.4);
  MeasuredRecording recording;
  recording.FileName = "day.mp4";
  recording.Date = "2026-05-04";
  recording.Hours = 24;
  recording.Codec = "H.264";
  recording.Width = 1920;
  recording.Height = 1080;
  recording.FrameRate = 25;
  recording.DurationSeconds = 20;
  // 500 frames over 20 seconds agree with the 25 frames a second above.
  recording.Frames = 500;
  recording.AverageKbps = 2750.4;
  recording.PeakKbps = 4000;
  applied.measurement.Recordings = {recording};
  applied.measurement.AverageKbps = 2750.4;
  applied.measurement.PeakKbps = 4000;
  applied.measurement.IncludedAudioKbps = 16;
  return applied;
}

TEST(WithMeasurementApplied, SetsWhatTheMeasurementGivesAndLeavesTheRest) {
  struct Case {
    const char* name;
    planner::AppliedMeasurement applied;
    std::string resolution;
    uint32_t frameRate;
  };
  const Case cases[] = {
      {"Everything", Applied("1920 x 1080 (1080P HD)", 25), "1920 x 1080 (1080P HD)", 25},
      {"NoPictureSize", Applied(std::nullopt, 25), "1280 x 720 (720P HD)", 25},
      {"NoFrameRate", Applied("1920 x 1080 (1080P HD)", std::nullopt), "1920 x 1080 (1080P HD)",
       15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ConfigData after = planner::WithMeasurementApplied(Record(), c.applied);
    // Starting from Record() makes the comparison cover the untouched fields too, such as the
    // name.
    ConfigData expected = Record();
    expected.VidResolution = c.resolution;
    expected.FrameRate = c.frameRate;
    expected.VidEncoding = "H.264";
    expected.AutoCalBitRate = false;
    // The record holds whole kbps, so 2766.4 arrives as 2766.
    expected.VideoBitRate = 2766;
    expected.Measurement = c.applied.measurement;
    EXPECT_EQ(after, expected);
  }
}

// The editor's OK after Apply: the measurement stays while the bit-rate is the measured one.
TEST(WithMeasurementApplied, TheMeasurementIsDroppedOnceStale) {
  struct Case {
    const char* name;
    std::function<void(ConfigData&)> change;
    bool kept;
  };
  const Case cases[] = {
      {"NothingChanged", [](ConfigData&) {}, true},
      {"AnotherFrameRate", [](ConfigData& r) { r.FrameRate = 30; }, true},
      {"ABitRateTypedByHand", [](ConfigData& r) { r.VideoBitRate += 1; }, false},
      {"TheAutomaticBitRateTurnedOn", [](ConfigData& r) { r.AutoCalBitRate = true; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConfigData record = planner::WithMeasurementApplied(Record(), Applied("1920 x 1080 (1080P HD)", 25));
    // The change has to fall between Apply and the check, as an edit before OK does. One kbps
    // more, 2767 against 2766, is enough to lose the measurement, while 30 frames a second against
    // the measured 25 is not.
    c.change(record);
    DropStaleMeasurement(record);
    EXPECT_EQ(!record.Measurement.IsEmpty(), c.kept);
  }
}

}  // namespace
