// ostrel-storage summary, run as a program and read back.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>

#include "calc/config_list.h"
#include "calc/site_planning.h"
#include "calc/text_format.h"
#include "calc/vocabularies.h"
#include "cli/display_width.h"
#include "config_file/config_file_writer.h"
#include "tests/calc/csv_reader.h"
#include "tests/cli/cli_fixture.h"

namespace {

using nlohmann::json;

// Extra options go after the fixed arguments, so a caller adds only what differs from a plain JSON
// summary of the site plan. EXPECT is used because ASSERT cannot return from a function that has a
// result; after a failed run the parse still happens, and output that is not JSON then throws and
// fails the test.
json SummaryJson(std::vector<std::string> extra = {}) {
  std::vector<std::string> arguments{"summary", SitePlan(), "--format", "json"};
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  const ProgramResult result = Storage(arguments);
  EXPECT_EQ(result.status, 0) << result.err;
  return json::parse(result.out);
}

TEST(SummaryJson, EveryConfigurationAndTotalAsTheModelComputesIt) {
  // The same file is loaded a second time inside the test, so the expected values come from the
  // calculation code and the actual ones from what the program printed.
  const LoadedPlan plan(SitePlan());
  const json document = SummaryJson();

  // Stops the test here if the count is wrong: indexing a const json array past its end is
  // undefined, not an error that could be reported.
  ASSERT_EQ(document["configurations"].size(), 3u);
  for (uint32_t slot = 0; slot < 3; ++slot) {
    SCOPED_TRACE(slot);
    const ConfigData& c = plan.Config(slot);
    const json& row = document["configurations"][slot];
    EXPECT_EQ(row["name"], c.ConfigName);
    EXPECT_EQ(row["cameras"], c.NumberOfCamera);
    EXPECT_EQ(row["resolution"], c.VidResolution);
    EXPECT_EQ(row["frameRate"], c.FrameRate);
    EXPECT_EQ(row["encoding"], c.VidEncoding);
    EXPECT_EQ(row["bitRateKbps"], c.VideoBitRate);
    EXPECT_EQ(row["recordingMode"], c.RecordingMode);
    // Equality is exact, here and for the other doubles, so the JSON must print enough digits to
    // read back as the same double, and the factor from TB to GB must be 1024.
    EXPECT_EQ(row["storagePerDayGB"].get<double>(), c.GetStoragePerDayTB() * 1024);
    std::string text;
    c.FormatStoragePerDay(text);
    EXPECT_EQ(row["storagePerDayText"], text);
    const StorageBreakdown parts = StoragePerDayBreakdown(c);
    EXPECT_EQ(row["breakdownGB"]["video"].get<double>(), parts.VideoGB);
    EXPECT_EQ(row["breakdownGB"]["alarmImages"].get<double>(), parts.AlarmGB);
    EXPECT_EQ(row["breakdownGB"]["metadata"].get<double>(), parts.MetaDataGB);
    EXPECT_EQ(row["breakdownGB"]["motionHistory"].get<double>(), parts.MotionHistoryGB);
    EXPECT_EQ(row["networkMbps"].get<double>(), NetworkLoadMbps(c));
  }
  // This name holds an ampersand, which XML has to escape, and a letter outside ASCII; both must
  // come out of the JSON as plain text.
  EXPECT_EQ(document["configurations"][2]["name"], "Lobby & Caf\u00e9");

  // Default disk inputs match the run because neither the command line nor this plan sets others.
  // A plan that stored its own would need them passed here, as the test of the plan's disk inputs
  // does.
  const SiteFigures site = ComputeSiteFigures(plan.configs, plan.planning, SitePlanning{});
  const json& totals = document["totals"];
  EXPECT_EQ(totals["cameras"], 7);
  EXPECT_EQ(totals["storagePerDayTB"].get<double>(), plan.planning.TotalStoragePerDayTB);
  // The total is rounded after adding: the three rows print as 11.614, 74.982 and 27.197 GB, which
  // would add up to 113.793.
  EXPECT_EQ(totals["storagePerDayText"], "113.794 GB");
  EXPECT_EQ(totals["networkMbps"].get<double>(), site.Totals.NetworkLoadMbps);
  EXPECT_EQ(totals["averageWriteMBps"].get<double>(), site.Totals.AverageWriteRateMBps);

  const json& planning = document["planning"];
  EXPECT_EQ(planning["expectedRecordDurationDays"], 30.0);
  EXPECT_EQ(planning["storageRequiredText"], plan.planning.StorageRequiredText);
  EXPECT_EQ(planning["availableStorageSpace"], 10);
  EXPECT_EQ(planning["unit"], "TB");
  // 10 TB are 10240 GB, and 10240 / 113.794 GB per day gives 89.987 days.
  EXPECT_EQ(planning["maxRecordingDurationText"], "89.987 days");

  const json& disks = document["disks"];
  EXPECT_EQ(disks["diskSizeTB"], 8.0);
  EXPECT_EQ(disks["raidLevel"], "RAID 5");
  EXPECT_EQ(disks["disksPerArray"], 8);
  EXPECT_EQ(disks["disks"], site.Disks.Disks);
  EXPECT_EQ(disks["arrays"], site.Disks.Arrays);
  EXPECT_EQ(disks["usableTB"].get<double>(), site.Disks.UsableTB);
  EXPECT_EQ(disks["rawTB"].get<double>(), site.Disks.RawTB);
  EXPECT_EQ(disks["daysHeld"].get<double>(), site.Disks.DaysHeld);
}

// The program gets the options and the test sets the same values on its own copy of the plan, then
// both results are compared. The unit and the level are typed in lower case and must come back as
// "GB" and "RAID 6".
TEST(SummaryJson, OptionsReplaceThePlansValuesForTheRunOnly) {
  LoadedPlan plan(SitePlan());
  const json document =
      SummaryJson({"--days", "60", "--available", "500", "--unit", "gb", "--disk-size", "12",
                   "--raid", "raid6", "--hot-spares", "1", "--reserve", "0"});

  plan.planning.ExpectedRecordDurationDays = 60;
  plan.planning.AvailableStorageSpace = 500;
  plan.planning.AvailableStorageSpaceUnit = "GB";
  // Must follow the three assignments: the required storage and the maximum duration are derived
  // from them, and the texts compared below would otherwise still describe 30 days and 10 TB.
  plan.configs.RecalculatePlanning(plan.planning);
  const json& planning = document["planning"];
  EXPECT_EQ(planning["expectedRecordDurationDays"], 60.0);
  EXPECT_EQ(planning["availableStorageSpace"], 500);
  EXPECT_EQ(planning["unit"], "GB");
  EXPECT_EQ(planning["storageRequiredText"], plan.planning.StorageRequiredText);
  EXPECT_EQ(planning["maxRecordingDurationText"], plan.planning.MaxRecordingDurationText);

  // The command line gives no number of disks per array, so changing the level also moves that
  // number, from the 8 seen with RAID 5 to 12.
  SitePlanning inputs;
  inputs.DiskSizeTB = 12;
  inputs.Level = RaidLevel::Raid6;
  inputs.DisksPerArray = 12;  // the level's default
  inputs.HotSpares = 1;
  inputs.ReservePercent = 0;
  const DiskPlan expected = ComputeSiteFigures(plan.configs, plan.planning, inputs).Disks;
  const json& disks = document["disks"];
  EXPECT_EQ(disks["raidLevel"], "RAID 6");
  EXPECT_EQ(disks["disksPerArray"], 12);
  EXPECT_EQ(disks["hotSpares"], 1);
  EXPECT_EQ(disks["reservePercent"], 0);
  EXPECT_EQ(disks["disks"], expected.Disks);
  EXPECT_EQ(disks["usableTB"].get<double>(), expected.UsableTB);

  // The file is untouched: a run without options shows the plan's values again.
  EXPECT_EQ(SummaryJson()["planning"]["expectedRecordDurationDays"], 30.0);
}

TEST(SummaryJson, ThePlansDiskInputsUnderTheOptions) {
  ScratchDirectory folder;
  LoadedPlan plan(SitePlan());
  SitePlanning disks;
  disks.DiskSizeTB = 18;
  disks.Level = RaidLevel::Raid6;
  disks.DisksPerArray = 10;
  disks.HotSpares = 2;
  const std::string path = folder.File("raid6.xml");
  // Set before saving, since the file written from plan.whole is expected to carry these inputs.
  plan.site = disks;
  ASSERT_EQ(SaveConfiguration(plan.whole, path), SaveOutcome::Saved);

  // No disk option is given, so 18 TB, RAID 6, 10 and 2 can only come from the file; the defaults
  // seen for the site plan are 8 TB, RAID 5 and 8 per array.
  const ProgramResult saved = Storage({"summary", path, "--format", "json"});
  ASSERT_EQ(saved.status, 0) << saved.err;
  const json fromPlan = json::parse(saved.out)["disks"];
  EXPECT_EQ(fromPlan["diskSizeTB"], 18.0);
  EXPECT_EQ(fromPlan["raidLevel"], "RAID 6");
  EXPECT_EQ(fromPlan["disksPerArray"], 10);
  EXPECT_EQ(fromPlan["hotSpares"], 2);
  EXPECT_EQ(fromPlan["disks"], ComputeSiteFigures(plan.configs, plan.planning, disks).Disks.Disks);

  // Disks per array are checked against the plan's level when no level is given.
  const ProgramResult tooFew = Storage({"summary", path, "--disks-per-array", "3"});
  // A bad option value ends with status 2. The message names RAID 6, which appears only in the
  // file, so the range check has to wait until the plan is loaded.
  EXPECT_EQ(tooFew.status, 2);
  EXPECT_EQ(tooFew.err,
            "ostrel-storage: --disks-per-array: Value 3 not in range 4 to 32 for RAID 6\n");
  const ProgramResult overridden =
      Storage({"summary", path, "--format", "json", "--hot-spares", "0"});
  // The plan says 2 spares. Zero on the command line must count as a given value and not as an
  // absent one.
  EXPECT_EQ(json::parse(overridden.out)["disks"]["hotSpares"], 0);
}

TEST(SummaryJson, RaidLevelsAsTheWindowNamesThemAndWithoutTheSpace) {
  // Typed spelling on the left, printed name on the right: letter case and the space before the
  // number make no difference, so "raid10" in capitals and "raid 10" both print "RAID 10".
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"JBOD", "JBOD"},     {"jbod", "JBOD"},      {"RAID 0", "RAID 0"},  {"raid1", "RAID 1"},
      {"Raid 5", "RAID 5"}, {"RAID10", "RAID 10"}, {"raid 10", "RAID 10"}};
  for (const auto& [argument, level] : cases) {
    SCOPED_TRACE(argument);
    EXPECT_EQ(SummaryJson({"--raid", argument})["disks"]["raidLevel"], level);
  }
}

