// ostrel-storage report, estimate and check, the exit statuses and messages, and the window
// program's answers without a display.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "calc/vocabularies.h"
#include "ostrel_version.h"
#include "report/report_content.h"
#include "tests/cli/cli_fixture.h"
#include "tests/config_file/refused_files.h"
#include "tests/reportwriter/pdf_inspector.h"

namespace {

// Reads in binary so that the carriage returns of a plan and the bytes of a PDF arrive unchanged.
// A file that cannot be opened gives an empty string, not an error; the caller's own comparison or
// search then has to notice it.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Replaces the content of an existing file. The stream is a temporary, closed at the end of the
// statement, so the bytes are on disk before the next statement starts a program that reads them.
void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The footer's time stamp is the one part of two reports of one plan that may differ.
std::string WithoutTimeStamps(const std::string& pdf) {
  // "/" is written as the escape \057 inside a PDF string.
  static const std::regex stamp(R"(Report Generation Time: \d\d\\057\d\d\\057\d{4}::\d\d:\d\d)");
  // Text in which the pattern is not found comes back unchanged. The comparison of the two reports
  // relies on this: equal text before and after means that no stamp was recognised.
  return std::regex_replace(pdf, stamp, "Report Generation Time: (stamp)");
}

// Runs the program for one report, builds a second in this process from the same plan, and
// compares them byte by byte once the stamps are masked. Any difference between the command's
// route to the PDF and the one used here fails the test, even if the visible text is the same.
TEST(Report, TheSamePdfAsTheWindowsPrintApartFromTheTimeStamp) {
  ScratchDirectory folder;
  const std::string path = folder.File("site.pdf");
  const ProgramResult result = Storage({"report", SitePlan(), "-o", path});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, path + ": report of 3 configurations written\n");

  // What Print writes for the same plan: the content built by the same function.
  const LoadedPlan plan(SitePlan());
  const std::string printed = folder.File("printed.pdf");
  // The version text has to be the one the program was built with, as it goes into the content; a
  // different one could make the two files differ.
  const StorageReportContent content = ReportContentOf(plan.whole, kOstrelVersionText, {});
  ASSERT_TRUE(WriteStorageReport(content, printed).written);
  const std::string bytes = ReadFile(path);
  // Shows that the pattern still matches the footer. The stamp counts only to the minute, so two
  // reports of the same minute would be equal even if the masking had stopped working, and the
  // next line alone would not reveal it. A plain EXPECT_TRUE keeps a failure from printing whole
  // PDFs.
  EXPECT_TRUE(WithoutTimeStamps(bytes) != bytes) << "no time stamp found";
  EXPECT_TRUE(WithoutTimeStamps(bytes) == WithoutTimeStamps(ReadFile(printed)));
  EXPECT_NE(report_writer_test::ExtractText(path).find("Lobby & Caf\u00e9"), std::string::npos);
}

// The worked site's report has a table per recorder, headed by the model's name, which prints
// in any script as every other name does.
TEST(Report, ATablePerRecorderHeadedByTheModelsNameInAnyScript) {
  // One folder serves both names, so the second round finds the plan and the PDF of the first.
  // That is why the report below is asked for with --force; without it the second run would end
  // with status 1.
  ScratchDirectory folder;
  const std::string site = ReadFile(std::string(OSTREL_CLI_PLANS) + "/recorders_site.xml");
  for (const std::string name : {"NVR-64", "\u5f55\u50cf\u673a"}) {
    SCOPED_TRACE(name);
    std::string plan = site;
    const std::string leaf = "<Name>NVR-64</Name>";
    // Without this check a plan that lacks the leaf would make replace throw std::out_of_range at
    // the next line, instead of failing with a readable message.
    ASSERT_NE(plan.find(leaf), std::string::npos);
    plan.replace(plan.find(leaf), leaf.size(), "<Name>" + name + "</Name>");
    const std::string planPath = folder.File("site.xml");
    std::ofstream(planPath, std::ios::binary) << plan;
    const std::string path = folder.File("site.pdf");
    const ProgramResult result = Storage({"report", planPath, "-o", path, "--force"});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string text = report_writer_test::ExtractText(path);
    // The recorders are expected to be numbered from 1 across the plan, as \"NVR-64 1\" up to
    // \"NVR-64 12\"; the count of 12 belongs to the fixture plan and has to change with it.
    for (int recorder = 1; recorder <= 12; ++recorder) {
      EXPECT_NE(text.find(name + " " + std::to_string(recorder)), std::string::npos) << recorder;
    }
    EXPECT_NE(text.find("Fence PTZ"), std::string::npos);
  }
}

