#include "calc/config_list.h"

#include <gtest/gtest.h>

#include "calc/camera_configs.h"
#include "calc/storage_chart_bars.h"
#include "calc/text_format.h"
#include "calc/text_number.h"
#include "tests/calc/loaded_set.h"

namespace {

// A carriage return with its line feed counts as one break, but two line feeds give two spaces.
// The Unicode breaks are multi-byte, so a character that merely shares a first byte, such as E2 82
// AC, must pass unchanged, and a sequence cut off at the end is kept as it is. The literals are
// split before "4" because a hex escape would otherwise take in that digit.
TEST(OnOneLine, EveryBreakAndTabIsOneSpace) {
  const struct {
    const char* name;
    std::string text;
    std::string shown;
  } cases[] = {
      {"Plain", "Gate 4", "Gate 4"},
      {"Empty", "", ""},
      {"LineFeed", "Gate\n4", "Gate 4"},
      {"CarriageReturnLineFeed", "Gate\r\n4", "Gate 4"},
      {"CarriageReturn", "Gate\r4", "Gate 4"},
      {"Tab", "Gate\t4", "Gate 4"},
      {"TwoBreaks", "Gate\n\n4", "Gate  4"},
      {"BreakFirstAndLast", "\nGate\r\n", " Gate "},
      {"NextLine", "Gate\xC2\x85" "4", "Gate 4"},
      {"LineSeparator", "Gate\xE2\x80\xA8" "4", "Gate 4"},
      {"ParagraphSeparator", "Gate\xE2\x80\xA9" "4", "Gate 4"},
      {"OtherTwoByteCharacter", "Caf\xC3\xA9\n", "Caf\xC3\xA9 "},
      {"OtherThreeByteCharacter", "\xE2\x82\xAC\t1", "\xE2\x82\xAC 1"},
      {"CutShortAtTheEnd", "Gate\xE2\x80", "Gate\xE2\x80"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(OnOneLine(c.text), c.shown);
  }
}

// Every place of the list and the chart shows a name from a file on one line (the report's
// places are the report tests').
TEST(OnOneLine, TheListAndTheChartShowNamesOnOneLine) {
  ConfigData config;
  config.ConfigName = "Gate\r\nNorth\tSide";
  config.VidEncoding = "H.264\n";
  EXPECT_EQ(ConfigListCell(0, config, 1), "Gate North Side");
  EXPECT_EQ(ConfigListRow(0, config)[6], "H.264 ");
  config.VidEncoding = "H.264";  // a choice outside the list gives no bar
  CameraConfigs configs;
  Load(configs, {config});
  EXPECT_EQ(StorageChartBars(configs, 21).at(0).Label, "Gate North Side");
}

TEST(ConfigList, RowOfTheDefaultConfiguration) {
  ConfigData config;
  config.ConfigName = "Config001";
  const auto row = ConfigListRow(0, config);
  const decltype(row) expected = {
      "1",        "Config001", "11.614 GB", "1",          "720 x 576 (DV PAL)",
      "25",       "H.264",     "1024 kbps", "Continuous", "0, Alarm image save disabled",
      "Disabled", "Disabled"};
  EXPECT_EQ(row, expected);
  // The column count is the first index past the end, and it gives an empty text rather than an
  // error.
  EXPECT_EQ(ConfigListCell(0, config, kConfigListColumns.size()), "");
}

TEST(ConfigList, TextsOutsideTheVocabularies) {
  ConfigData config;
  config.RecordingMode = "continuous";
  config.SaveAlarmImageEnabled = "yes";
  config.MetaDataRecordingEnabled = "Yes";
  config.MotionRecordEnabled = "YES";
  const auto row = ConfigListRow(41, config);
  EXPECT_EQ(row[0], "42");
  // Summaries refuse texts they do not know: the list shows them as written.
  EXPECT_EQ(row[8], "continuous");
  EXPECT_EQ(row[9], "0, yes");
  EXPECT_EQ(row[10], "Enabled");
  EXPECT_EQ(row[11], "Disabled");
}

// The entire text must be a number, apart from blanks around it, so "12abc" is refused here
// although ReadNumericText accepts it as 12. 4294967295 is the largest 32-bit value; one more is
// refused instead of wrapping to 0.
TEST(WholeNumberFields, AcceptOnlyAWholeNumber) {
  EXPECT_EQ(ParseWholeUnsigned(" 42 "), 42u);
  EXPECT_EQ(ParseWholeUnsigned("4294967295"), 4294967295u);
  EXPECT_FALSE(ParseWholeUnsigned("4294967296"));
  EXPECT_FALSE(ParseWholeUnsigned(""));
  EXPECT_FALSE(ParseWholeUnsigned("12abc"));
  EXPECT_FALSE(ParseWholeUnsigned("-1"));
  EXPECT_EQ(ParseWholeDouble("0.5"), 0.5);
  EXPECT_EQ(ParseWholeDouble("+30"), 30.0);
  EXPECT_FALSE(ParseWholeDouble("30 days"));
  EXPECT_FALSE(ParseWholeDouble(""));
  EXPECT_FALSE(ParseWholeDouble("."));
}

}  // namespace
