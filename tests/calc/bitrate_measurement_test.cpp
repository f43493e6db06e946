// A measured bit-rate: how the report names it, and the network's busiest second.
#include <gtest/gtest.h>

#include "calc/bitrate_measurement.h"
#include "calc/camera_configs.h"
#include "calc/site_planning.h"

namespace {

// hours comes before the two rates, and all three are doubles, so swapped arguments would compile
// unnoticed.
MeasuredRecording Recording(const char* fileName, double hours, double averageKbps,
                            double peakKbps) {
  MeasuredRecording recording;
  recording.FileName = fileName;
  recording.Hours = hours;
  recording.AverageKbps = averageKbps;
  recording.PeakKbps = peakKbps;
  return recording;
}

TEST(MeasurementSummaryText, NamesEachRecordingWithItsHours) {
  BitRateMeasurement measurement;
  // The rates are 0 because the summary shows only names and hours.
  measurement.Recordings = {Recording("day.mp4", 12, 0, 0), Recording("night.mp4", 12, 0, 0)};
  EXPECT_EQ(MeasurementSummaryText(measurement),
            "Bit-rate measured from 2 recordings (day 12 h, night 12 h)");
  // Only the last extension is dropped, so gate.east.ts keeps its inner dot. A name whose only dot
  // comes first stays whole.
  measurement.Recordings = {Recording("gate.east.ts", 16.5, 0, 0), Recording(".hidden", 7.5, 0, 0)};
  EXPECT_EQ(MeasurementSummaryText(measurement),
            "Bit-rate measured from 2 recordings (gate.east 16.5 h, .hidden 7.5 h)");
  measurement.Recordings = {Recording("clip", 24, 0, 0)};
  EXPECT_EQ(MeasurementSummaryText(measurement), "Bit-rate measured from 1 recording (clip 24 h)");
}

TEST(MeasurementSummaryText, SaysWhereTheAudioIsIncluded) {
  BitRateMeasurement measurement;
  measurement.Recordings = {Recording("day.mp4", 12, 0, 0), Recording("night.mp4", 12, 0, 0)};
  measurement.IncludedAudioKbps = 0;  // silence included is still included
  EXPECT_EQ(MeasurementSummaryText(measurement),
            "Bit-rate (video + audio) measured from 2 recordings (day 12 h, night 12 h)");
}

TEST(NetworkPeakLoad, TakesTheMeasuredPeakWhereThereIsOne) {
  CameraConfigs configs;
  configs.SetCapacity(3);
  ConfigData measured;
  measured.NumberOfCamera = 4;
  measured.VideoBitRate = 3000;
  measured.Measurement.Recordings = {Recording("day.mp4", 24, 3000, 4500)};
  measured.Measurement.AverageKbps = 3000;
  measured.Measurement.PeakKbps = 4500;
  ConfigData plain;  // 1 camera at 1024 kbit/s
  // Copies the measured peak as well, so its load of 0 below can only come from the recording
  // mode.
  ConfigData notRecording = measured;
  notRecording.RecordingMode = "No Recording";
  configs.RestoreConfig(0, measured);
  configs.RestoreConfig(1, plain);
  configs.RestoreConfig(2, notRecording);

  // The peak counts for every camera: 4 x 4500 kbit/s is 18 Mbit/s, against 4 x 3000, or 12, for
  // the average load.
  EXPECT_DOUBLE_EQ(NetworkPeakLoadMbps(measured), 18.0);
  EXPECT_DOUBLE_EQ(NetworkPeakLoadMbps(plain), NetworkLoadMbps(plain));
  EXPECT_DOUBLE_EQ(NetworkPeakLoadMbps(notRecording), 0);
  const SiteTotals totals = SumSite(configs);
  // One measured configuration is enough to set the flag. In the peak total the unmeasured camera
  // adds its ordinary 1.024.
  EXPECT_TRUE(totals.MeasuredPeak);
  EXPECT_DOUBLE_EQ(totals.NetworkLoadMbps, 12.0 + 1.024);
  EXPECT_DOUBLE_EQ(totals.NetworkPeakLoadMbps, 18.0 + 1.024);

  CameraConfigs unmeasured;
  unmeasured.SetCapacity(1);
  unmeasured.RestoreConfig(0, plain);
  EXPECT_FALSE(SumSite(unmeasured).MeasuredPeak);
}

TEST(NetworkPeakLoad, AddsTheAudioWhereTheBitRateIncludesIt) {
  ConfigData measured;
  measured.VideoBitRate = 3064;
  measured.Measurement.Recordings = {Recording("day.mp4", 24, 3000, 4500)};
  measured.Measurement.AverageKbps = 3000;
  measured.Measurement.PeakKbps = 4500;
  measured.Measurement.IncludedAudioKbps = 64;
  EXPECT_DOUBLE_EQ(measured.Measurement.AppliedKbps(), 3064);
  EXPECT_DOUBLE_EQ(NetworkPeakLoadMbps(measured), 4.564);
  measured.Measurement.IncludedAudioKbps = 1e300;
  EXPECT_FALSE(IsPlausible(measured.Measurement));
}

}  // namespace
