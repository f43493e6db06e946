/*
 * Pins how ConfigData starts out, copies itself, and turns its text fields into numbers and
 * summary lines. Resolution, grid size and recording mode are stored as plain text, so the cases
 * put a text into a fresh record and check what one method makes of it. The two parsers fall back
 * to fixed values when a text cannot be split, while the two summaries refuse an unknown text and
 * leave the output alone. The last test fixes positions in the vocabulary lists.
 */
#include "calc/config_data.h"

#include <gtest/gtest.h>

#include <string>

#include "calc/vocabularies.h"

namespace {

TEST(ConfigData, NewRecordHoldsTheDefaults) {
  const ConfigData c;
  EXPECT_EQ(c.ConfigName, "Config1");
  EXPECT_EQ(c.NumberOfCamera, 1u);
  EXPECT_EQ(c.VidResolution, "720 x 576 (DV PAL)");
  EXPECT_EQ(c.FrameRate, 25u);
  EXPECT_EQ(c.VidEncoding, "H.264");
  EXPECT_TRUE(c.AutoCalBitRate);
  EXPECT_EQ(c.VideoBitRate, 1024u);
  EXPECT_EQ(c.RecordingMode, "Continuous");
  EXPECT_EQ(c.HoursPerDay, 24u);
  EXPECT_EQ(c.PreAlarmDuration, 30u);
  EXPECT_EQ(c.PostAlarmDuration, 30u);
  EXPECT_EQ(c.AlarmsPerHours, 0u);
  EXPECT_EQ(c.SaveAlarmImageEnabled, "No");
  EXPECT_EQ(c.SaveImageForPercentAlarms, 50u);
  EXPECT_EQ(c.MetaDataRecordingEnabled, "No");
  EXPECT_EQ(c.MetaDataRecordFrameRate, 12u);
  EXPECT_EQ(c.ObjExistancePercent, 50u);
  EXPECT_EQ(c.AvgNumOfObjects, 2u);
  EXPECT_EQ(c.MotionRecordEnabled, "No");
  EXPECT_EQ(c.MotionRecordFrameRate, 2u);
  EXPECT_EQ(c.MotionRecordGridSize, "16 X 16");
  EXPECT_FALSE(c.InUse);
  // Compared exactly, not within a tolerance: this value is 11.6 rounded to float and widened to
  // double, so a constant written as the double 11.6 would fail here.
  EXPECT_EQ(ConfigData::VideoGBPerDayPerMbps, 11.600000381469727);
  EXPECT_EQ(ConfigData::VideoFixedKBPerDay, 15103.125);
  EXPECT_EQ(ConfigData::ReferenceImagePixels, 101376.0);
}

TEST(ConfigData, SetDefaultsAndCopy) {
  ConfigData edited;
  edited.ConfigName = "Lobby";
  edited.FrameRate = 12;
  edited.MotionRecordGridSize = "2 X 2";
  edited.InUse = true;

  ConfigData target;
  // CopyTo returns its target by reference, which comparing the addresses proves; equal contents
  // alone would not.
  EXPECT_EQ(&edited.CopyTo(target), &target);
  EXPECT_EQ(target, edited);  // every field, InUse included
  // Copying a record onto itself must keep its contents, so the name is checked again afterwards.
  EXPECT_EQ(&edited.CopyTo(edited), &edited);
  EXPECT_EQ(edited.ConfigName, "Lobby");

  ConfigData assigned;
  assigned = edited;
  EXPECT_EQ(assigned, edited);

  edited.SetDefaults();
  EXPECT_EQ(edited, ConfigData());
  EXPECT_FALSE(edited.InUse);
  EXPECT_EQ(target.ConfigName, "Lobby");  // copies own their texts
}

// The table holds each size twice, as text and as numbers. Parsing the text must give the numbers,
// so a new entry whose two halves disagree fails here and is named in the message.
TEST(ConfigData, ParseResolutionOfEveryListedText) {
  for (const ResolutionChoice& choice : kResolutions) {
    ConfigData c;
    c.VidResolution = choice.text;
    int width = 0;
    int height = 0;
    EXPECT_TRUE(c.ParseResolution(width, height)) << choice.text;
    EXPECT_EQ(width, static_cast<int>(choice.width)) << choice.text;
    EXPECT_EQ(height, static_cast<int>(choice.height)) << choice.text;
  }
}

// Success depends on finding a lower-case " x " with something before it, not on finding digits:
// "abc x def" succeeds with 0 and 0. Numbers are read leniently, with leading blanks, a sign and
// trailing text allowed, so "  -12 x +34junk" gives -12 and 34.
TEST(ConfigData, ParseResolutionOfOtherTexts) {
  struct Case {
    const char* text;
    bool ok;
    int width, height;
  };
  const Case cases[] = {
      {"1920 X 1080 (1080P HD)", false, 640, 480},  // upper-case separator
      {" x 576", false, 640, 480},                  // separator at the start
      {"", false, 640, 480},
      {"abc x def", true, 0, 0},
      {"  -12 x +34junk", true, -12, 34},
      {"99999999999 x 5", true, 2147483647, 5},  // clamped, not overflowed
      {"3 x 4 x 5", true, 3, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ConfigData record;
    record.VidResolution = c.text;
    // Starting from 1 shows that a failed parse still writes both outputs: they become 640 and 480
    // although the method returns false.
    int width = 1;
    int height = 1;
    EXPECT_EQ(record.ParseResolution(width, height), c.ok);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
  }
}

// The result is the product of the two numbers, and 256 when the text is empty or starts with the
// separator. A zero factor is not a failure: "0 X 16" gives 0. Large products keep the low 32
// bits, so 65536 times 65536 gives 0 and 65536 times 32768 gives -2147483648.
TEST(ConfigData, ParseGridCellCount) {
  struct Case {
    const char* text;
    int32_t cells;
  };
  const Case cases[] = {
      {"2 X 2", 4},
      {"16 X 16", 256},
      {"256 X 256", 65536},
      {"16 x 16", 256},
      {"0 X 16", 0},
      {" X 16", 256},
      {"", 256},
      {"65536 X 65536", 0},
      {"65536 X 32768", static_cast<int32_t>(0x80000000u)},  // wraps like a 32-bit product
  };
  for (const Case& c : cases) {
    ConfigData record;
    record.MotionRecordGridSize = c.text;
    EXPECT_EQ(record.ParseGridCellCount(), c.cells) << c.text;
  }
}

TEST(ConfigData, RecordingModeSummary) {
  struct Case {
    const char* mode;
    const char* summary;  // nullptr: refused, output untouched
  };
  const Case cases[] = {
      {"Continuous", "Continuous"},
      {"No Recording", "No Recording"},
      {"Rule Based - Scheduled", "Rule Based - Scheduled, 8 hours per day"},
      {"Rule Based - On Alarm", "Rule Based - On Alarm, 5 seconds pre-alarm, 7 seconds post-alarm"},
      {"Rule Based - Scheduled and On Alarm both",
       "Rule Based - Scheduled and On Alarm both, 8 hours per day, 5 seconds pre-alarm, 7 seconds "
       "post-alarm"},
      {"continuous", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    ConfigData record;
    record.RecordingMode = c.mode;
    // Three different numbers, so a summary that swapped the hours, pre-alarm and post-alarm
    // values would not match.
    record.HoursPerDay = 8;
    record.PreAlarmDuration = 5;
    record.PostAlarmDuration = 7;
    std::string out = "untouched";
    EXPECT_EQ(record.GetRecordingModeSummary(out), c.summary != nullptr);
    EXPECT_EQ(out, c.summary ? c.summary : "untouched");
  }
}

// The switch text is matched with its exact case: "yes" and "NO" are refused and leave the output
// as it was. The percentage appears only when saving is on, so the 40 set below is missing from
// the "No" summary.
TEST(ConfigData, AlarmSummary) {
  struct Case {
    const char* switchText;
    const char* summary;
  };
  const Case cases[] = {
      {"Yes", "6, Alarm image save enabled for 40% alarms"},
      {"No", "6, Alarm image save disabled"},
      {"yes", nullptr},
      {"NO", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.switchText);
    ConfigData record;
    record.AlarmsPerHours = 6;
    record.SaveAlarmImageEnabled = c.switchText;
    record.SaveImageForPercentAlarms = 40;
    std::string out = "untouched";
    EXPECT_EQ(record.GetAlarmSummary(out), c.summary != nullptr);
    EXPECT_EQ(out, c.summary ? c.summary : "untouched");
  }
}

// Checks entries by index, so inserting or reordering list entries fails here even when no text
// was changed.
TEST(Vocabularies, ListsInOrder) {
  EXPECT_EQ(kResolutions.front().text, "128 x 80 (SQCIF NTSC)");
  EXPECT_EQ(kResolutions[16].text, "640 x 480 (VGA)");
  EXPECT_EQ(kResolutions[21].text, "800 x 480 (WVGA)");
  EXPECT_EQ(kResolutions.back().text, "4872 x 3248 (15.8 MP)");
  EXPECT_EQ(kRecordingModes[1], "No Recording");
  EXPECT_EQ(kGridSizes.front(), "2 X 2");
  EXPECT_EQ(kGridSizes.back(), "256 X 256");
  EXPECT_EQ(kSwitchValues[0], "Yes");
}

}  // namespace