TEST(Report, PaperSizeAndTheProjectDetailsOfThePlan) {
  ScratchDirectory folder;
  std::string plan = ReadFile(SitePlan());
  const std::string end = "</ostrelStorageSpaceCalculatorConfig>";
  // Inserted just before the closing tag of the root, so the group becomes its last child.
  // Customer and Notes are present but empty, which lets the test below tell an empty detail from
  // a filled one.
  plan.insert(plan.find(end),
              "<Project>\r\n<Name>Harbour Gate 4</Name>\r\n<Customer></Customer>\r\n"
              "<PreparedBy>J. Lindqvist</PreparedBy>\r\n<Notes></Notes>\r\n</Project>\r\n");
  const std::string planPath = folder.File("plan.xml");
  WriteFile(planPath, plan);
  struct Case {
    // The arguments to add to the command; an empty list leaves the paper size to the program's
    // default.
    std::vector<std::string> paper;
    double width, height;
  };
  // Sizes are in PDF points, 72 to the inch. Letter is 8.5 x 72 = 612 by 11 x 72 = 792. A4 is 210
  // mm / 25.4 x 72 = 595.3 by 841.9, expected here as whole points, 595 and 841. The first case
  // shows that A4 is the default, the last that the name is taken in upper case too.
  for (const Case& c : {Case{{}, 595, 841}, Case{{"--paper", "letter"}, 612, 792},
                        Case{{"--paper", "A4"}, 595, 841}}) {
    const std::string path = folder.File("report.pdf");
    // Each round writes the same report.pdf, so --force is needed from the second one on.
    std::vector<std::string> arguments = {"report", planPath, "-o", path, "--force"};
    arguments.insert(arguments.end(), c.paper.begin(), c.paper.end());
    const ProgramResult result = Storage(arguments);
    ASSERT_EQ(result.status, 0) << result.err;
    const auto pdf = report_writer_test::ReadPdf(path);
    EXPECT_EQ(pdf.pages.at(0).width, c.width);
    EXPECT_EQ(pdf.pages.at(0).height, c.height);
    const std::string text = report_writer_test::ExtractText(path);
    EXPECT_NE(text.find("Project: Harbour Gate 4"), std::string::npos);
    EXPECT_NE(text.find("Prepared By: J. Lindqvist"), std::string::npos);
    // A detail left empty in the plan prints no label either.
    EXPECT_EQ(text.find("Customer:"), std::string::npos);
  }
}

TEST(Report, NamesWhatNoFontShowsAndWritesTheReportInTheScriptsItCan) {
  ScratchDirectory folder;
  std::string plan = ReadFile(SitePlan());
  // The lengths given to replace are those of the names sought: \"Entrance\" and \"Car Park\" have
  // 8 characters, \"Lobby\" has 5. Only the first occurrence changes, so each name has to appear
  // first as the name of its configuration. \"Lobby\" is put back after the Arabic word, which
  // keeps \"Lobby & Café\" searchable below.
  plan.replace(plan.find("Entrance"), 8, "\u6771\u4eac \u5317\u53e3");  // Tokyo, north exit
  plan.replace(plan.find("Car Park"), 8, "Parking \U0001F697");
  plan.replace(plan.find("Lobby"), 5, "\u0628\u0648\u0627\u0628\u0629 Lobby");  // Arabic "gate"
  // Notes of two lines: the line break is no character a font must show.
  plan.insert(plan.find("</ostrelStorageSpaceCalculatorConfig>"),
              "<Project>\r\n<Notes>Gate codes&#10;\u7b2c\u4e8c\u884c</Notes>\r\n</Project>\r\n");
  const std::string planPath = folder.File("plan.xml");
  WriteFile(planPath, plan);
  const std::string path = folder.File("names.pdf");
  const ProgramResult result = Storage({"report", planPath, "-o", path});
  ASSERT_EQ(result.status, 0) << result.err;
  // The whole of standard error is compared, so the emoji must be the only thing warned about.
  // This needs fonts for Chinese and Arabic on the machine that runs the test, and none that shows
  // the emoji. The warning does not change the status, which stays 0.
  EXPECT_EQ(result.err, path +
                            ": No installed font shows every character of \"Parking "
                            "\U0001F697\"; the report is written without those characters.\n");
  EXPECT_EQ(result.out, path + ": report of 3 configurations written\n");
  const std::string text = report_writer_test::ExtractText(path);
  EXPECT_NE(text.find("Camera Configuration Details: \u6771\u4eac \u5317\u53e3"),
            std::string::npos);
  EXPECT_NE(text.find("Lobby & Caf\u00e9"), std::string::npos);
  // The letters are looked for one at a time, so the test does not depend on the order in which
  // right-to-left text comes out of the PDF.
  for (const char* arabic : {"\u0628", "\u0648", "\u0627", "\u0629"}) {
    EXPECT_NE(text.find(arabic), std::string::npos) << text;  // in DejaVu, beside the CJK font
  }
  // The character reference &#10; in the plan has to reach the page as a real line break, with the
  // Chinese line following it directly.
  EXPECT_NE(text.find("Notes: Gate codes\n\u7b2c\u4e8c\u884c"), std::string::npos) << text;
  // The name was \"Parking\", a space and the emoji. The line break straight after \"Parking\"
  // shows that the space before the dropped character is gone as well.
  EXPECT_NE(text.find("Camera Configuration Details: Parking\n"), std::string::npos) << text;
  // U+FFFD is Unicode's replacement character; finding it would mean that a character was swapped
  // for a placeholder instead of being shown or left out.
  EXPECT_EQ(text.find("\uFFFD"), std::string::npos) << text;
}

