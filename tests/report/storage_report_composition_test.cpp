/*
 * Runs ComposeStorageReport on a RecordingWriter and checks the calls it makes: which tables it
 * creates, what their cells say, and in what encoding. Cells are compared as "column:kind:text",
 * with H for a heading and T for a value. Tables are found by position, since the report has a
 * fixed order of summary tables, three planning tables, one details table per configuration, the
 * site summary and the storage breakdown. Faults set in the recorder show how the report stops and
 * what its error text says. A few tests call the functions of report_detail directly, without a
 * writer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "calc/site_planning.h"
#include "report/report_sections.h"
#include "report/storage_report.h"
#include "report/storage_report_composer.h"
#include "tests/report/recording_writer.h"
#include "tests/report/sample_content.h"

namespace {

// For reports that must succeed; tests of failures call ComposeStorageReport themselves. The
// checks are EXPECT and not ASSERT because ASSERT can only be used in a function that returns
// void.
RecordingWriter Compose(const std::vector<ConfigData>& configs) {
  RecordingWriter writer;
  const StorageReportResult result =
      ComposeStorageReport(writer, SampleContent(configs), "out.pdf");
  EXPECT_TRUE(result.written);
  EXPECT_TRUE(writer.saved);
  return writer;
}

// The texts of a one-column table, in row order.
std::vector<std::string> Cells(const RecordedTable& table) {
  // The column and kind stay in front of each text, so a heading and a value with the same words
  // remain different.
  std::vector<std::string> cells;
  for (const auto& row : table.rows) {
    for (const std::string& cell : row) cells.push_back(cell);
  }
  return cells;
}

// The details table of the last configuration: the site summary's two tables follow it.
const RecordedTable& LastDetailsTable(const RecordingWriter& writer) {
  // One configuration gives 1 + 3 + 1 + 2 = 7 tables, and index 4 is its details table. The result
  // refers into the writer, so the writer must be a named object that outlives it.
  return writer.tables.at(writer.tables.size() - 3);
}

bool HasCell(const RecordedTable& table, const std::string& cell) {
  const auto cells = Cells(table);
  // Compares whole cells and not parts of them. An expected absence therefore has to give the full
  // text, value included, or it would pass without testing anything.
  return std::find(cells.begin(), cells.end(), cell) != cells.end();
}

TEST(StorageReportComposition, SummaryTablesSplitTheConfigurations) {
  struct Case {
    size_t count;
    std::vector<int> widths;
    std::vector<std::vector<std::string>> headerRows;  // header cells of each summary table
  };
  // The cases show an even split: as few tables as five names each allow, then as many names in
  // each as the first needs. Seven configurations need two tables and are split 4 and 3, not 5 and
  // 2; eleven need three and are split 4, 4 and 3. The widths are percentages that add up to 100,
  // and the last table keeps those of the others even when it has a name less, so the columns line
  // up.
  const Case cases[] = {
      {1, {20, 80}, {{"1:H:Cam1"}}},
      {5, {20, 16, 16, 16, 16, 16}, {{"1:H:Cam1", "2:H:Cam2", "3:H:Cam3", "4:H:Cam4", "5:H:Cam5"}}},
      {6,
       {22, 26, 26, 26},
       {{"1:H:Cam1", "2:H:Cam2", "3:H:Cam3"}, {"1:H:Cam4", "2:H:Cam5", "3:H:Cam6"}}},
      {7,
       {20, 20, 20, 20, 20},
       {{"1:H:Cam1", "2:H:Cam2", "3:H:Cam3", "4:H:Cam4"}, {"1:H:Cam5", "2:H:Cam6", "3:H:Cam7"}}},
      {10,
       {20, 16, 16, 16, 16, 16},
       {{"1:H:Cam1", "2:H:Cam2", "3:H:Cam3", "4:H:Cam4", "5:H:Cam5"},
        {"1:H:Cam6", "2:H:Cam7", "3:H:Cam8", "4:H:Cam9", "5:H:Cam10"}}},
      {11,
       {20, 20, 20, 20, 20},
       {{"1:H:Cam1", "2:H:Cam2", "3:H:Cam3", "4:H:Cam4"},
        {"1:H:Cam5", "2:H:Cam6", "3:H:Cam7", "4:H:Cam8"},
        {"1:H:Cam9", "2:H:Cam10", "3:H:Cam11"}}},
      {14,
       {20, 16, 16, 16, 16, 16},
       {{"1:H:Cam1", "2:H:Cam2", "3:H:Cam3", "4:H:Cam4", "5:H:Cam5"},
        {"1:H:Cam6", "2:H:Cam7", "3:H:Cam8", "4:H:Cam9", "5:H:Cam10"},
        {"1:H:Cam11", "2:H:Cam12", "3:H:Cam13", "4:H:Cam14"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    const std::vector<ConfigData> configs = NamedConfigs(c.count);
    const RecordingWriter writer = Compose(configs);
    const size_t summaryTables = c.headerRows.size();
    // Summary tables, three planning tables, one details table per configuration and the two
    // tables of the site summary.
    ASSERT_EQ(writer.tables.size(), summaryTables + 3 + c.count + 2);
    for (size_t t = 0; t < summaryTables; ++t) {
      const RecordedTable& table = writer.tables[t];
      EXPECT_EQ(table.widths, c.widths);
      // The names row and ten value rows, the same for any number of configurations.
      ASSERT_EQ(table.rows.size(), 11u);
      EXPECT_EQ(table.rows[0], c.headerRows[t]);
      // Every value row has the label and one value per configuration shown.
      EXPECT_EQ(table.rows[1].size(), c.headerRows[t].size() + 1);
    }
    // Skips the summary and planning tables, so this is the details table of the first
    // configuration.
    EXPECT_EQ(writer.tables[summaryTables + 3].rows[0][0],
              "0:H:Camera Configuration Details: Cam1");
  }
}

TEST(StorageReportComposition, SummaryRowsOfOneConfiguration) {
  std::vector<ConfigData> configs = NamedConfigs(1);
  configs[0].MotionRecordEnabled = "Yes";  // shown as enabled even without metadata
  configs[0].SaveAlarmImageEnabled = "YES";  // no choice: no figure
  const RecordingWriter writer = Compose(configs);
  // The names row has no cell in column 0, where the value rows have their label. The refused
  // spelling of one setting shows up as the reason in the storage row, while the rows below still
  // give their values.
  const std::vector<std::vector<std::string>> expected = {
      {"1:H:Cam1"},
      {"0:T:Storage Requirement per day", "1:T:no figure: Save Image on Alarm Enabled is \"YES\""},
      {"0:T:Cameras", "1:T:1"},
      {"0:T:Resolution", "1:T:720 x 576 (DV PAL)"},
      {"0:T:Framerate", "1:T:25"},
      {"0:T:Encoding", "1:T:H.264"},
      {"0:T:Bitrate", "1:T:1024"},
      {"0:T:Recording Mode", "1:T:Continuous"},
      {"0:T:Alarms per hour", "1:T:0"},
      {"0:T:Video Analytics Metadata", "1:T:Disabled"},
      {"0:T:Motion History Recording", "1:T:Enabled"},
  };
  EXPECT_EQ(writer.tables[0].rows, expected);
}

TEST(StorageReportComposition, PlanningTablesTitleHeaderAndFooter) {
  const std::vector<ConfigData> configs = NamedConfigs(1);
  const RecordingWriter writer = Compose(configs);
  EXPECT_EQ(writer.path, "out.pdf");
  EXPECT_EQ(writer.title, "Storage Space Calculation Report");
  EXPECT_EQ(writer.footer, "Report Generation Time: 03/04/2024::09:05");
  EXPECT_EQ(writer.header, "Ostrel Storage Space Calculation Report (V1.2.3.4)");
  EXPECT_EQ(Cells(writer.tables[1]),
            std::vector<std::string>{"0:H:Storage Space Requirement (per day): 11.614 GB"});
  // The parentheses keep the macro from taking the commas inside the braces as separators between
  // its arguments.
  EXPECT_EQ(Cells(writer.tables[2]),
            (std::vector<std::string>{"0:H:Storage Space Requirement Calculation",
                                      "0:T:Expected Recording Duration: 30.00 (days)",
                                      "0:T:Storage Space Required: 0.340 TB"}));
  EXPECT_EQ(Cells(writer.tables[3]),
            (std::vector<std::string>{"0:H:Maximum Recording Duration Calculation",
                                      "0:T:Available Storage Space: 500 GB",
                                      "0:T:Maximum Recording duration 44.083 days"}));
  // Table 0 is the summary and the last table is the breakdown, both with several columns;
  // everything between them has one column over the full width.
  for (size_t t = 1; t + 1 < writer.tables.size(); ++t)  // the storage breakdown comes last
    EXPECT_EQ(writer.tables[t].widths, std::vector<int>{100});

  RecordingWriter unversioned;
  StorageReportContent content = SampleContent(configs);
  // With an empty version the header loses the brackets and the V as well, not just the number.
  content.VersionText.clear();
  ComposeStorageReport(unversioned, content, "out.pdf");
  EXPECT_EQ(unversioned.header, "Ostrel Storage Space Calculation Report");
}

// Each case sets the four settings that decide which rows a details table has, on an otherwise
// unchanged configuration, and lists cells that must or must not be there. An empty list means
// that the case makes no claim of that kind.
TEST(StorageReportComposition, DetailRowsFollowTheSettings) {
  struct Case {
    const char* name;
    const char* mode;
    const char* images;
    const char* metadata;
    const char* motion;
    std::vector<std::string> present;
    std::vector<std::string> absent;
  };
  // The pairs show how the rows depend on each other. Hours per day and alarm durations appear for
  // the scheduled and alarm mode but not for continuous or no recording. The percentage of alarms
  // needs images to be on, in any of the spellings tried. Motion rows need metadata: with metadata
  // off, the motion part is missing even when motion is on; with metadata on and motion off, its
  // heading and the "No" remain but the frame-rate goes.
  const Case cases[] = {
      {"scheduled and on alarm",
       "Rule Based - Scheduled and On Alarm both",
       "No",
       "No",
       "No",
       {"0:T:Average Number of Hours Recording Expected Per Day: 24",
        "0:T:Pre-Alarm Recording Duration(seconds): 30",
        "0:T:Post-Alarm Recording Duration(seconds): 30"},
       {}},
      {"continuous",
       "Continuous",
       "No",
       "No",
       "No",
       {},
       {"0:T:Average Number of Hours Recording Expected Per Day: 24",
        "0:T:Pre-Alarm Recording Duration(seconds): 30"}},
      {"no recording",
       "No Recording",
       "No",
       "No",
       "No",
       {},
       {"0:T:Average Number of Hours Recording Expected Per Day: 24",
        "0:T:Post-Alarm Recording Duration(seconds): 30"}},
      {"images in capitals",
       "Continuous",
       "YES",
       "No",
       "No",
       {"0:T:Save Image On Alarm Enabled: YES", "0:T:For percent Alarms: 50"},
       {}},
      {"images off", "Continuous", "No", "No", "No", {}, {"0:T:For percent Alarms: 50"}},
      {"motion without metadata",
       "Continuous",
       "No",
       "No",
       "Yes",
       {"0:T:Video Analytics Meta-Data Recording Enabled: No"},
       {"0:H:Video Analytics Meta-Data - Objects", "0:H:Video Analytics Meta-Data - Motion",
        "0:T:Motion History Recording Enabled: Yes"}},
      {"metadata and motion",
       "Continuous",
       "No",
       "yes",
       "Yes",
       {"0:H:Video Analytics Meta-Data - Objects", "0:T:Meta-Data Recording Frame-rate: 12",
        "0:T:Expected Object Existence in the scene (percent): 50",
        "0:T:Expected Average Number of Objects in the Scene: 2",
        "0:H:Video Analytics Meta-Data - Motion", "0:T:Motion History Recording Enabled: Yes",
        "0:T:Motion History Recording Frame-rate: 2",
        "0:T:Motion History Recording Grid-size: 16 X 16"},
       {}},
      {"metadata without motion",
       "Continuous",
       "No",
       "Yes",
       "No",
       {"0:H:Video Analytics Meta-Data - Motion", "0:T:Motion History Recording Enabled: No"},
       {"0:T:Motion History Recording Frame-rate: 2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<ConfigData> configs = NamedConfigs(1);
    configs[0].RecordingMode = c.mode;
    configs[0].SaveAlarmImageEnabled = c.images;
    configs[0].MetaDataRecordingEnabled = c.metadata;
    configs[0].MotionRecordEnabled = c.motion;
    const RecordingWriter writer = Compose(configs);
    const RecordedTable& details = LastDetailsTable(writer);
    for (const std::string& cell : c.present) EXPECT_TRUE(HasCell(details, cell)) << cell;
    for (const std::string& cell : c.absent) EXPECT_FALSE(HasCell(details, cell)) << cell;
    const auto cells = Cells(details);
    // Holds for every case: whatever rows come and go between them, the name stays first and the
    // storage requirement last.
    EXPECT_EQ(cells.front(), "0:H:Camera Configuration Details: Cam1");
    EXPECT_EQ(cells.back().rfind("0:H:Storage Requirement per day: ", 0), 0u);
  }
}

// Texts that all fit Windows-1252 are converted to it; one that does not makes every text of
// the report UTF-8 in a named Unicode font.
TEST(StorageReportComposition, TextsAreWindows1252UnlessOneNeedsAUnicodeFont) {
  // Both special characters of this name exist in Windows-1252, so each shrinks to one byte: the
  // two bytes of ü to FC and the three of the euro sign to 80.
  std::vector<ConfigData> configs = NamedConfigs(2);
  configs[0].ConfigName = "B\xC3\xBCro \xE2\x82\xAC";  // "Büro €"
  RecordingWriter writer = Compose(configs);
  EXPECT_EQ(writer.tables[0].rows[0][0], "1:H:B\xFCro \x80");
  EXPECT_TRUE(writer.unicodeFonts.empty());

  // This character has no place in Windows-1252. The first name has not changed, yet it must now
  // arrive as UTF-8 too, because the encoding is chosen for the whole report.
  configs[1].ConfigName = "\xE6\x9D\xB1";  // "東"
  writer = Compose(configs);
  EXPECT_EQ(writer.tables[0].rows[0][0], "1:H:B\xC3\xBCro \xE2\x82\xAC");
  EXPECT_EQ(writer.tables[0].rows[0][1], "2:H:\xE6\x9D\xB1");
  EXPECT_FALSE(writer.unicodeFonts.empty());
}

TEST(StorageReportComposition, WriterErrorsAreReportedAndStopTheReport) {
  const std::vector<ConfigData> configs = NamedConfigs(3);
  // The recorder's error text ends in the single byte E9. The expected texts have C3 A9 in its
  // place, so the message is also converted from Windows-1252 to UTF-8 on its way to the user.
  RecordingWriter refused;
  refused.createTableResult = -100;
  StorageReportResult result = ComposeStorageReport(refused, SampleContent(configs), "out.pdf");
  EXPECT_FALSE(result.written);
  EXPECT_EQ(result.errorText, "error -100 \xC3\xA9\nThe report stopped at the summary tables.");
  EXPECT_FALSE(refused.saved);

  // A failed save names the file instead of a step, since by then all parts of the report are
  // written.
  RecordingWriter unsaved;
  unsaved.saveResult = -107;
  result = ComposeStorageReport(unsaved, SampleContent(configs), "plans/out.pdf");
  EXPECT_FALSE(result.written);
  EXPECT_EQ(result.errorText, "error -107 \xC3\xA9\nplans/out.pdf");

  // The recorder still refuses to save from above. With a system error present, its description
  // goes on a line of its own between the library's message and the path.
  unsaved.lastSystemError = ENOSPC;
  result = ComposeStorageReport(unsaved, SampleContent(configs), "plans/out.pdf");
  EXPECT_EQ(result.errorText, "error -107 \xC3\xA9\nNo space left on device\nplans/out.pdf");
}

// A writer that refuses any one call stops the report there: the result is its code, named
// with the part of the report it stopped at, and nothing is saved.
TEST(StorageReportComposition, AFailureAtAnyStepIsReportedWithTheStep) {
  struct Case {
    const char* member;
    int succeedingCalls;  // of that member before it fails
    const char* step;
  };
  // With six configurations the tables are numbers 1 and 2 for the summary, 3 to 5 for planning, 6
  // to 11 for the details, 12 for the site summary and 13 for the breakdown. A createTable after 5
  // successes is thus the first details table, and an endTable after 10 is the end of the last
  // one. Only the two summary tables and the breakdown mark a heading row, so the third mark,
  // after 2 successes, belongs to the breakdown.
  const Case cases[] = {
      {"setPageSize", 0, "the document's settings"},
      {"setKeepHeadingsWithNext", 0, "the document's settings"},
      {"setUnicodeFonts", 0, "the document's settings"},
      {"setUnicodeFontCharacters", 0, "the document's settings"},
      {"initPDFFile", 0, "the start of the document"},
      {"addReportTitle", 0, "the title"},
      {"addFooter", 0, "the footer"},
      {"addHeader", 0, "the header"},
      {"startReportDescriptionTable", 0, "the project details"},
      {"addReportDescription", 1, "the project details"},
      {"endReportDescriptionTable", 0, "the project details"},
      {"createTable", 0, "the summary tables"},
      {"markTableHeadingRow", 1, "the summary tables"},  // of the second summary table
      {"addTableHeader", 0, "the summary tables"},
      {"addColumnText", 0, "the summary tables"},
      {"moveToNextRow", 0, "the summary tables"},
      {"endTable", 1, "the summary tables"},
      {"createTable", 2, "the planning tables"},
      {"endTable", 4, "the planning tables"},
      {"createTable", 5, "the configuration details"},
      {"endTable", 10, "the configuration details"},  // of the last configuration
      {"createTable", 11, "the site summary"},
      {"createTable", 12, "the storage breakdown"},
      {"markTableHeadingRow", 2, "the storage breakdown"},
      {"endTable", 12, "the storage breakdown"},
      {"addHorizontalBarChart", 0, "the storage chart"},
  };
  // The content has to reach every member listed above. Six configurations give a second summary
  // table, the Chinese name asks for the Unicode font, the project's name brings the details table
  // under the title, and one bar brings the chart. Without any of these the matching case would
  // find no failure.
  std::vector<ConfigData> configs = NamedConfigs(6);  // two summary tables
  configs[0].ConfigName = "\xE6\x9D\xB1";  // a name in a Unicode font
  StorageReportContent content = SampleContent(configs);
  content.Project.Name = "North site";
  content.ChartBars = {{"Cam1", {}, 0.5, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.member) + " after " + std::to_string(c.succeedingCalls));
    RecordingWriter writer;
    writer.failing = c.member;
    writer.failingAfter = c.succeedingCalls;
    writer.failingResult = -103;
    const StorageReportResult result = ComposeStorageReport(writer, content, "out.pdf");
    EXPECT_FALSE(result.written);
    EXPECT_EQ(result.errorText,
              std::string("error -103 \xC3\xA9\nThe report stopped at ") + c.step + ".");
    EXPECT_FALSE(writer.saved);
    // The recorder counts down to 0 over the successful calls and the failing one leaves -1.
    // Another call of the same member would leave -2.
    EXPECT_EQ(writer.failingAfter, -1) << "the failing call was made once, and nothing after it";
  }
  // With no fault, every step is reached: the same content writes the whole report.
  RecordingWriter whole;
  ASSERT_TRUE(ComposeStorageReport(whole, content, "out.pdf").written);
  // 2 summary, 3 planning and 6 details tables and the 2 of the site summary.
  EXPECT_EQ(whole.tables.size(), 13u);
  EXPECT_EQ(whole.charts.size(), 1u);
}

// A name read from a file shows on one line in every place of the report.
TEST(StorageReportComposition, NamesShowOnOneLine) {
  std::vector<ConfigData> configs = NamedConfigs(1);
  // The carriage return and line feed together become one space, not two, and the tab becomes one
  // as well.
  configs[0].ConfigName = "Gate\r\nNorth\tSide";
  const RecordingWriter writer = Compose(configs);
  EXPECT_EQ(writer.tables[0].rows[0], std::vector<std::string>{"1:H:Gate North Side"});
  EXPECT_TRUE(HasCell(LastDetailsTable(writer), "0:H:Camera Configuration Details: Gate North Side"));
  // Row 0 holds the column headings, so row 1 is the first configuration, with its name in cell 0.
  const auto breakdown = report_detail::StorageBreakdownRows(SampleContent(configs));
  EXPECT_EQ(breakdown.at(1).at(0), "Gate North Side");
}

TEST(StorageReportComposition, OnlyConfigurationsInUseAreShown) {
  CameraConfigs configs;
  for (const char* name : {"Gate", "Hall", "Yard"}) {
    uint32_t slot = 0;
    // A new configuration is reserved first, filled in through its slot and then committed.
    ASSERT_EQ(configs.ReserveSlotForNew(slot), ConfigSetOutcome::Done);
    configs.Slot(slot).ConfigName = name;
    configs.CommitNewConfig(slot);
  }
  ASSERT_EQ(configs.RemoveConfigByName("Hall"), ConfigSetOutcome::Done);
  StorageReportContent content = SampleContent({});
  // Replaces the empty list of the sample content by what the set reports after the removal.
  content.configs = configs.ConfigsInUse();
  RecordingWriter writer;
  ASSERT_TRUE(ComposeStorageReport(writer, content, "out.pdf").written);
  // The columns are numbered 1 and 2, so the removed configuration leaves no empty column between
  // its neighbours.
  EXPECT_EQ(writer.tables[0].rows[0], (std::vector<std::string>{"1:H:Gate", "2:H:Yard"}));
  for (const RecordedTable& table : writer.tables)
    EXPECT_FALSE(HasCell(table, "0:H:Camera Configuration Details: Hall"));
  EXPECT_TRUE(HasCell(LastDetailsTable(writer), "0:H:Camera Configuration Details: Yard"));
}

TEST(StorageReportFileNames, ProposalAndExtension) {
  std::tm date{};
  date.tm_year = 2024 - 1900;
  date.tm_mon = 2;
  date.tm_mday = 14;
  // The date in the name is year, month, day with leading zeros; tm_mon 2 is March, hence
  // 20240314.
  EXPECT_EQ(ProposedReportFileName(date), "OstrelStorageSpaceCalculationReport_20240314.pdf");
  struct Case {
    const char* chosen;
    const char* used;
  };
  // The ending is compared with regard to case: "report.PDF" does not count as having it and gets
  // ".pdf" added, while "report.pdf" is left as it is.
  const Case cases[] = {
      {"plans/report", "plans/report.pdf"},
      {"plans/report.PDF", "plans/report.PDF.pdf"},
      {"plans/report.pdf", "plans/report.pdf"},
      {"plans/a.pdf.d/report", "plans/a.pdf.d/report"},
  };
  for (const Case& c : cases) EXPECT_EQ(WithPdfExtension(c.chosen), c.used);
}

}  // namespace

namespace {

// A configuration whose bit-rate was measured from a day clip and a night clip.
ConfigData MeasuredConfig() {
  ConfigData config;
  MeasuredRecording day;
  day.FileName = "day.mp4";
  day.Hours = 12;
  // The copy takes over the 12 hours, so the two clips cover 24 hours together and differ in their
  // names alone.
  MeasuredRecording night = day;
  night.FileName = "night.mkv";
  // The 4500 is the measured peak in kbps, which the site summary shows as 4.500 Mbit/s. The
  // configuration's own bit-rate is not touched and stays at its default.
  config.Measurement = {{day, night}, 2000, 4500, std::nullopt};
  return config;
}

TEST(StorageReportComposition, AMeasuredBitRateSaysWhereItCameFrom) {
  using report_detail::DetailCells;
  const auto cells = DetailCells(MeasuredConfig());
  // The line about the measurement has no fixed index, so it is looked for as the cell right after
  // the bit-rate. Both positions are asserted before they are read.
  const auto bitRate = std::find_if(cells.begin(), cells.end(), [](const auto& cell) {
    return cell.text.rfind("Bit-rate(kbps): ", 0) == 0;
  });
  ASSERT_NE(bitRate, cells.end());
  ASSERT_NE(bitRate + 1, cells.end());
  EXPECT_FALSE((bitRate + 1)->header);
  // The clips are listed by file name without the extension, each with its hours.
  EXPECT_EQ((bitRate + 1)->text, "Bit-rate measured from 2 recordings (day 12 h, night 12 h)");
  // With the audio in the bit-rate, the line says so.
  ConfigData withAudio = MeasuredConfig();
  withAudio.Measurement.IncludedAudioKbps = 64;
  const auto audioCells = DetailCells(withAudio);
  // Equal sizes mean that the audio changes the wording and adds no row, so the position found in
  // the first table can be used in the second.
  ASSERT_EQ(audioCells.size(), cells.size());
  EXPECT_EQ(audioCells[static_cast<size_t>(bitRate + 1 - cells.begin())].text,
            "Bit-rate (video + audio) measured from 2 recordings (day 12 h, night 12 h)");

  // Without a measurement, the table is as it always was.
  ConfigData plain = MeasuredConfig();
  plain.Measurement = {};
  // Exactly one row fewer: the measurement adds its line and nothing else.
  EXPECT_EQ(DetailCells(plain).size() + 1, cells.size());
}

TEST(StorageReportComposition, TheSiteSummaryGivesTheMeasuredPeakBesideTheLoad) {
  const std::vector<ConfigData> plain(1);
  const std::vector<ConfigData> measured = {MeasuredConfig()};
  // Puts the configurations into a real set, because the totals are summed from one, and replaces
  // the sample's totals with the result. The texts of the site summary are returned in row order.
  const auto textsOf = [](const std::vector<ConfigData>& configs) {
    CameraConfigs set;
    set.SetCapacity(static_cast<uint32_t>(configs.size()));
    for (uint32_t slot = 0; slot < configs.size(); ++slot) set.RestoreConfig(slot, configs[slot]);
    StorageReportContent content = SampleContent(configs);
    content.Site.Totals = SumSite(set);
    std::vector<std::string> texts;
    for (const auto& cell : report_detail::SiteSummaryCells(content)) texts.push_back(cell.text);
    return texts;
  };
  const auto withPeak = textsOf(measured);
  const auto withoutPeak = textsOf(plain);
  // The peak adds one row, at index 3 after the network load. Without a measurement the write rate
  // moves up to that index.
  ASSERT_EQ(withPeak.size(), withoutPeak.size() + 1);
  // The load is worked out from the default bit-rate of 1024 kbps for one camera, not from the
  // measurement, so it differs from the peak below it.
  EXPECT_EQ(withPeak[2], "Network Load: 1.024 Mbit/s");
  EXPECT_EQ(withPeak[3], "Network Load at Peak (measured): 4.500 Mbit/s");
  EXPECT_EQ(withoutPeak[3].rfind("Average Write Rate: ", 0), 0u);
}

}  // namespace
