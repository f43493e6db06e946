/*
 * Pins the daily storage of one configuration record, from its separate terms to the text shown to
 * the user. The tests start from the default record or from SecondWorkedExample, change a few
 * fields and compare one term or the total, so a failure points at the term that moved. The video,
 * image, metadata and motion terms are in GB for one camera, while the total is in TB for the
 * whole camera count.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "calc/config_data.h"
#include "calc/text_format.h"
#include "tests/calc/worked_examples.h"

namespace {

// Formats the record's daily storage. The check on the returned flag does not stop the test, so
// after a failure the text comparison in the caller still runs.
std::string Text(const ConfigData& c) {
  std::string text;
  EXPECT_TRUE(c.FormatStoragePerDay(text));
  return text;
}

TEST(StoragePerDay, DefaultsGiveTheFirstWorkedExample) {
  const ConfigData c;
  EXPECT_DOUBLE_EQ(c.GetVideoStoragePerDayGB(), 11.6144038438797);
  EXPECT_EQ(c.GetAlarmImageStoragePerDayGB(), 0.0);
  EXPECT_EQ(c.GetMetaDataStoragePerDayGB(), 0.0);
  EXPECT_EQ(c.GetMotionHistoryStoragePerDayGB(), 0.0);
  // The total is the video term alone here: 11.6144 GB / 1024 = 0.0113422 TB.
  EXPECT_DOUBLE_EQ(c.GetStoragePerDayTB(), 0.01134219125378877);
  EXPECT_EQ(Text(c), "11.614 GB");
}

TEST(StoragePerDay, EveryTermOfTheSecondWorkedExample) {
  const ConfigData c = SecondWorkedExample();
  EXPECT_DOUBLE_EQ(c.GetVideoStoragePerDayGB(), 18.69932876899838);
  EXPECT_DOUBLE_EQ(c.GetAlarmImageStoragePerDayGB(), 0.02247203480113636);
  EXPECT_DOUBLE_EQ(c.GetMetaDataStoragePerDayGB(), 0.018346309661865234);
  EXPECT_DOUBLE_EQ(c.GetMotionHistoryStoragePerDayGB(), 0.005471706390380859);
  // The alarm events are the remainder of the per-camera sum.
  const double perCamera = c.GetStoragePerDayTB() * 1024 / 4;
  // The total covers four cameras: 0.0732251 TB x 1024 = 74.982 GB, and a quarter of that is one
  // camera's share.
  EXPECT_DOUBLE_EQ(perCamera, 18.745620429177173);
  // The remainder is 1728 bytes in GB, or 12 bytes for each of the 6 x 24 = 144 alarms of a day.
  // It is the small difference of large numbers, so an absolute tolerance is used instead of
  // EXPECT_DOUBLE_EQ.
  EXPECT_NEAR(perCamera - 18.69932876899838 - 0.02247203480113636 - 0.018346309661865234 -
                  0.005471706390380859,
              0.0000016093254089355469, 1e-12);
  EXPECT_DOUBLE_EQ(c.GetStoragePerDayTB(), 0.07322507980147333);
  EXPECT_EQ(Text(c), "74.982 GB");
}

TEST(StoragePerDay, DisplayExamples) {
  ConfigData slow;
  slow.VideoBitRate = 64;
  slow.RecordingMode = "Rule Based - Scheduled";
  slow.HoursPerDay = 1;
  EXPECT_EQ(Text(slow), "31.548 MB");

  ConfigData many;
  many.NumberOfCamera = 100;
  many.VideoBitRate = 4096;
  EXPECT_EQ(Text(many), "4.533 TB");

  ConfigData none;
  none.NumberOfCamera = 0;
  EXPECT_EQ(Text(none), "0.000 MB");
}

TEST(StoragePerDay, UnitThresholdsAreStrict) {
  struct Case {
    const char* name;
    double terabytes;
    const char* text;
  };
  // A value moves to the larger unit at the threshold itself, not when its rounded text would
  // reach it. Hence 1024.000 MB just below 1/1024 TB, where the exact value gives 1.000 GB. The
  // last case is 0.0015 MB, shown as 0.002.
  const Case cases[] = {
      {"just below 1/1024 TB", 0.0009765625 * (1 - 1e-12), "1024.000 MB"},
      {"exactly 1/1024 TB", 0.0009765625, "1.000 GB"},
      {"just below 1 TB", 1 - 1e-12, "1024.000 GB"},
      {"exactly 1 TB", 1.0, "1.000 TB"},
      {"printf rounding", 0.0005 / 1024 / 1024 * 3, "0.002 MB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FormatStorageTB(c.terabytes), c.text);
  }
}

TEST(StoragePerDay, VideoByRecordingMode) {
  const double continuous = ConfigData().GetVideoStoragePerDayGB();
  struct Case {
    const char* mode;
    uint32_t hours, pre, post, alarms;
    double expected;
  };
  // The default record gives the 24-hour figure the others are measured against. One alarm an hour
  // with 65000 + 65000 seconds around it would cover far more than a day, so the alarm modes stop
  // at 24 hours, while scheduled hours are taken as given and 48 doubles the result. A mode text
  // that matches none of the known ones, even by a trailing space, counts as no video.
  const Case cases[] = {
      {"Rule Based - Scheduled", 24, 30, 30, 0, continuous},
      {"Rule Based - Scheduled", 0, 30, 30, 0, 0.0},
      {"Rule Based - Scheduled", 48, 30, 30, 0, 2 * continuous},   // not capped
      {"Rule Based - On Alarm", 24, 65000, 65000, 1, continuous},  // capped at 24 hours
      {"Rule Based - On Alarm", 24, 30, 30, 0, 0.0},
      {"Rule Based - Scheduled and On Alarm both", 20, 65000, 65000, 1, continuous},
      {"No Recording", 24, 30, 30, 5, 0.0},
      {"continuous", 24, 30, 30, 0, 0.0},  // not a mode: letter case matters
      {"Rule Based - Scheduled ", 24, 30, 30, 0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    ConfigData record;
    record.RecordingMode = c.mode;
    record.HoursPerDay = c.hours;
    record.PreAlarmDuration = c.pre;
    record.PostAlarmDuration = c.post;
    record.AlarmsPerHours = c.alarms;
    EXPECT_DOUBLE_EQ(record.GetVideoStoragePerDayGB(), c.expected);
  }
}

TEST(StoragePerDay, OptionalStreamsAndTheirSwitches) {
  // Switching the video off leaves the other three streams in place, because they do not depend on
  // the recording mode.
  ConfigData c = SecondWorkedExample();
  c.RecordingMode = "No Recording";
  EXPECT_EQ(c.GetVideoStoragePerDayGB(), 0.0);
  EXPECT_GT(c.GetAlarmImageStoragePerDayGB(), 0.0);
  EXPECT_GT(c.GetMetaDataStoragePerDayGB(), 0.0);
  EXPECT_GT(c.GetMotionHistoryStoragePerDayGB(), 0.0);

  ConfigData images = SecondWorkedExample();
  images.SaveImageForPercentAlarms = 0;
  EXPECT_EQ(images.GetAlarmImageStoragePerDayGB(), 0.0);
  images = SecondWorkedExample();
  images.SaveAlarmImageEnabled = "yes";  // only the exact text switches a stream on
  EXPECT_EQ(images.GetAlarmImageStoragePerDayGB(), 0.0);

  // MotionRecordEnabled is still "Yes" in this record, yet the motion term goes to zero: the
  // metadata switch governs both.
  ConfigData motionOnly = SecondWorkedExample();
  motionOnly.MetaDataRecordingEnabled = "No";
  EXPECT_EQ(motionOnly.GetMetaDataStoragePerDayGB(), 0.0);
  EXPECT_EQ(motionOnly.GetMotionHistoryStoragePerDayGB(), 0.0);

  ConfigData noAlarms = SecondWorkedExample();
  noAlarms.AlarmsPerHours = 0;
  noAlarms.RecordingMode = "No Recording";
  noAlarms.MetaDataRecordingEnabled = "No";
  EXPECT_EQ(noAlarms.GetStoragePerDayTB(), 0.0);  // no images and no events
}

TEST(StoragePerDay, AlarmImageScalesWithTheParsedResolution) {
  ConfigData c = SecondWorkedExample();
  c.AlarmsPerHours = 1;
  c.SaveImageForPercentAlarms = 100;
  c.VidResolution = "352 x 288 (CIF PAL)";
  // One alarm an hour with an image for 100 % of them makes 24 images a day, each 16 KB at 352 x
  // 288, and 1048576 KB make a GB. A resolution that cannot be read or has a zero side falls back
  // to this size. 704 x 576 has four times the pixels and so four times the bytes.
  const double reference = 24 * 16 / 1048576.0;
  EXPECT_DOUBLE_EQ(c.GetAlarmImageStoragePerDayGB(), reference);
  c.VidResolution = "unreadable";
  EXPECT_DOUBLE_EQ(c.GetAlarmImageStoragePerDayGB(), reference);
  c.VidResolution = "0 x 288";
  EXPECT_DOUBLE_EQ(c.GetAlarmImageStoragePerDayGB(), reference);
  c.VidResolution = "704 x 576";
  EXPECT_DOUBLE_EQ(c.GetAlarmImageStoragePerDayGB(), 4 * reference);
}

TEST(StoragePerDay, MotionBytesPerFrameByGrid) {
  struct Case {
    const char* grid;
    uint32_t bytesPerFrame;
  };
  // The bytes are one bit per cell plus 2: 16 x 16 = 256 cells give 32 + 2 = 34. The 4 cells of "2
  // X 2" fill no whole byte and leave just the 2. A grid with a zero side gives the same 34 as 16
  // X 16.
  const Case cases[] = {
      {"2 X 2", 2},     {"4 X 4", 4},        {"8 X 8", 10},       {"16 X 16", 34}, {"32 X 32", 130},
      {"64 X 64", 514}, {"128 X 128", 2050}, {"256 X 256", 8194}, {"16 x 16", 34}, {"0 X 16", 34}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.grid);
    ConfigData record = SecondWorkedExample();
    record.MotionRecordGridSize = c.grid;
    record.MotionRecordFrameRate = 1;
    EXPECT_DOUBLE_EQ(record.GetMotionHistoryStoragePerDayGB(),
                     c.bytesPerFrame * 86400.0 / 1073741824.0);
  }
}

TEST(StoragePerDay, ExtremeFieldValuesStayDefined) {
  // Values only a file can bring: products wrap as 32-bit values, nothing overflows.
  ConfigData c = SecondWorkedExample();
  // In 32 bits, 65536 x 65536 wraps to 0 and 4294967295 + 2 wraps to 1. The test asks for a finite
  // total and some text, not for a particular figure.
  c.VidResolution = "99999 x 99999";
  c.MotionRecordGridSize = "65536 X 65536";
  c.MotionRecordFrameRate = 4294967295u;
  c.PreAlarmDuration = 4294967295u;
  c.PostAlarmDuration = 2;
  c.NumberOfCamera = 4294967295u;
  c.HoursPerDay = 4294967295u;
  EXPECT_TRUE(std::isfinite(c.GetStoragePerDayTB()));
  std::string text;
  EXPECT_TRUE(c.FormatStoragePerDay(text));
  EXPECT_FALSE(text.empty());
}

}  // namespace
