// A value of a file that is no number within its range, or none of its choices, as every reader
// of the plan shows it: as written, named with what it is, and giving no figure, with the totals
// saying what they leave out. The table runs each form of value through the list's cells, the
// totals, Load's message, check, summary (text and JSON), the report and a Save.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "calc/config_list.h"
#include "calc/plan_validation.h"
#include "calc/text_format.h"
#include "config_file/config_file_commands.h"
#include "tests/cli/cli_fixture.h"
#include "tests/reportwriter/pdf_inspector.h"

namespace {

using nlohmann::json;

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteText(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The site plan with the first leaf of this name (Entrance's) holding text.
std::string SiteWith(const std::string& leaf, const std::string& text) {
  std::string plan = FileText(SitePlan());
  const std::string start = "<" + leaf + ">";
  const size_t at = plan.find(start) + start.size();
  plan.replace(at, plan.find('<', at) - at, text);
  return plan;
}

struct ValueForm {
  const char* name;
  const char* leaf;
  const char* written;
  size_t column;        // the list's column that shows it
  const char* cell;     // as the list shows it
  const char* problem;  // as Load and check name it (Entrance's)
  const char* jsonKey;  // the summary's key of the value; "" for none
  json jsonValue;
};

const ValueForm kForms[] = {
    {"Negative", "NumberOfCamera", "-5", 3, "-5",
     "Entrance: Number of Cameras is -5, allowed 0 to 65000", "cameras", "-5"},
    {"Exponent", "NumberOfCamera", "1e9", 3, "1e9",
     "Entrance: Number of Cameras is 1e9, allowed 0 to 65000", "cameras", "1e9"},
    {"TwentyDigits", "NumberOfCamera", "12345678901234567890", 3, "12345678901234567890",
     "Entrance: Number of Cameras is 12345678901234567890, allowed 0 to 65000", "cameras",
     "12345678901234567890"},
    {"NaN", "FrameRate", "NaN", 5, "NaN",
     "Entrance: Frame-rate is NaN, which is not a number; allowed 0 to 1000", "frameRate", "NaN"},
    {"Empty", "FrameRate", "", 5, "",
     "Entrance: Frame-rate is empty, which is not a number; allowed 0 to 1000", "frameRate", ""},
    {"Words", "VideoBitRate", "12abc", 7, "12abc kbps",
     "Entrance: Bit-rate is 12abc, which is not a number; allowed 0 to 65000 kbps", "bitRateKbps",
     "12abc"},
    {"UnknownEncoding", "VidEncoding", "MJPEG", 6, "MJPEG",
     "Entrance: Encoding is \"MJPEG\", allowed \"H.264\" or \"H.265\"", "encoding", "MJPEG"},
};

class ValueFormTest : public testing::TestWithParam<ValueForm> {
 protected:
  void SetUp() override {
    const ValueForm& form = GetParam();
    plan_ = folder_.File("plan.xml");
    bytes_ = SiteWith(form.leaf, form.written);
    WriteText(plan_, bytes_);
  }
  // What the totals come to without Entrance: Car Park's and Lobby's figures.
  static std::string WithoutEntrance(double TB) {
    return FormatStorageTB(TB) + " without 1 configuration (Entrance)";
  }
  static double OthersTB() {
    const LoadedPlan site(SitePlan());
    return 0.0 + site.Config(1).GetStoragePerDayTB() + site.Config(2).GetStoragePerDayTB();
  }

  ScratchDirectory folder_;
  std::string plan_;
  std::string bytes_;
};

void PrintTo(const ValueForm& form, std::ostream* out) { *out << form.name; }

const char* const kNoFigurePrefix = "no figure: ";

std::string NoFigure(const ValueForm& form) {
  // "Entrance: Number of Cameras is -5, allowed ..." gives "Number of Cameras is -5".
  std::string problem = form.problem;
  problem = problem.substr(problem.find(": ") + 2);
  return kNoFigurePrefix + problem.substr(0, problem.find(", "));
}

TEST_P(ValueFormTest, TheListAndTheTotalsShowItAsWrittenWithoutAFigure) {
  const ValueForm& form = GetParam();
  const LoadedPlan loaded(plan_);
  const auto row = ConfigListRow(0, loaded.Config(0));
  EXPECT_EQ(row[form.column], form.cell);
  EXPECT_EQ(row[2], NoFigure(form));
  EXPECT_EQ(OutOfRangeColumns(loaded.Config(0)), (std::vector<size_t>{2, form.column}));
  EXPECT_EQ(loaded.planning.StoragePerDayText, WithoutEntrance(OthersTB()));
  EXPECT_TRUE(loaded.planning.StorageRequiredText.ends_with(" without 1 configuration (Entrance)"))
      << loaded.planning.StorageRequiredText;
  EXPECT_TRUE(
      loaded.planning.MaxRecordingDurationText.ends_with(" without 1 configuration (Entrance)"));
}

TEST_P(ValueFormTest, LoadAndCheckNameItWithWhatItIs) {
  const ValueForm& form = GetParam();
  PlanReadResult read = LoadConfiguration(plan_, Plan{});
  ASSERT_TRUE(read.Succeeded());
  EXPECT_EQ(
      PlanValueProblemsText(read.Problems()),
      std::string("The plan holds values outside the ranges of their inputs:\n") + form.problem);
  const ProgramResult check = Storage({"check", plan_});
  EXPECT_EQ(check.status, 1);
  EXPECT_EQ(check.err, plan_ + ": " + form.problem + "\n");
}

TEST_P(ValueFormTest, SummaryAndReportGiveNoFigureForIt) {
  const ValueForm& form = GetParam();
  const ProgramResult text = Storage({"summary", plan_, "--accept-problems"});
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_NE(text.out.find(NoFigure(form)), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("Cameras:                              6 without 1 configuration "
                          "(Entrance)"),
            std::string::npos)
      << text.out;

  const ProgramResult summary =
      Storage({"summary", plan_, "--format", "json", "--accept-problems"});
  ASSERT_EQ(summary.status, 0) << summary.err;
  const json document = json::parse(summary.out);
  const json& entrance = document["configurations"][0];
  EXPECT_EQ(entrance[form.jsonKey], form.jsonValue);
  EXPECT_TRUE(entrance["storagePerDayGB"].is_null());
  EXPECT_TRUE(entrance["networkMbps"].is_null());
  EXPECT_EQ(entrance["storagePerDayText"], NoFigure(form));
  EXPECT_EQ(document["totals"]["cameras"], 6);
  EXPECT_EQ(document["totals"]["configurationsLeftOut"], 1);
  EXPECT_EQ(document["totals"]["storagePerDayText"], WithoutEntrance(OthersTB()));

  // The export's row: the cells as the list shows them, no figures after them.
  const ProgramResult csv = Storage({"summary", plan_, "--format", "csv", "--accept-problems"});
  ASSERT_EQ(csv.status, 0) << csv.err;
  const size_t row = csv.out.find("\r\n1,Entrance,");
  ASSERT_NE(row, std::string::npos) << csv.out;
  const std::string entranceRow = csv.out.substr(row + 2, csv.out.find("\r\n", row + 2) - row - 2);
  std::string inCsv;  // a quote in a field is doubled
  for (char c : NoFigure(form)) inCsv += c == '"' ? std::string("\"\"") : std::string(1, c);
  EXPECT_NE(entranceRow.find(inCsv), std::string::npos) << entranceRow;
  EXPECT_TRUE(entranceRow.ends_with(",,,,,,")) << entranceRow;

  const std::string pdf = folder_.File("plan.pdf");
  const ProgramResult report = Storage({"report", plan_, "-o", pdf, "--accept-problems"});
  ASSERT_EQ(report.status, 0) << report.err;
  const std::string printed = report_writer_test::ExtractText(pdf);
  EXPECT_NE(printed.find("no figure:"), std::string::npos) << printed;
  EXPECT_NE(printed.find("without 1 configuration (Entrance)"), std::string::npos) << printed;
}

// Save writes what the list shows: a file's text that is no number in range stays as written,
// so a plan saved unchanged is the file it was read from.
TEST_P(ValueFormTest, SaveKeepsItAsWritten) {
  PlanReadResult read = LoadConfiguration(plan_, Plan{});
  ASSERT_TRUE(read.Succeeded());
  const std::string copy = folder_.File("copy.xml");
  ASSERT_EQ(SaveConfiguration(read.Value(), copy), SaveOutcome::Saved);
  EXPECT_EQ(FileText(copy), bytes_);
}

INSTANTIATE_TEST_SUITE_P(Forms, ValueFormTest, testing::ValuesIn(kForms),
                         [](const testing::TestParamInfo<ValueForm>& info) {
                           return std::string(info.param.name);
                         });

// The planning inputs as written where the file held no number; a number in another form is
// that number (1e9 TB is in range and used as such).
TEST(PlanningInputsAsWritten, ShownSavedAndWithoutAFigure) {
  ScratchDirectory folder;
  const struct {
    const char* name;
    const char* leaf;
    const char* written;
    const char* summaryLine;  // in the text summary
    const char* result;       // the planning result it gives
  } cases[] = {
      {"DaysNaN", "ExpectedRecordDurationDays", "NaN",
       "Expected Recording Duration:          NaN days",
       "Storage Space Required:               no figure: Expected Recording Duration is NaN"},
      {"SpaceNegative", "AvailableStorageSpace", "-5",
       "Available Storage Space:              -5 TB",
       "Maximum Recording Duration:           no figure: Available Storage Space is -5"},
      {"SpaceExponentOutOfRange", "AvailableStorageSpace", "3e9",
       "Available Storage Space:              3e9 TB",
       "Maximum Recording Duration:           no figure: Available Storage Space is 3e9"},
      {"SpaceExponent", "AvailableStorageSpace", "1e9",
       "Available Storage Space:              1000000000 TB",
       "Maximum Recording Duration:           8998717868.422 days"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string plan = folder.File(std::string(c.name) + ".xml");
    const std::string bytes = SiteWith(c.leaf, c.written);
    WriteText(plan, bytes);
    const ProgramResult text = Storage({"summary", plan, "--accept-problems"});
    EXPECT_NE(text.out.find(c.summaryLine), std::string::npos) << text.out;
    EXPECT_NE(text.out.find(c.result), std::string::npos) << text.out;
    PlanReadResult read = LoadConfiguration(plan, Plan{});
    ASSERT_TRUE(read.Succeeded());
    const std::string copy = folder.File(std::string(c.name) + "-copy.xml");
    ASSERT_EQ(SaveConfiguration(read.Value(), copy), SaveOutcome::Saved);
    if (std::string(c.written) != "1e9") {
      EXPECT_EQ(FileText(copy), bytes);
    }
  }
}

}  // namespace