// A project name in Arabic and Chinese, which no one font shows, prints whole in runs of two
// fonts; what no font shows is named by its text.
TEST(Report, AProjectNameInTwoScriptsPrintsWholeAndTheWarningQuotesTheText) {
  // Both cases hold the same Arabic and Chinese words, and only the second adds an emoji. What
  // differs between their results is therefore due to the one character that no font shows.
  const struct {
    const char* name;
    std::string project;
    std::string warning;  // after the path
  } cases[] = {
      {"ArabicAndChinese", "\u0628\u0648\u0627\u0628\u0629 \u4e1c\u95e8", ""},
      {"WithAnEmoji", "\u0628\u0648\u0627\u0628\u0629 \u4e1c\u95e8 \U0001F697",
       ": No installed font shows every character of \"\u0628\u0648\u0627\u0628\u0629 "
       "\u4e1c\u95e8 \U0001F697\"; the report is written without those characters.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case, so names.pdf does not exist yet and the report can be written
    // without --force.
    ScratchDirectory folder;
    std::string plan = ReadFile(SitePlan());
    plan.insert(plan.find("</ostrelStorageSpaceCalculatorConfig>"),
                "<Project>\r\n<Name>" + c.project + "</Name>\r\n</Project>\r\n");
    const std::string planPath = folder.File("plan.xml");
    WriteFile(planPath, plan);
    const std::string path = folder.File("names.pdf");
    const ProgramResult result = Storage({"report", planPath, "-o", path});
    ASSERT_EQ(result.status, 0) << result.err;
    // An empty warning in the table means that standard error has to be empty, not merely that the
    // warning is absent.
    EXPECT_EQ(result.err, c.warning.empty() ? "" : path + c.warning);
    const std::string text = report_writer_test::ExtractText(path);
    for (const char* shown : {"\u0628", "\u0648", "\u0627", "\u0629", "\u4e1c\u95e8"}) {
      EXPECT_NE(text.find(shown), std::string::npos) << shown << " in\n" << text;
    }
    EXPECT_EQ(text.find("\uFFFD"), std::string::npos) << text;
  }
}

// Without --force the old content must survive and the status is 1, the one for file errors, not 2
// for wrong usage. The forced run then uses the same path, so it also shows that the refusal left
// the file in a state that can be replaced.
TEST(Report, AnExistingFileIsReplacedOnlyWithForce) {
  ScratchDirectory folder;
  const std::string path = folder.File("site.pdf");
  WriteFile(path, "previous report");

  const ProgramResult refused = Storage({"report", SitePlan(), "-o", path});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, path + ": already exists; use --force to replace it\n");
  EXPECT_EQ(ReadFile(path), "previous report");

  // The option --quiet stands before the command here and after it in the test of check; both
  // places have to work. It silences the line about the written report, while standard error is
  // still shown if the run fails.
  const ProgramResult forced = Storage({"--quiet", "report", SitePlan(), "-o", path, "--force"});
  EXPECT_EQ(forced.status, 0) << forced.err;
  EXPECT_EQ(forced.out, "");
  EXPECT_EQ(ReadFile(path).substr(0, 5), "%PDF-");
  // The folder holds the report alone, so whatever the program may have written on the way to it
  // is gone.
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"site.pdf"});
}

TEST(Report, AFailedWriteLeavesThePreviousReportAndNoPartialFile) {
  ScratchDirectory folder;
  const std::string path = folder.File("site.pdf");
  WriteFile(path, "previous report");
  // The disk "fills" after 4 KB, well inside the report.
  ProgramRun run{kStorageProgram, {"report", SitePlan(), "-o", path, "--force"}, {}, 4096, {}};
  const ProgramResult result = RunProgram(run);
  // With --force given, the old report may only be replaced once the new one is complete. A
  // program that emptied the file first would fail here: the write breaks off, and neither the old
  // content nor a whole new report would be left.
  EXPECT_EQ(result.status, 1);
  // \"File too large\" is the system's own text for the error EFBIG, which a write past a file
  // size limit returns. The program has to pass it on behind the path of the report asked for, not
  // that of some temporary file.
  EXPECT_EQ(result.err, path + ": File too large\n");
  EXPECT_EQ(ReadFile(path), "previous report");
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"site.pdf"});
}

// The program does not create the missing folder. The empty listing at the end shows that it left
// neither \"missing\" nor a file of its own beside it.
TEST(Report, AFolderThatDoesNotExist) {
  ScratchDirectory folder;
  const std::string path = folder.File("missing/site.pdf");
  const ProgramResult result = Storage({"report", SitePlan(), "-o", path});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, path + ": No such file or directory\n");
  EXPECT_TRUE(folder.Entries().empty());
}

