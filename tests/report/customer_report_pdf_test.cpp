// The report handed to a customer, read back: project details, paper, tables that read across
// pages, the site summary and the chart.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "calc/text_format.h"
#include "calc/vocabularies.h"
#include "report/report_content.h"
#include "report/storage_report_composer.h"
#include "tests/report/report_folder_fixture.h"
#include "tests/reportwriter/pdf_inspector.h"

namespace {

using report_writer_test::ExtractText;
using report_writer_test::PageContent;
using report_writer_test::PdfContent;
using report_writer_test::ReadPdf;
using report_writer_test::TextRun;

// A plan of count varied configurations with names "Site camera N", 12 TB disks in RAID 6.
struct Plan {
  ::Plan whole;
  // These references bind to members of whole, so whole must stay declared before them. A copied
  // Plan would still refer to the configurations and disks of the one it was copied from.
  CameraConfigs& set = whole.configs;
  StorageCapacity capacity;
  SitePlanning& disks = whole.disks;

  // The settings cycle with different periods, so neighbouring columns and rows of the report
  // rarely look alike. For i = 0 that gives 1 camera, no alarms, and images, metadata and motion
  // all on; for i = 8 it gives 2 cameras, images off, and metadata and motion on. Motion comes
  // with every eighth configuration and metadata with every fourth, so motion is never on without
  // metadata.
  explicit Plan(size_t count) {
    disks = {12.0, RaidLevel::Raid6, 8, 1, 5};
    set.SetCapacity(static_cast<uint32_t>(count));
    for (size_t i = 0; i < count; ++i) {
      ConfigData& c = set.Slot(static_cast<uint32_t>(i));
      c.ConfigName = "Site camera " + std::to_string(i + 1);
      c.NumberOfCamera = static_cast<uint32_t>(1 + i % 7);
      c.VidResolution = kResolutions[(i * 11) % kResolutions.size()].text;
      c.RecordingMode = kRecordingModes[i % kRecordingModes.size()];
      c.AlarmsPerHours = static_cast<uint32_t>(i % 4);
      c.SaveAlarmImageEnabled = i % 3 == 0 ? "Yes" : "No";
      c.MetaDataRecordingEnabled = i % 4 == 0 ? "Yes" : "No";
      c.MotionRecordEnabled = i % 8 == 0 ? "Yes" : "No";
      c.InUse = true;
    }
    // The slots are written directly above, so the set has to accept them before its totals are
    // worked out. The totals come last because they depend on everything the loop filled in.
    set.AcceptLoadedSlots();
    set.RecalculateTotals(capacity);
  }

  StorageReportContent Content() const {
    // A fixed clock keeps the report the same from run to run. tm_mon counts from 0 and tm_year
    // from 1900, so this is March 4, 2024, which the details table shows as 03/04/2024.
    std::tm clock{};
    clock.tm_year = 2024 - 1900;
    clock.tm_mon = 2;
    clock.tm_mday = 4;
    return ReportContentOf(whole, "1.2.3.4", clock);
  }
};

// Adds nothing to the fixture. Its own name becomes the suite's name, with which the fixture
// begins the name of the folder for each test.
class CustomerReport : public ReportFolderTest {};

// Texts of the cells on a page in drawing order, without header, footer and page number.
std::vector<const TextRun*> CellTexts(const PageContent& page) {
  // The pointers lead into page.texts, so the page must outlive the result. Heights are measured
  // from the foot of the page: on A4, 841 points high, a text counts when its baseline lies
  // between 50 and 801.
  std::vector<const TextRun*> texts;
  for (const TextRun& run : page.texts) {
    if (run.y > 50 && run.y < page.height - 40) texts.push_back(&run);
  }
  return texts;
}

// The texts of the lowest row of a page (the baselines of its first lines).
std::vector<const TextRun*> LowestRow(const PageContent& page) {
  // Cell borders are told from other rectangles by being unfilled with a line width of 0.5. The
  // lowest bottom edge among them finds the row, and that edge plus the cell's height gives the
  // row's top.
  const auto& rects = page.rectangles;
  double lowest = page.height;
  for (const auto& r : rects) {
    if (r.lineWidth == 0.5 && !r.filled) lowest = std::min(lowest, r.y);
  }
  double rowTop = 0;
  for (const auto& r : rects) {
    if (r.lineWidth == 0.5 && !r.filled && r.y == lowest) rowTop = r.y + r.height;
  }
  std::vector<const TextRun*> row;
  // A cell's first baseline lies 10 points below its top edge, so later lines of a wrapped text
  // are left out. On a page without cells rowTop stays 0, no baseline matches, and the result is
  // empty.
  for (const TextRun* run : CellTexts(page)) {
    if (run->y == rowTop - 10) row.push_back(run);
  }
  return row;
}

// The report as it was before the additions: the same calls through the library with the
// additions left out, and nothing after the last configuration's details table.
class TodaysReportWriter {
 public:
  // tables is the number of tables let through to the library, counted in the order the composer
  // creates them. The class offers the same members as the library, so ComposeStorageReport can be
  // run on it unchanged.
  explicit TodaysReportWriter(size_t tables) : tablesLeft_(tables) {}