TEST(SummaryText, AlignedListThenTotalsPlanningAndDisks) {
  const ProgramResult result = Storage({"summary", SitePlan()});
  ASSERT_EQ(result.status, 0) << result.err;
  std::istringstream lines(result.out);
  std::string heading, first, second, third;
  std::getline(lines, heading);
  std::getline(lines, first);
  std::getline(lines, second);
  std::getline(lines, third);
  // Each column starts where its heading starts (counted in characters, "é" is one).
  const size_t storageColumn = heading.find("Storage Requirement Per Day");
  EXPECT_EQ(first.find("11.614 GB"), storageColumn);
  EXPECT_EQ(second.find("74.982 GB"), storageColumn);
  // find counts bytes, and the "é" in this row's name takes two bytes in UTF-8. The figure lines
  // up on the screen but starts one byte later than in the other rows.
  EXPECT_EQ(third.find("27.197 GB"), storageColumn + 1);
  EXPECT_EQ(heading.find("Name"), first.find("Entrance"));

  // Each text ends in a line break, so nothing may follow the value. Required storage is 113.794 ×
  // 30 / 1024 = 3.334 TB. Three 8 TB disks less one for parity hold 16 decimal TB, or 14.552
  // binary TB; the usable 13.824 is 95 percent of that, and 13.824 × 1024 / 113.794 gives 124.4
  // days.
  for (const char* line :
       {"Cameras:                              7\n",
        "Network Load:                         20.224 Mbit/s\n",
        "Storage Space Requirement (per day):  113.794 GB\n",
        "Storage Space Required:               3.334 TB\n",
        "Available Storage Space:              10 TB\n",
        "Maximum Recording Duration:           89.987 days\n",
        "Disks:                                3 \u00d7 8 TB disks (decimal TB) in 1 RAID 5 array "
        "(3 disks; up to 8 per array): 13.824 TB usable (binary TB), holds 124.4 days\n"}) {
    EXPECT_NE(result.out.find(line), std::string::npos) << line;
  }
}