TEST(Estimate, ReferenceBitRateTargetAndLimit) {
  // The option values follow the command's name, and the output is compared as a whole, so a new
  // line or a changed label in the estimate has to be entered in each case.
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::string output;
  };
  // The target is the calculated figure, the reference the one offered after snapping and limits:
  // 921 kbps becomes 900, which is within the limits; 25 becomes the minimum of 64, and 763129 the
  // maximum of 30000. The third case gives neither --fps nor --encoding and so fixes their
  // defaults, 25 and H.264. A bare size such as 720x576 is printed as its full listed text.
  const std::vector<Case> cases = {
      {"listed text",
       {"--resolution", "1920 x 1080 (1080P HD)", "--fps", "25"},
       "Resolution: 1920 x 1080 (1080P HD)\nFrame-rate: 25\nEncoding: H.264\n"
       "Reference bit-rate: 3000 kbps\nTarget before snapping: 3000 kbps\n"
       "Limit: within 64 to 30000 kbps\n"},
      {"size, H.265 in lower case",
       {"--resolution", "720x576", "--fps", "30", "--encoding", "h.265"},
       "Resolution: 720 x 576 (DV PAL)\nFrame-rate: 30\nEncoding: H.265\n"
       "Reference bit-rate: 900 kbps\nTarget before snapping: 921 kbps\n"
       "Limit: within 64 to 30000 kbps\n"},
      {"below the minimum",
       {"--resolution", "128x80"},
       "Resolution: 128 x 80 (SQCIF NTSC)\nFrame-rate: 25\nEncoding: H.264\n"
       "Reference bit-rate: 64 kbps\nTarget before snapping: 25 kbps\n"
       "Limit: Minimum bitrate limit\n"},
      {"above the maximum",
       {"--resolution", "4872x3248", "--fps", "1000"},
       "Resolution: 4872 x 3248 (15.8 MP)\nFrame-rate: 1000\nEncoding: H.264\n"
       "Reference bit-rate: 30000 kbps\nTarget before snapping: 763129 kbps\n"
       "Limit: Maximum bitrate limit\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> arguments{"estimate"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const ProgramResult result = Storage(arguments);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, c.output);
  }
}

TEST(Estimate, ListsTheFiftySevenResolutionsInListOrder) {
  const ProgramResult result = Storage({"estimate", "--list-resolutions"});
  EXPECT_EQ(result.status, 0);
  std::string expected;
  // The expected list is built from the calculator's own table, so an added resolution needs no
  // change here. The messages expected in the tests below spell out the number 57 and would need
  // one.
  for (const ResolutionChoice& choice : kResolutions) expected += std::string(choice.text) + "\n";
  EXPECT_EQ(result.out, expected);
}

// Four files in one call, of which the first is good and the others fail for different reasons.
// One failure must not stop the rest from being checked: the good file is reported on standard
// output, the reasons on standard error in the order of the arguments.
TEST(Check, EachFileOkOrWhyNotAndStatusOneIfAnyFails) {
  ScratchDirectory folder;
  const std::string notPlan = folder.File("notes.xml");
  WriteFile(notPlan, "<notes/>");
  const std::string incomplete = folder.File("incomplete.xml");
  std::string text = ReadFile(SitePlan());
  // Cuts one whole line, the first frame rate with its line ending. The length is taken from the
  // text of that line, so the fixture's first frame rate has to be the two digits 25; a longer or
  // shorter value would leave broken XML and another message than the one expected.
  text.erase(text.find("<FrameRate>"), std::string("<FrameRate>25</FrameRate>\r\n").size());
  WriteFile(incomplete, text);
  const std::string missing = folder.File("missing.xml");

  const ProgramResult result = Storage({"check", SitePlan(), notPlan, incomplete, missing});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, SitePlan() + ": ok, 3 configurations\n");
  EXPECT_EQ(result.err, notPlan +
                            ": the root element is <notes>, not "
                            "<ostrelStorageSpaceCalculatorConfig>\n" +
                            incomplete +
                            ": incomplete configuration file: a configuration or the planning "
                            "inputs lack a value\n" +
                            missing + ": No such file or directory\n");

  // Quiet drops the \"ok\" line as well, which leaves a script with the status alone.
  const ProgramResult good = Storage({"check", SitePlan(), "--quiet"});
  EXPECT_EQ(good.status, 0);
  EXPECT_EQ(good.out, "");
}

// A plan with values no input allows: check lists them and fails; summary and report list them
// on standard error and write nothing unless --accept-problems is given.
TEST(Check, ValuesOutsideTheirRangesAreListedByEveryCommand) {
  ScratchDirectory folder;
  std::string text = ReadFile(SitePlan());
  // The tag has 16 characters, so the position after it is that of the value, and the 1 is the
  // length of that value: the fixture's first configuration must have a camera count of one digit.
  text.replace(text.find("<NumberOfCamera>") + 16, 1, "-5");
  text.insert(text.find("</ostrelStorageSpaceCalculatorConfig>"),
              "<SitePlanning>\r\n<ReservePercent>60</ReservePercent>\r\n</SitePlanning>\r\n");
  const std::string plan = folder.File("odd.xml");
  WriteFile(plan, text);
  // Problems of the configurations come before those of the planning inputs, one line each with
  // the path in front. The reserve of 60 is brought to its limit, hence \"taken as 50\"; the
  // camera count of -5 is reported without a replacement.
  const std::string list = plan + ": Entrance: Number of Cameras is -5, allowed 0 to 65000\n" +
                           plan + ": Reserve is 60, allowed 0 to 50 %, taken as 50\n";
  const std::string refusal = plan +
                              ": holds values that give wrong figures; nothing is written "
                              "(--accept-problems writes it all the same)\n";

  // The faulty plan comes first, so the line for the second one shows that checking goes on after
  // a problem.
  const ProgramResult check = Storage({"check", plan, SitePlan()});
  EXPECT_EQ(check.status, 1);
  EXPECT_EQ(check.err, list);
  EXPECT_EQ(check.out, SitePlan() + ": ok, 3 configurations\n");

  for (const char* format : {"text", "csv", "json"}) {
    SCOPED_TRACE(format);
    const ProgramResult refused = Storage({"summary", plan, "--format", format});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, list + refusal);
    EXPECT_EQ(refused.out, "");
  }
  // With --accept-problems the list still goes to standard error, but the status becomes 0. The
  // output holds the reserve that was calculated with, 50, and not the 60 of the file.
  const ProgramResult summary = Storage({"summary", plan, "--format", "json", "--accept-problems"});
  EXPECT_EQ(summary.status, 0);
  EXPECT_EQ(summary.err, list);
  EXPECT_NE(summary.out.find("\"reservePercent\":50"), std::string::npos) << summary.out;

  // A refusal has to come before any output is opened: for a path no file may appear, and for
  // \"-\" nothing may reach standard output.
  for (const std::string& output : {folder.File("odd.pdf"), std::string("-")}) {
    SCOPED_TRACE(output);
    const ProgramResult refused = Storage({"report", plan, "-o", output});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, list + refusal);
    EXPECT_EQ(refused.out, "");
    EXPECT_FALSE(std::filesystem::exists(folder.File("odd.pdf")));
  }
  const ProgramResult report =
      Storage({"report", plan, "-o", folder.File("odd.pdf"), "--accept-problems"});
  EXPECT_EQ(report.status, 0);
  EXPECT_EQ(report.err, list);
  EXPECT_TRUE(std::filesystem::exists(folder.File("odd.pdf")));
}

