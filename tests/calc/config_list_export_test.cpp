#include "calc/config_list_export.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/config_list.h"
#include "calc/site_planning.h"
#include "tests/calc/csv_reader.h"
#include "tests/calc/loaded_set.h"
#include "tests/calc/worked_examples.h"

namespace {

// Takes the record by value, so the caller's copy keeps its name; without a second argument the
// row is a default configuration.
ConfigData Named(const std::string& name, ConfigData c = {}) {
  c.ConfigName = name;
  return c;
}

// A field is quoted for the separator in use, a quote or a line break, and inner quotes are
// doubled. The separator matters: a tab is plain in a CSV but quoted in a TSV, and a comma the
// other way round.
TEST(ConfigListExport, QuotesOnlyWhereNeeded) {
  struct Case {
    const char* name;
    std::string field;
    char separator;
    std::string written;
  };
  const Case cases[] = {
      {"plain", "Lobby", ',', "Lobby"},
      {"comma", "Lobby, East", ',', "\"Lobby, East\""},
      {"quote", "The \"Gate\"", ',', "\"The \"\"Gate\"\"\""},
      {"line feed", "two\nlines", ',', "\"two\nlines\""},
      {"carriage return", "two\rlines", ',', "\"two\rlines\""},
      {"tab in a CSV", "a\tb", ',', "a\tb"},
      {"tab in a TSV", "a\tb", '\t', "\"a\tb\""},
      {"comma in a TSV", "a,b", '\t', "a,b"},
      {"non-ASCII", "B\xC3\xBCro", ',', "B\xC3\xBCro"},
      {"empty", "", ',', ""},
  };
  // The second field "x" makes the empty case readable: ReadDelimited drops a last record that is
  // one empty field, but ",x" gives back an empty field and "x".
  for (const Case& c : cases) {
    EXPECT_EQ(DelimitedRecord({c.field}, c.separator), c.written) << c.name;
    EXPECT_EQ(ReadDelimited(DelimitedRecord({c.field, "x"}, c.separator), c.separator),
              (std::vector<std::vector<std::string>>{{c.field, "x"}}))
        << c.name;
  }
}

// Spreadsheets take such fields for formulas; an apostrophe keeps them text.
TEST(ConfigListExport, FieldsThatLookLikeFormulasStayText) {
  // A leading minus is guarded unless the whole field is a number, so "-12.5" stays summable while
  // "-2+3" and a lone "-" get the apostrophe. The apostrophe goes in before quoting, so it stands
  // inside the quotes, as in the Equals row. A field that already starts with an apostrophe gets
  // no second one.
  const struct {
    const char* name;
    std::string field;
    std::string csv;  // as written in a CSV record
  } cases[] = {
      {"Equals", "=HYPERLINK(\"http://x\")", "\"'=HYPERLINK(\"\"http://x\"\")\""},
      {"Plus", "+1+cmd|' /C calc'!A0", "'+1+cmd|' /C calc'!A0"},
      {"Minus", "-2+3", "'-2+3"},
      {"At", "@SUM(A1)", "'@SUM(A1)"},
      {"Tab", "\t=1", "'\t=1"},
      {"CarriageReturn", "\r=1", "\"'\r=1\""},
      {"MinusAlone", "-", "'-"},
      {"NegativeNumber", "-12.5", "-12.5"},
      {"NegativeWholeNumber", "-3", "-3"},
      {"Number", "11.614404", "11.614404"},
      {"EqualsInside", "a=b", "a=b"},
      {"QuoteFirst", "'=1", "'=1"},
  };
  // The copied form is compared after reading it back, because the raw texts may differ: the Tab
  // row is quoted in a TSV but not in a CSV.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DelimitedRecord({c.field}, ','), c.csv);
    // A copied row is guarded alike.
    EXPECT_EQ(ReadDelimited(DelimitedRecord({c.field}, '\t'), '\t'),
              ReadDelimited(c.csv, ','));
  }
}