TEST(DisplayWidth, WideCharactersTwoColumnsCombiningMarksNone) {
  // Widths are screen columns, not bytes or characters. The Japanese text is two wide characters,
  // a space and three more wide ones: 4 + 1 + 6 = 11. In the malformed text "a" counts one, the
  // stray byte one and the cut-off two-byte sequence one, so 3 and not 4.
  const struct {
    const char* name;
    std::string text;
    size_t columns;
  } cases[] = {
      {"ascii", "Car Park", 8},
      {"latin", "Łódź Café", 9},
      {"combining", "Cafe\u0301 nin\u0303o", 9},
      {"chinese", "\u4e1c\u95e8", 4},
      {"japanese", "\u6771\u4eac \u30ab\u30e1\u30e9", 11},
      {"korean", "\uc11c\uc6b8", 4},
      {"cyrillic", "\u041c\u043e\u0441\u043a\u0432\u0430", 6},
      {"full width", "\uff21\uff22", 4},
      {"malformed", "a\xff\xe4\xb8", 3},
  };
  for (const auto& c : cases) EXPECT_EQ(DisplayWidth(c.text), c.columns) << c.name;
}

TEST(SummaryText, ColumnsLineUpOnTheScreenWhateverTheScriptOfTheNames) {
  ScratchDirectory folder;
  std::ifstream in(SitePlan(), std::ios::binary);
  std::string plan((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The plan is edited as raw bytes, and 8 is the length of both names replaced. Each must occur
  // in the file, first as the configuration's name; if one is missing, replace throws.
  plan.replace(plan.find("Entrance"), 8, "\u6771\u4eac\u99c5");       // three wide characters
  plan.replace(plan.find("Car Park"), 8, "Cafe\u0301 \uc11c\uc6b8");  // a mark and Hangul
  const std::string planPath = folder.File("plan.xml");
  // The unnamed stream is closed at the end of this statement, so the file is complete before the
  // program opens it.
  std::ofstream(planPath, std::ios::binary) << plan;
  const ProgramResult result = Storage({"summary", planPath});
  ASSERT_EQ(result.status, 0) << result.err;
  std::istringstream lines(result.out);
  std::vector<std::string> rows(4);
  for (std::string& row : rows) std::getline(lines, row);
  // Measures the screen columns in front of a text, which is why the third row needs no correction
  // for its "é" here. A text that is not found gives the width of the whole line.
  const auto column = [](const std::string& line, const std::string& text) {
    return DisplayWidth(line.substr(0, line.find(text)));
  };
  const size_t storage = column(rows[0], "Storage Requirement Per Day");
  EXPECT_EQ(column(rows[1], "11.614 GB"), storage);
  EXPECT_EQ(column(rows[2], "74.982 GB"), storage);
  EXPECT_EQ(column(rows[3], "27.197 GB"), storage);
}

// The export writes its numbers with six decimals.
constexpr double kCsvPrecision = 5e-7;

TEST(SummaryCsv, TheListWithNumbersThatAddUpToTheTotals) {
  const LoadedPlan plan(SitePlan());
  const ProgramResult result = Storage({"summary", SitePlan(), "--format", "csv"});
  ASSERT_EQ(result.status, 0) << result.err;
  ASSERT_EQ(result.out.substr(0, 3), "\xEF\xBB\xBF");  // as the window's export
  // The three bytes of the byte order mark are cut off first, or they would become part of the
  // first heading. The view points into result.out, which must outlive it.
  const auto records = ReadDelimited(std::string_view(result.out).substr(3), ',');
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[0][1], "Name");
  EXPECT_EQ(records[0][12], "Storage per day (GB)");
  // This cell contains commas itself, so it comes back whole only if the export quotes it.
  EXPECT_EQ(records[2][8],
            "Rule Based - Scheduled and On Alarm both, 12 hours per day, 10 seconds pre-alarm, "
            "20 seconds post-alarm");
  EXPECT_EQ(records[3][1], "Lobby & Caf\u00e9");
  double sum = 0;
  for (size_t row = 1; row < records.size(); ++row) {
    // A separator left unquoted would shift the later columns; the equal field count guards the
    // fixed index 12 used next.
    ASSERT_EQ(records[row].size(), records[0].size());
    const double perDay = std::stod(records[row][12]);
    EXPECT_NEAR(perDay, plan.Config(static_cast<uint32_t>(row - 1)).GetStoragePerDayTB() * 1024,
                kCsvPrecision);
    sum += perDay;
  }
  // Each row may be off by half a unit of the sixth decimal, so the sum of three rows may be off
  // by three times that, 1.5e-6.
  EXPECT_NEAR(sum, plan.planning.TotalStoragePerDayTB * 1024, 3 * kCsvPrecision);
}

// Names read from a file go to a spreadsheet as text, on one line; numbers stay numbers.
TEST(SummaryCsv, NamesThatLookLikeFormulasStayTextOnOneLine) {
  ScratchDirectory folder;
  std::vector<ConfigData> records(3);
  records[0].ConfigName = "=HYPERLINK(\"http://x\",\"y\")";
  records[1].ConfigName = "-1+1";
  // Carriage return and line feed together become one space and the tab another, giving "Gate
  // North Side".
  records[2].ConfigName = "Gate\r\nNorth\tSide";
  for (ConfigData& record : records) record.InUse = true;
  const std::string path = folder.File("names.xml");
  ASSERT_TRUE(WriteConfigFile(records.data(), 3, 2, "TB", path, 30.0));

  const ProgramResult result = Storage({"summary", path, "--format", "csv"});
  ASSERT_EQ(result.status, 0) << result.err;
  const auto rows = ReadDelimited(std::string_view(result.out).substr(3), ',');
  ASSERT_EQ(rows.size(), 4u);
  // A leading apostrophe marks the cell as text. The name starting with "-" gets one too, while
  // the storage figure below stays a bare number.
  EXPECT_EQ(rows[1][1], "'=HYPERLINK(\"http://x\",\"y\")");
  EXPECT_EQ(rows[2][1], "'-1+1");
  EXPECT_EQ(rows[3][1], "Gate North Side");
  EXPECT_EQ(rows[1][12], "11.614404");
}

TEST(SummaryJson, APlanOfTenThousandConfigurations) {
  ScratchDirectory folder;
  std::vector<ConfigData> records(10000);
  for (size_t i = 0; i < records.size(); ++i) {
    records[i].ConfigName = "Camera group " + std::to_string(i + 1);
    // Camera counts run from 1 to 64, as the added 1 keeps zero out; bit rates run from 512 to
    // 4511.
    records[i].NumberOfCamera = static_cast<uint32_t>(i % 64 + 1);
    records[i].VideoBitRate = static_cast<uint32_t>(512 + i % 4000);
    records[i].InUse = true;
  }
  const std::string path = folder.File("large.xml");
  ASSERT_TRUE(
      WriteConfigFile(records.data(), static_cast<uint32_t>(records.size()), 2, "TB", path, 30.0));
  const LoadedPlan plan(path);

  const ProgramResult result = Storage({"summary", path, "--format", "json"});
  ASSERT_EQ(result.status, 0) << result.err;
  const json document = json::parse(result.out);
  ASSERT_EQ(document["configurations"].size(), 10000u);
  EXPECT_EQ(document["configurations"][9999]["name"], "Camera group 10000");
  // 9999 % 4000 is 1999, so the last record has 2511 kbit/s.
  EXPECT_EQ(document["configurations"][9999]["bitRateKbps"], 512 + 9999 % 4000);
  // Exact even over ten thousand addends. Floating-point sums depend on the order of adding, so
  // the program has to total the list just as the loaded plan does.
  EXPECT_EQ(document["totals"]["storagePerDayTB"].get<double>(),
            plan.planning.TotalStoragePerDayTB);
  EXPECT_EQ(document["planning"]["storageRequiredText"], plan.planning.StorageRequiredText);

  const ProgramResult check = Storage({"check", path});
  EXPECT_EQ(check.out, path + ": ok, 10000 configurations\n");
}

// Texts that recur and texts that do not, more distinct ones than any cache of them would keep,
// and names that need escaping: every row still carries its own texts, and every line is exactly
// what nlohmann writes for it.
TEST(SummaryJson, EveryRowCarriesItsOwnTextsInNlohmannsForm) {
  ScratchDirectory folder;
  std::vector<ConfigData> records(6000);
  for (size_t i = 0; i < records.size(); ++i) {
    ConfigData& c = records[i];
    c.ConfigName = i % 2 == 0 ? "Gate \"" + std::to_string(i) + "\" \\ Caf\u00e9 \u20ac"
                              : "Camera group " + std::to_string(i + 1);
    // Row 10 is continuous, row 12 on alarm and row 13 scheduled and on alarm: multiples of ten,
    // the other even rows, and the odd rows.
    c.RecordingMode = i % 10 == 0  ? kModeContinuous
                      : i % 2 == 0 ? kModeOnAlarm
                                   : kModeScheduledAndOnAlarm;
    c.HoursPerDay = static_cast<uint32_t>(i % 25);
    c.PreAlarmDuration = static_cast<uint32_t>(i % 60);
    // Together with the pre-alarm time this gives each of the 6000 rows its own pair: row 61 has 1
    // and 1, row 121 has 1 and 2. The moduli of the other fields are small, so their values recur.
    c.PostAlarmDuration = static_cast<uint32_t>(i / 60 % 100);
    c.AlarmsPerHours = static_cast<uint32_t>(i % 7);
    c.SaveAlarmImageEnabled = i % 3 == 0 ? "Yes" : "No";
    c.MetaDataRecordingEnabled = i % 4 == 0 ? "Yes" : "No";
    c.InUse = true;
  }
  const std::string path = folder.File("varied.xml");
  ASSERT_TRUE(
      WriteConfigFile(records.data(), static_cast<uint32_t>(records.size()), 2, "TB", path, 30.0));
  const LoadedPlan plan(path);

  const ProgramResult result = Storage({"summary", path, "--format", "json"});
  ASSERT_EQ(result.status, 0) << result.err;
  std::istringstream lines(result.out);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "{\"configurations\":[");
  for (uint32_t row = 0; row < records.size(); ++row) {
    ASSERT_TRUE(std::getline(lines, line));
    // Rows are separated by a comma at the end of the line, which must come off before the line
    // can be parsed alone. The last row has none; a comma there would make the parse throw.
    if (row + 1 < records.size()) {
      ASSERT_EQ(line.back(), ',');
      line.pop_back();
    }
    // ordered_json keeps the keys in the order they were read. Plain json sorts them, and its dump
    // could then differ from the line although the content is the same.
    const auto configuration = nlohmann::ordered_json::parse(line);
    ASSERT_EQ(configuration.dump(), line) << "row " << row;
    const ConfigData& c = plan.Config(row);
    ASSERT_EQ(configuration["name"], c.ConfigName) << "row " << row;
    // Columns 8 to 10 of the configuration list supply the expected texts, so a text carried over
    // from another row shows up here. ASSERT stops at the first bad row instead of reporting
    // thousands.
    ASSERT_EQ(configuration["recordingModeSummary"], ConfigListCell(row, c, 8)) << "row " << row;
    ASSERT_EQ(configuration["alarmsSummary"], ConfigListCell(row, c, 9)) << "row " << row;
    ASSERT_EQ(configuration["videoAnalyticsMetadata"], ConfigListCell(row, c, 10)) << "row " << row;
    ASSERT_EQ(configuration["recordingMode"], c.RecordingMode) << "row " << row;
  }
  std::getline(lines, line);
  EXPECT_EQ(line.substr(0, 11), "],\"totals\":");
}

}  // namespace