  // Members that belong to the additions answer 1, the code for success, without reaching the
  // library. The composer therefore carries on to the end instead of stopping with an error.
  long setPageSize(zkPageSize) { return 1; }
  long setUnicodeFonts(int count, const char* const* files, const int* faces) {
    return writer_.setUnicodeFonts(count, files, faces);
  }
  long setUnicodeFontCharacters(const char* characters) {
    return writer_.setUnicodeFontCharacters(characters);
  }
  long setKeepHeadingsWithNext(bool) { return 1; }
  long markTableHeadingRow() { return 1; }
  long addHorizontalBarChart(const char*, int, const char* const*, const double*,
                             const char* const*) {
    return 1;
  }
  long startReportDescriptionTable() { return writer_.startReportDescriptionTable(); }
  long addReportDescription(const char* text) { return writer_.addReportDescription(text); }
  long endReportDescriptionTable() { return writer_.endReportDescriptionTable(); }
  long initPDFFile(const char* path, bool overwrite) {
    return writer_.initPDFFile(path, overwrite);
  }
  long addReportTitle(const char* text) { return writer_.addReportTitle(text); }
  long addFooter(const char* text, bool link) { return writer_.addFooter(text, link); }
  long addHeader(const char* text, bool link) { return writer_.addHeader(text, link); }
  long createTable(int count, int* widths, bool flag) {
    // Once the allowance is used up, dropping_ is set and stays set. Cells, rows and table ends
    // carry no table of their own, so this flag is what keeps them from landing in the last table
    // that was let through.
    if (tablesLeft_ == 0) {
      dropping_ = true;
      return 1;
    }
    --tablesLeft_;
    return writer_.createTable(count, widths, flag);
  }
  long addTableHeader(const char* text, int column) {
    return Dropped() ? 1 : writer_.addTableHeader(text, column);
  }
  long addColumnText(const char* text, int column) {
    return Dropped() ? 1 : writer_.addColumnText(text, column);
  }
  long moveToNextRow() { return Dropped() ? 1 : writer_.moveToNextRow(); }
  long endTable() { return Dropped() ? 1 : writer_.endTable(); }
  // Passed on even while tables are being dropped, since without it the shortened report would
  // never reach the disk.
  long saveAndClosePDFFile() { return writer_.saveAndClosePDFFile(); }
  void getErrorDetails(int code, char* buffer, int size) {
    writer_.getErrorDetails(code, buffer, size);
  }
  int getLastSystemError() { return writer_.getLastSystemError(); }

 private:
  bool Dropped() const { return dropping_; }