TEST(ConfigListExport, CsvHasTheListColumnsAndSummableNumbers) {
  CameraConfigs configs;
  Load(configs, {Named("Config001"), Named("Lobby, \"East\" \xC3\xA9", SecondWorkedExample())});
  configs.RemoveConfigByName("Nothing");  // no effect; rows stay in slot order
  const std::string csv = ComposeConfigListCsv(configs);
  ASSERT_TRUE(csv.starts_with("\xEF\xBB\xBF"));
  EXPECT_TRUE(csv.ends_with("\r\n"));
  // The three bytes of the byte order mark are skipped, or they would become part of the first
  // heading.
  const auto records = ReadDelimited(std::string_view(csv).substr(3), ',');
  ASSERT_EQ(records.size(), 3u);

  const std::vector<std::string> headings = {"Sr No",
                                             "Name",
                                             "Storage Requirement Per Day",
                                             "Cameras",
                                             "Resolution",
                                             "Framerate",
                                             "Encoding",
                                             "Bitrate",
                                             "Recording Mode",
                                             "Alarms per hour",
                                             "Video Analytics MetaData",
                                             "Motion History Recording",
                                             "Storage per day (GB)",
                                             "Video per day (GB)",
                                             "Alarm images and events per day (GB)",
                                             "Metadata per day (GB)",
                                             "Motion history per day (GB)",
                                             "Network load (Mbit/s)"};
  EXPECT_EQ(records[0], headings);
  EXPECT_EQ(records[1],
            (std::vector<std::string>{
                "1", "Config001", "11.614 GB", "1", "720 x 576 (DV PAL)", "25", "H.264",
                "1024 kbps", "Continuous", "0, Alarm image save disabled", "Disabled", "Disabled",
                "11.614404", "11.614404", "0.000000", "0.000000", "0.000000", "1.024"}));
  const std::vector<std::string>& second = records[2];
  ASSERT_EQ(second.size(), headings.size());
  EXPECT_EQ(second[1], "Lobby, \"East\" \xC3\xA9");
  EXPECT_EQ(second[2], "74.982 GB");
  // The numeric column uses 1024 GB per TB: 0.07322507980147333 times 1024 is 74.98248..., written
  // with six decimals.
  EXPECT_EQ(second[12], "74.982482");  // 0.07322507980147333 TB
  double parts = 0;
  // Columns 13 to 16 are the four parts of the total in column 12. Each of the five figures is
  // rounded to six decimals and may be off by 0.0000005, together 0.0000025, which the tolerance
  // of 0.000003 covers.
  for (size_t i = 13; i < 17; ++i) parts += std::stod(second[i]);
  EXPECT_NEAR(parts, std::stod(second[12]), 3e-6);
  EXPECT_EQ(second[17], "12.000");
}

TEST(ConfigListExport, CopiedRowsAreTabSeparated) {
  CameraConfigs configs;
  Load(configs, {Named("A"), Named("B\tC"), Named("D")});
  const std::string copied = ComposeConfigListRowsTsv(configs, {2, 1, 7});
  const auto records = ReadDelimited(copied, '\t');
  ASSERT_EQ(records.size(), 3u);                      // row 7 is not there
  EXPECT_EQ(records[0], ConfigListExportHeadings());  // several rows: a table with its headings
  EXPECT_EQ(records[1][0], "3");
  EXPECT_EQ(records[1][1], "D");
  EXPECT_EQ(records[2][1], "B C");  // as the list shows it
  EXPECT_EQ(records[2].size(), ConfigListExportHeadings().size());
  // One row goes under headings already pasted: none of its own.
  const auto one = ReadDelimited(ComposeConfigListRowsTsv(configs, {1, 7}), '\t');
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0][1], "B C");
  EXPECT_EQ(ComposeConfigListRowsTsv(configs, {}), "");
  EXPECT_EQ(ComposeConfigListCsv(CameraConfigs()),
            "\xEF\xBB\xBF" + DelimitedRecord(ConfigListExportHeadings(), ',') + "\r\n");
}

}  // namespace