// Every kind of value that gives a wrong figure, in a file: check names the configuration and
// the value as the file held it, and summary writes nothing.
TEST(Check, EveryValueThatGivesAWrongFigureIsNamedAsWritten) {
  // The value is put into the plan as raw text and problem is the whole message behind the path,
  // so each row covers both how the value is read and how it is quoted.
  struct Case {
    const char* name;
    const char* element;  // the first leaf of this name gets the value
    const char* value;
    const char* problem;
  };
  // Numbers are repeated in the spelling of the file: 3e1 is reported as 3e1, not as 30, and
  // 1e999, too large for a double, as the text itself. Choices are compared exactly, so \"yes\" is
  // refused where \"Yes\" is allowed. Each row must cause a single problem, since the whole of
  // standard error is compared below.
  const Case cases[] = {
      {"NegativeCount", "NumberOfCamera", "-5",
       "Entrance: Number of Cameras is -5, allowed 0 to 65000"},
      {"NotANumber", "FrameRate", "nan",
       "Entrance: Frame-rate is nan, which is not a number; allowed 0 to 1000"},
      {"Infinity", "VideoBitRate", "inf",
       "Entrance: Bit-rate is inf, which is not a finite number; allowed 0 to 65000 kbps"},
      {"Exponent", "HoursPerDay", "3e1", "Entrance: Hours per Day is 3e1, allowed 0 to 24"},
      {"Fraction", "AlarmsPerHours", "1.5",
       "Entrance: Expected Number of Alarms is 1.5, which is not a whole number; allowed 0 to "
       "65000 "
       "per hour"},
      {"Words", "PreAlarmDuration", "30 s",
       "Entrance: Pre-Alarm Recording Duration is 30 s, which is not a number; allowed 0 to 65000 "
       "seconds"},
      {"RecordingMode", "RecordingMode", "Sometimes",
       "Entrance: Recording Mode is \"Sometimes\", allowed \"Continuous\", \"No Recording\", "
       "\"Rule Based - Scheduled\", \"Rule Based - On Alarm\" or \"Rule Based - Scheduled and On "
       "Alarm both\""},
      {"Encoding", "VidEncoding", "H.266",
       "Entrance: Encoding is \"H.266\", allowed \"H.264\" or \"H.265\""},
      {"Resolution", "VidResolution", "1000 x 1000 (1 MP)",
       "Entrance: Video Resolution is \"1000 x 1000 (1 MP)\", allowed one of the 57 listed "
       "resolutions, as \"128 x 80 (SQCIF NTSC)\""},
      {"Switch", "SaveAlarmImageEnabled", "yes",
       "Entrance: Save Image on Alarm Enabled is \"yes\", allowed \"Yes\" or \"No\""},
      {"GridSize", "MotionRecordGridSize", "3 X 3",
       "Entrance: Motion History Recording Grid-size is \"3 X 3\", allowed \"2 X 2\", \"4 X 4\", "
       "\"8 X 8\", \"16 X 16\", \"32 X 32\", \"64 X 64\", \"128 X 128\" or \"256 X 256\""},
      {"Unit", "AvailableStorageSpaceUnit", "PB",
       "Available Storage Space Unit is \"PB\", allowed \"GB\" or \"TB\", taken as \"TB\""},
      {"NegativeSpace", "AvailableStorageSpace", "-5",
       "Available Storage Space is -5, allowed 0 to 2147483647 TB"},
      {"DaysNotANumber", "ExpectedRecordDurationDays", "nan",
       "Expected Recording Duration is nan, which is not a number; allowed 0 to 100000 days"},
      {"DaysOverflow", "ExpectedRecordDurationDays", "1e999",
       "Expected Recording Duration is 1e999, which is not a number; allowed 0 to 100000 days"},
  };
  ScratchDirectory folder;
  const std::string site = ReadFile(SitePlan());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = site;
    // The first leaf of the name, not a group of the same name.
    const std::string start = std::string("<") + c.element + ">";
    // The plan has CRLF line endings, so a carriage return right behind the tag marks a group
    // whose children start on the next line; the search then moves on to the next tag of that
    // name. A leaf has its value directly behind the tag.
    size_t at = text.find(start);
    while (at != std::string::npos && text[at + start.size()] == '\r')
      at = text.find(start, at + 1);
    ASSERT_NE(at, std::string::npos);
    at += start.size();
    // Replaces everything up to the next tag, so the old value may have any length. The new one
    // goes in without escaping and must not contain \"<\" or \"&\".
    text.replace(at, text.find('<', at) - at, c.value);
    const std::string plan = folder.File(std::string(c.name) + ".xml");
    WriteFile(plan, text);

    const ProgramResult check = Storage({"check", plan});
    EXPECT_EQ(check.status, 1);
    EXPECT_EQ(check.err, plan + ": " + c.problem + "\n");
    // The same plan without --accept-problems: a single problem is enough to hold back the
    // summary.
    const ProgramResult summary = Storage({"summary", plan});
    EXPECT_EQ(summary.status, 1);
    EXPECT_EQ(summary.out, "");
  }
}