  zkPDFCreatorLibrary writer_;
  size_t tablesLeft_;
  bool dropping_ = false;
};

// The cell texts of every page; a names row repeated at the top of a page is left out.
std::vector<std::vector<std::string>> PageTexts(const PdfContent& pdf) {
  std::vector<std::vector<std::string>> pages;
  for (size_t p = 0; p < pdf.pages.size(); ++p) {
    std::vector<std::string> texts;
    // Starts true on every page but the first and falls to false at the first text that is not a
    // repeated name, after which everything on the page is kept. The look at the previous page
    // tells a repeated row from a summary table that begins at the top of this one.
    bool repeated = p > 0;
    for (const TextRun* run : CellTexts(pdf.pages[p])) {
      repeated = repeated && run->y == 771 && run->fontSize == 10 &&
                 run->text.rfind("Site camera ", 0) == 0 &&
                 pdf.pages[p - 1].FindText(run->text) != nullptr;
      if (!repeated) texts.push_back(run->text);
    }
    pages.push_back(texts);
  }
  return pages;
}

// Writes the same content twice, once through TodaysReportWriter and once in full, and compares
// the cell texts first as one sequence and then by where each page starts in it.
TEST_F(CustomerReport, PlanWithoutDetailsOnA4IsTodaysReportPageForPageBeforeTheSummary) {
  for (const size_t count : {size_t{3}, size_t{12}, size_t{40}}) {
    SCOPED_TRACE(count);
    const Plan plan(count);
    const StorageReportContent content = plan.Content();
    const std::filesystem::path today = folder_ / "today.pdf";
    // One summary table for each five configurations begun, three planning tables and one details
    // table per configuration. For 12 configurations that is 3 + 3 + 12 = 18 tables, so the site
    // summary is the first one dropped.
    TodaysReportWriter writer((count + 4) / 5 + 3 + count);
    ASSERT_TRUE(ComposeStorageReport(writer, content, today.string()).written);
    const auto before = PageTexts(ReadPdf(today));
    const auto now = PageTexts(ReadPdf(Write(content)));
    // The same texts in the same order, then the site summary.
    std::vector<std::string> beforeTexts, nowTexts;
    for (const auto& page : before) beforeTexts.insert(beforeTexts.end(), page.begin(), page.end());
    for (const auto& page : now) nowTexts.insert(nowTexts.end(), page.begin(), page.end());
    // Must hold before the two checks below: std::equal reads as many texts from nowTexts as
    // beforeTexts has, and the index after it needs one more.
    ASSERT_GT(nowTexts.size(), beforeTexts.size());
    EXPECT_TRUE(std::equal(beforeTexts.begin(), beforeTexts.end(), nowTexts.begin()));
    EXPECT_EQ(nowTexts[beforeTexts.size()], "Site Summary");
    // Page for page: a page starts where it did, or earlier where a heading moved over with
    // the row after it, and today's content still ends on its last page or the next.
    size_t beforeStart = 0, nowStart = 0;
    // Both starts count the texts on the pages before p. If a page used to hold 60 texts and its
    // last heading now moves over, the next page starts at text 59 instead of 60, which is
    // allowed; starting later would mean that a page had taken in more than before.
    for (size_t p = 0; p < before.size(); ++p) {
      EXPECT_LE(nowStart, beforeStart) << "page " << p + 1;
      beforeStart += before[p].size();
      nowStart += now[p].size();
    }
    // After the loop beforeStart is the number of all earlier texts. The new report must have
    // shown as many by the same page, or by one page more if it has one.
    EXPECT_GE(nowStart + (now.size() > before.size() ? now[before.size()].size() : 0), beforeStart);
  }
}

TEST_F(CustomerReport, DetailsTableUnderTheTitleOnlyWhenDetailsAreFilledIn) {
  const Plan plan(2);
  StorageReportContent content = plan.Content();
  const PdfContent without = ReadPdf(Write(content, "without.pdf"));
  // The customer is left empty, so its row must be missing. The notes hold a line break and then
  // an empty line; the empty line is dropped, so they fill two rows and the table has five in all.
  content.Project = {"Harbour Gate 4", "", "J. Lindqvist", "Retention 30 days.\r\n\nOne spare."};
  const std::filesystem::path withPath = Write(content, "with.pdf");
  const PdfContent with = ReadPdf(withPath);

  const std::vector<std::string> rows = {"Project: Harbour Gate 4", "Prepared By: J. Lindqvist",
                                         "Report Date: 03/04/2024", "Notes: Retention 30 days.",
                                         "One spare."};
  const PageContent& first = with.pages.at(0);
  for (size_t i = 0; i < rows.size(); ++i) {
    const TextRun* text = first.FindText(rows[i]);
    ASSERT_NE(text, nullptr) << rows[i];
    EXPECT_EQ(text->x, 50);
    // The table's top edge is at 731 and the first baseline 10 below it, so the rows stand at 721,
    // 701, 681, 661 and 641.
    EXPECT_EQ(text->y, 721 - 20 * static_cast<double>(i));  // one 20-point row each
    EXPECT_EQ(text->fontSize, 8);
  }
  EXPECT_EQ(ExtractText(withPath).find("Customer:"), std::string::npos);
  // The first summary table starts a table gap below the last row.
  const TextRun* firstName = first.FindText("Site camera 1");
  ASSERT_NE(firstName, nullptr);
  // Five rows of 20 points take the table from 731 down to 631; a gap of 10 and the 10 points to
  // the baseline put the name at 611.
  EXPECT_EQ(firstName->y, 731 - 20 * 5.0 - 10 - 10);

  // The content carries a date in both reports, but the row for it comes only with the details
  // table. Without that table the first summary table moves up to its place at 731.
  for (const TextRun& run : without.pages.at(0).texts) {
    EXPECT_EQ(run.text.rfind("Report Date", 0), std::string::npos);
  }
  EXPECT_EQ(without.pages.at(0).FindText("Site camera 1")->y, 731 - 10);
}

TEST_F(CustomerReport, PaperSizeSetsTheMediaBoxAndTheTablesKeepTheirMargins) {
  struct Case {
    PaperSize paper;
    double width, height;
  };
  for (const Case& c : {Case{PaperSize::A4, 595, 841}, Case{PaperSize::USLetter, 612, 792}}) {
    const Plan plan(7);
    StorageReportContent content = plan.Content();
    content.Paper = c.paper;
    const PdfContent pdf = ReadPdf(Write(content));
    // Collects the largest right edge of all unfilled rectangles in the report, so it is the
    // widest table that has to reach the right margin: 555 on A4 and 572 on US Letter.
    double right = 0;
    for (const PageContent& page : pdf.pages) {
      EXPECT_EQ(page.width, c.width);
      EXPECT_EQ(page.height, c.height);
      for (const auto& r : page.rectangles) {
        if (!r.filled) right = std::max(right, r.x + r.width);
      }
    }
    // 20 % + 4 x 20 % of the table width, truncated to whole points.
    EXPECT_NEAR(right, c.width - 40, 1);
    const auto firstCell =
        std::find_if(pdf.pages[0].rectangles.begin(), pdf.pages[0].rectangles.end(),
                     [](const auto& r) { return r.lineWidth == 0.5; });
    ASSERT_NE(firstCell, pdf.pages[0].rectangles.end());
    EXPECT_EQ(firstCell->x, 40);
    // The top edge follows the paper's height: 841 - 100 - 10 = 731 on A4 and 792 - 100 - 10 = 682
    // on US Letter.
    EXPECT_EQ(firstCell->y + firstCell->height, std::trunc(c.height - 100) - 10);
  }
}

TEST_F(CustomerReport, FourteenConfigurationsContinueWithTheNamesRowOnPageTwo) {
  const Plan plan(14);
  const PdfContent pdf = ReadPdf(Write(plan.Content()));
  ASSERT_GE(pdf.pages.size(), 2U);
  // A summary table begun on page 1 goes on at the top of page 2 under its names again.
  const std::vector<const TextRun*> texts = CellTexts(pdf.pages[1]);
  size_t names = 0;
  // Counts the texts on the first baseline of page 2 and checks that each is a name already shown
  // on page 1. The loop ends at the first text on another line, which must be the label of a value
  // row.
  while (names < texts.size() && texts[names]->y == 771) {
    EXPECT_EQ(texts[names]->fontSize, 10);
    EXPECT_EQ(texts[names]->text.rfind("Site camera ", 0), 0U) << texts[names]->text;
    EXPECT_NE(pdf.pages[0].FindText(texts[names]->text), nullptr) << texts[names]->text;
    ++names;
  }
  // Fourteen configurations are split into summary tables of 5, 5 and 4, so whichever of them
  // crosses the page repeats at least four names.
  EXPECT_GE(names, 4U);
  ASSERT_GT(texts.size(), names);
  EXPECT_EQ(texts[names]->fontSize, 8);  // a value row follows
  EXPECT_EQ(texts[names]->x, 45);
}

TEST_F(CustomerReport, NoPageEndsWithAHeadingWhoseTableGoesOn) {
  for (size_t count = 1; count <= 60; ++count) {
    SCOPED_TRACE(count);
    const Plan plan(count);
    const PdfContent pdf = ReadPdf(Write(plan.Content()));
    // The last page is left out because nothing follows it. Writing p + 1 on the left avoids
    // subtracting from an unsigned size, which would wrap around for a report without pages.
    for (size_t p = 0; p + 1 < pdf.pages.size(); ++p) {
      for (const TextRun* run : LowestRow(pdf.pages[p])) {
        // Headings are set in 10 points and values in 8, so the font size alone tells them apart.
        if (run->fontSize != 10) continue;
        // Only the row that closes its table may be a heading at the foot of a page.
        EXPECT_TRUE(run->text.rfind("Storage Requirement per day: ", 0) == 0 ||
                    run->text.rfind("Storage Space Requirement (per day): ", 0) == 0)
            << "page " << p + 1 << " ends with " << run->text;
      }
    }
  }
}

TEST_F(CustomerReport, SiteSummaryShowsTheModelsFigures) {
  const Plan plan(9);
  // Computed here from the same plan, so the test shows that the report carries the model's
  // figures, not that the figures themselves are right.
  const SiteFigures figures = ComputeSiteFigures(plan.set, plan.capacity, plan.disks);
  // A long text wraps in its cell: the words count, not where its lines break.
  std::string text = ExtractText(Write(plan.Content()));
  std::replace(text.begin(), text.end(), '\n', ' ');
  // The list of a range-for must have elements of one type, which is why the plain literals are
  // wrapped in std::string beside the concatenated ones.
  for (const std::string& expected : {
           std::string("Site Summary"),
           "Total Cameras: " + CameraCountText(figures.Totals.Cameras),
           "Network Load: " + NetworkLoadText(figures.Totals.NetworkLoadMbps),
           "Average Write Rate: " + WriteRateText(figures.Totals.AverageWriteRateMBps),
           std::string("Disk Size: 12 TB"),
           std::string("RAID Level: RAID 6"),
           std::string("Disks per Array: 8"),
           std::string("Hot Spares: 1"),
           std::string("Reserve: 5 %"),
           "Disks Required: " + DiskPlanText(figures.Disks),
       }) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected;
  }
  // Write uses this name by default, so this is the file whose text was extracted above.
  const PdfContent pdf = ReadPdf(folder_ / "report.pdf");
  // The cells on the line of name's row in the breakdown (the chart shows the name too).
  const auto rowOf = [&](const std::string& name) {
    std::vector<std::string> cells;
    for (const PageContent& page : pdf.pages) {
      for (const TextRun& first : page.texts) {
        if (first.text != name) continue;
        cells.clear();
        for (const TextRun& run : page.texts) {
          if (run.y == first.y) cells.push_back(run.text);
        }
        if (cells.size() == 6) return cells;
      }
    }
    return cells;
  };
  const auto expectedRow = [](const std::string& name, const StorageBreakdown& parts) {
    return std::vector<std::string>{name,
                                    FormatFixed(parts.VideoGB, 3),
                                    FormatFixed(parts.AlarmGB, 3),
                                    FormatFixed(parts.MetaDataGB, 3),
                                    FormatFixed(parts.MotionHistoryGB, 3),
                                    FormatFixed(parts.TotalGB(), 3)};
  };
  for (uint32_t slot = 0; slot < plan.set.UsedCount(); ++slot) {
    const ConfigData& c = plan.set.Slot(slot);
    EXPECT_EQ(rowOf(c.ConfigName), expectedRow(c.ConfigName, StoragePerDayBreakdown(c)));
  }
  EXPECT_EQ(rowOf("Total"), expectedRow("Total", figures.Totals.StoragePerDay));
}

