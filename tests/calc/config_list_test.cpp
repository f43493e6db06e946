#include "calc/config_list.h"

#include <gtest/gtest.h>

#include "calc/text_number.h"

namespace {

TEST(ConfigList, RowOfTheDefaultConfiguration) {
  ConfigData config;
  config.ConfigName = "Config001";
  const auto row = ConfigListRow(0, config);
  const decltype(row) expected = {
      "1",        "Config001", "11.614 GB", "1",          "720 x 576 (DV PAL)",
      "25",       "H.264",     "1024 kbps", "Continuous", "0, Alarm image save disabled",
      "Disabled", "Disabled"};
  EXPECT_EQ(row, expected);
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
  EXPECT_EQ(row[8], "");  // summaries refuse texts they do not know
  EXPECT_EQ(row[9], "");
  EXPECT_EQ(row[10], "Enabled");
  EXPECT_EQ(row[11], "Disabled");
}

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