// The disk inputs of a file, strictly: a level that is none of the choices and counts as
// written.
TEST(Check, DiskInputsAreNamedAsWritten) {
  // The leaves are the only content of the group added to the plan, so inputs not named in them
  // must not cause a problem of their own.
  struct Case {
    const char* name;
    const char* leaves;
    const char* problem;
  };
  // The end of each message tells which value the calculation goes on with: a number outside its
  // range takes the nearer limit, as -8 disks become 3 for RAID 5, \"nan\" becomes the smallest
  // disk size, and \"5 %\" keeps its leading 5. The last row names no level, so it also shows that
  // RAID 5 is the default.
  const Case cases[] = {
      {"UnknownLevel", "<RaidLevel>RAID 9</RaidLevel>",
       "RAID Level is \"RAID 9\", allowed \"JBOD\", \"RAID 0\", \"RAID 1\", \"RAID 5\", "
       "\"RAID 6\" or \"RAID 10\", taken as \"RAID 5\""},
      {"NegativeSpares", "<HotSpares>-5</HotSpares>",
       "Hot Spares is -5, allowed 0 to 16, taken as 0"},
      {"DiskSizeNotANumber", "<DiskSizeTB>nan</DiskSizeTB>",
       "Disk Size is nan, which is not a number; allowed 0.5 to 100 TB, one decimal, taken as 0.5"},
      {"DiskSizeInfinite", "<DiskSizeTB>-inf</DiskSizeTB>",
       "Disk Size is -inf, which is not a finite number; allowed 0.5 to 100 TB, one decimal, "
       "taken as 0.5"},
      {"ReserveWithWords", "<ReservePercent>5 %</ReservePercent>",
       "Reserve is 5 %, which is not a number; allowed 0 to 50 %, taken as 5"},
      {"NegativeDisksPerArray", "<DisksPerArray>-8</DisksPerArray>",
       "Disks per Array for RAID 5 is -8, allowed 3 to 32, taken as 3"},
  };
  ScratchDirectory folder;
  const std::string site = ReadFile(SitePlan());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = site;
    text.insert(text.find("</ostrelStorageSpaceCalculatorConfig>"),
                std::string("<SitePlanning>\r\n") + c.leaves + "\r\n</SitePlanning>\r\n");
    const std::string plan = folder.File(std::string(c.name) + ".xml");
    WriteFile(plan, text);
    const ProgramResult check = Storage({"check", plan});
    EXPECT_EQ(check.status, 1);
    EXPECT_EQ(check.err, plan + ": " + c.problem + "\n");
  }
}

// Takes its files from the shared list of refused files, so a file added there is checked here
// too. The program must give the listed reason word for word behind the path, and nothing else.
TEST(Check, EveryRefusalIsTheFileAndItsReason) {
  ScratchDirectory folder;
  for (const RefusedFile& file : RefusedFiles()) {
    SCOPED_TRACE(file.name);
    const std::string path = Place(file, folder.File(""));
    const ProgramResult result = Storage({"check", path});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, path + ": " + file.reason + "\n");
    EXPECT_EQ(result.out, "");
  }
}

// A plan given through standard input or a shell's process substitution is read like a file.
TEST(Check, PlansThroughStandardInputAndPipesAreRead) {
  // In a command given to bash with -c, the first argument after the script is $0 and the next is
  // $1; here these are the program and the plan. The third script needs bash, as process
  // substitution is not part of the plain POSIX shell.
  const std::vector<std::pair<const char*, std::string>> scripts = {
      {"pipe into /dev/stdin", R"(cat "$1" | "$0" check /dev/stdin)"},
      {"file redirected to /dev/stdin", R"("$0" check /dev/stdin < "$1")"},
      {"process substitution", R"("$0" check <(cat "$1"))"},
  };
  for (const auto& [name, script] : scripts) {
    SCOPED_TRACE(name);
    const ProgramResult result =
        RunProgram({"/bin/bash", {"-c", script, kStorageProgram, SitePlan()}, {}, {}, {}});
    EXPECT_EQ(result.status, 0) << result.err;
    // Only the end of the line is looked for, because the path in front differs: /dev/stdin in two
    // cases and a name chosen by the shell in the third.
    EXPECT_NE(result.out.find("ok, 3 configurations"), std::string::npos) << result.out;
  }
}