namespace {

std::string RecordersSitePlan() { return std::string(OSTREL_CLI_PLANS) + "/recorders_site.xml"; }

// A plan without retention or recorders keeps its documents: no key or column of them.
TEST(SummaryAdditions, APlanWithoutRetentionOrRecordersShowsNeither) {
  // The keys must be absent altogether; a key holding null would still count as contained.
  const json document = SummaryJson();
  EXPECT_FALSE(document.contains("recorders"));
  EXPECT_FALSE(document["planning"].contains("retentionHeldText"));
  EXPECT_FALSE(document["configurations"][0].contains("retentionDays"));
  const ProgramResult csv = Storage({"summary", SitePlan(), "--format", "csv"});
  EXPECT_EQ(csv.out.find("Days Held"), std::string::npos);
}

// The worked site: 420 cameras in 12 configurations of 90, 30 and 14 days on recorders of 64
// cameras, 400 Mbit/s and 16 bays, one spare. The recorders hold every camera once, within
// their limits, and their storage is the plan's.
TEST(SummaryAdditions, RecordersOfTheWorkedSite) {
  // SummaryJson is tied to the other site plan, so the program is run directly here.
  const ProgramResult result =
      Storage({"summary", RecordersSitePlan(), "--format", "json"});
  ASSERT_EQ(result.status, 0) << result.err;
  const json document = json::parse(result.out);
  const json& recorders = document["recorders"];
  EXPECT_EQ(recorders["spare"], 1);
  EXPECT_EQ(recorders["inUse"], recorders["items"].size());
  uint64_t cameras = 0;
  double requiredTB = 0;
  for (const json& item : recorders["items"]) {
    // One configuration may be split over several recorders, so an item's cameras are added up
    // from its shares and compared with the count it states.
    uint64_t shares = 0;
    for (const json& share : item["configurations"]) shares += share["cameras"].get<uint64_t>();
    EXPECT_EQ(item["cameras"].get<uint64_t>(), shares);
    EXPECT_LE(item["cameras"].get<uint64_t>(), 64u);
    EXPECT_LE(item["peakIncomingMbps"].get<double>(), 400.0);
    EXPECT_LE(item["disks"].get<uint64_t>(), 16u);
    cameras += shares;
    requiredTB += item["storageRequiredTB"].get<double>();
  }
  // The limits above would also hold if cameras were left out; the total shows that the recorders
  // together take on the full number.
  EXPECT_EQ(cameras, 420u);
  // The recorders' requirements are added unrounded and formatted once, to three decimals like the
  // plan's own text; rounding each recorder first could change the last digit.
  EXPECT_EQ(document["planning"]["storageRequiredText"],
            FormatFixed(requiredTB, 3) + " TB");
  EXPECT_EQ(document["configurations"][0]["retentionDays"], 90.0);
  EXPECT_EQ(document["configurations"][8]["retentionDays"], 30.0);  // the expected duration
  const ProgramResult check = Storage({"check", RecordersSitePlan()});
  EXPECT_EQ(check.status, 0) << check.err;
  // The check command repeats the recorders' text from the JSON after its usual result, so both
  // commands must word it alike.
  EXPECT_NE(check.out.find("; recorders: " + recorders["text"].get<std::string>()),
            std::string::npos);
  const ProgramResult csv = Storage({"summary", RecordersSitePlan(), "--format", "csv"});
  // The line break in the searched text makes these the last two columns of the heading, so the
  // earlier columns keep their positions.
  EXPECT_NE(csv.out.find(",Retention (days),Days Held\r\n"), std::string::npos);
}

}  // namespace