TEST_F(CustomerReport, ChartBarsAreProportionalToTheStoragePerDay) {
  for (const size_t count : {size_t{1}, size_t{12}, size_t{100}}) {
    SCOPED_TRACE(count);
    const Plan plan(count);
    const StorageReportContent content = plan.Content();
    const PdfContent pdf = ReadPdf(Write(content));
    std::vector<double> widths;
    for (const PageContent& page : pdf.pages) {
      for (const auto& r : page.rectangles) {
        // Chart bars are recognised by their look: filled, 10 points high and with a strong blue
        // part. They are collected in drawing order, which must be the order of ChartBars for the
        // comparison by index below.
        if (r.filled && r.height == 10 && r.fill.b > 0.5) widths.push_back(r.width);
      }
    }
    const auto& bars = content.ChartBars;
    ASSERT_EQ(widths.size(), bars.size());
    EXPECT_LE(bars.size(), kReportChartBars);
    const auto largest = std::max_element(
        bars.begin(), bars.end(),
        [](const auto& a, const auto& b) { return a.StoragePerDayTB < b.StoragePerDayTB; });
    // The scale is taken from the largest bar, where rounding to points weighs least. Every other
    // bar may then differ by one point from its storage times this scale.
    const double pointsPerTB =
        widths[static_cast<size_t>(largest - bars.begin())] / largest->StoragePerDayTB;
    for (size_t i = 0; i < bars.size(); ++i) {
      EXPECT_NEAR(widths[i], bars[i].StoragePerDayTB * pointsPerTB, 1.0) << bars[i].Label;
    }
    if (count == 100) {
      // With 100 configurations the last bar stands for 80 of them together, which leaves 20 with
      // a bar of their own.
      EXPECT_EQ(bars.back().Label, "Others (80 configurations)");
    }
  }
}

}  // namespace