TEST(ExitStatus, UsageAndFileErrorsNameWhatIsWrong) {
  // Status 2 stands for a command line that cannot be carried out as written, status 1 for a file
  // that cannot be read.
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    int status;
    std::string message;  // the start of standard error
  };
  const std::string plan = SitePlan();
  // The rows also fix which check speaks first. \"--unit PB\" alone is refused for its value, not
  // for the missing --available. \"raid1\" and \"RAID10\" are accepted spellings, so the complaint
  // is about the disks per array and names the level as \"RAID 1\" or \"RAID 10\". 33 disks
  // without --raid are measured against RAID 5, the default level.
  const std::vector<Case> cases = {
      {"no command", {}, 2, "ostrel-storage: A subcommand is required\n"},
      {"unknown command",
       {"-q", "sumary", plan},
       2,
       "ostrel-storage: unknown command 'sumary' (summary, report, estimate, check or measure)\n"},
      {"unit alone",
       {"summary", plan, "--unit", "GB"},
       2,
       "ostrel-storage: --unit and --available go together: give both\n"},
      {"unknown option",
       {"summary", plan, "--bogus"},
       2,
       "ostrel-storage: unknown option '--bogus'\n"},
      {"unknown short option", {"check", plan, "-x"}, 2, "ostrel-storage: unknown option '-x'\n"},
      {"unknown option before the command",
       {"--bogus", "check", plan},
       2,
       "ostrel-storage: unknown option '--bogus'\n"},
      {"disk size with two decimals",
       {"summary", plan, "--disk-size", "0.55"},
       2,
       "ostrel-storage: --disk-size: Value 0.55 not in range 0.5 to 100 TB, one decimal\n"},
      {"RAID 1 of one disk",
       {"summary", plan, "--raid", "raid1", "--disks-per-array", "1"},
       2,
       "ostrel-storage: --disks-per-array: Value 1 not allowed for RAID 1, which takes exactly 2 "
       "disks per array\n"},
      {"missing value", {"summary", plan, "--days"}, 2, "ostrel-storage: --days: 1 required"},
      {"days out of range",
       {"summary", plan, "--days", "100001"},
       2,
       "ostrel-storage: --days: Value 100001 not in range 0 to 100000\n"},
      {"negative storage",
       {"summary", plan, "--available", "-1"},
       2,
       "ostrel-storage: --available: Value -1 not in range 0 to 2147483647\n"},
      {"unknown unit",
       {"summary", plan, "--unit", "PB"},
       2,
       "ostrel-storage: --unit: PB not in {GB,TB}\n"},
      {"unknown paper",
       {"report", plan, "-o", "out.pdf", "--paper", "b5"},
       2,
       "ostrel-storage: --paper: b5 not in {a4,letter}\n"},
      {"unknown format",
       {"summary", plan, "--format", "xml"},
       2,
       "ostrel-storage: --format: xml not in {text,csv,json}\n"},
      {"disk too small",
       {"summary", plan, "--disk-size", "0.4"},
       2,
       "ostrel-storage: --disk-size: Value 0.4 not in range 0.5 to 100 TB, one decimal\n"},
      {"unknown level",
       {"summary", plan, "--raid", "RAID 7"},
       2,
       "ostrel-storage: --raid: RAID 7 not in {JBOD,RAID 0,RAID 1,RAID 5,RAID 6,RAID 10}\n"},
      {"odd RAID 10 array",
       {"summary", plan, "--raid", "RAID10", "--disks-per-array", "5"},
       2,
       "ostrel-storage: --disks-per-array: Value 5 not in range 4 to 32 (even numbers) for "
       "RAID 10\n"},
      {"RAID 5 array too large",
       {"summary", plan, "--disks-per-array", "33"},
       2,
       "ostrel-storage: --disks-per-array: Value 33 not in range 3 to 32 for RAID 5\n"},
      {"too many spares",
       {"summary", plan, "--hot-spares", "17"},
       2,
       "ostrel-storage: --hot-spares: Value 17 not in range 0 to 16\n"},
      {"reserve too large",
       {"summary", plan, "--reserve", "51"},
       2,
       "ostrel-storage: --reserve: Value 51 not in range 0 to 50\n"},
      {"unlisted size",
       {"estimate", "--resolution", "1000x1000"},
       2,
       "ostrel-storage: --resolution: '1000x1000' is none of the 57 resolutions (see "
       "--list-resolutions)\n"},
      {"frame rate too high",
       {"estimate", "--resolution", "640x480", "--fps", "1001"},
       2,
       "ostrel-storage: --fps: Value 1001 not in range 0 to 1000\n"},
      {"no resolution", {"estimate"}, 2, "ostrel-storage: estimate: --resolution is required\n"},
      {"report without output", {"report", plan}, 2, "ostrel-storage: --output is required\n"},
      {"check without a file", {"check"}, 2, "ostrel-storage: PLAN is required\n"},
      {"missing plan", {"summary", "nowhere.xml"}, 1, "nowhere.xml: No such file or directory\n"},
      {"folder as plan", {"summary", "/"}, 1, "/: Is a directory\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> arguments = c.arguments;
    const ProgramResult result = Storage(arguments);
    EXPECT_EQ(result.status, c.status);
    // Only the beginning is compared, since a hint on usage may follow the message.
    EXPECT_EQ(result.err.substr(0, c.message.size()), c.message) << result.err;
    EXPECT_EQ(result.out, "");
  }
}

// Every numeric option takes plain decimal numbers of its range only; anything else is a usage
// error that names the range.
TEST(ExitStatus, EveryNumericOptionRefusesWhatIsNoNumberOfItsRange) {
  // The range is the text expected in the message. It belongs to the pair of command and option:
  // --fps is listed twice, from 0 for estimate and from 0.1 for measure.
  struct Option {
    const char* name;
    std::vector<std::string> command;  // the arguments before the option
    const char* range;
    const char* beyond;  // the first value past the range
  };
  const std::string plan = SitePlan();
  // For --disks-per-array this is the range of the option itself, 1 to 64, checked whatever the
  // level: 65 is refused here, while the 33 in the test above passes it and is refused by the
  // range of RAID 5. The recordings named for measure are not created by this test; a status of 2
  // shows that the option is refused before the file matters.
  const Option options[] = {
      {"--days", {"summary", plan}, "0 to 100000", "100000.5"},
      {"--available", {"summary", plan}, "0 to 2147483647", "2147483648"},
      {"--disk-size", {"summary", plan}, "0.5 to 100 TB, one decimal", "100.1"},
      {"--disks-per-array", {"summary", plan}, "1 to 64", "65"},
      {"--hot-spares", {"summary", plan}, "0 to 16", "17"},
      {"--reserve", {"summary", plan}, "0 to 50", "51"},
      {"--fps", {"estimate", "--resolution", "640x480"}, "0 to 1000", "1001"},
      {"--stream", {"measure", "recording.mp4"}, "1 to 1000", "1001"},
      {"--fps", {"measure", "recording.h264"}, "0.1 to 1000", "1000.5"},
      {"--hours", {"measure", "recording.mp4"}, "0 to 24", "-0"},  // measure says more than 24
  };
  for (const Option& option : options) {
    // Ten options with nine values each, so 90 runs. \"0x10\" would be 16, within most of the
    // ranges, if hexadecimal were read; \"1O\" ends in the letter O, so reading only its leading
    // digit would let it through as 1. The word \"beyond\" is not passed on but stands for the
    // option's own value past the range.
    for (const std::string value :
         {"nan", "NaN", "inf", "-inf", "-1", "0x10", "1O", "", "beyond"}) {
      const std::string given = value == "beyond" ? option.beyond : value;
      SCOPED_TRACE(std::string(option.name) + " " + given);
      std::vector<std::string> arguments = option.command;
      arguments.insert(arguments.end(), {option.name, given});
      const ProgramResult result = Storage(arguments);
      EXPECT_EQ(result.status, 2);
      // Here the whole of standard error is compared, including the hint on usage, and the value
      // has to be quoted as typed, even when it is empty.
      EXPECT_EQ(result.err, "ostrel-storage: " + std::string(option.name) + ": Value " + given +
                                " not in range " + option.range +
                                "\nRun 'ostrel-storage --help' for usage.\n");
      EXPECT_EQ(result.out, "");
    }
  }
}

// The commands are asked for help without the plan or output they otherwise require, so help has
// to be answered before missing arguments are complained about.
TEST(Help, TheProgramAndEveryCommandExplainThemselves) {
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{"--help"},
                                             {"summary", "--help"},
                                             {"report", "--help"},
                                             {"estimate", "--help"},
                                             {"check", "--help"}}) {
    SCOPED_TRACE(arguments.front());
    const ProgramResult result = Storage(arguments);
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.out.find("Usage: ostrel-storage"), std::string::npos) << result.out;
  }
  // Looks for an option of summary itself, to show that a command's help covers its own options.
  EXPECT_NE(Storage({"summary", "--help"}).out.find("--disks-per-array"), std::string::npos);
  const ProgramResult version = Storage({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, std::string("ostrel-storage ") + kOstrelVersionText + "\n");
}

TEST(Help, TheWindowProgramAnswersWithoutADisplay) {
  // No display and a platform that needs one: Qt would abort if it were started.
  const std::map<std::string, std::optional<std::string>> noDisplay = {
      {"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"QT_QPA_PLATFORM", "xcb"}};
  // The answer has to be given before Qt's application object is created, as the xcb platform
  // cannot start without a display. Moving the handling of --version or --help behind that point
  // would end these runs with an abort instead of status 0.
  const ProgramResult version = RunProgram({kWindowProgram, {"--version"}, noDisplay, {}, {}});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, std::string("OstrelStorageSpaceCalculator ") + kOstrelVersionText + "\n");
  const ProgramResult help = RunProgram({kWindowProgram, {"--help"}, noDisplay, {}, {}});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("Usage: OstrelStorageSpaceCalculator"), std::string::npos) << help.out;
}

}  // namespace
