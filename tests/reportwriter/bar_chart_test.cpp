// The horizontal bar chart: filled bars proportional to their values on a round scale, labels
// cut to their column, and charts that move to or continue on further pages.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/reportwriter/pdf_inspector.h"
#include "tests/reportwriter/report_fixture.h"

namespace report_writer_test {
namespace {

// On A4 the 515-point table gives 128 points to the labels, 103 to the values and 284 to a
// bar at the end of the scale, which starts at 40 + 128.
constexpr double kBarLeft = 168;
constexpr double kBarArea = 284;

// The three vectors run in parallel, one entry per bar, and Add is what keeps them the same
// length.
struct Bars {
  std::vector<std::string> labels, valueTexts;
  std::vector<double> values;

  // std::to_string writes six decimals, so 7.3 is shown as "7.300000" and 10 as "10.000000", which
  // differs from the scale mark "10".
  void Add(const std::string& label, double value) {
    labels.push_back(label);
    values.push_back(value);
    valueTexts.push_back(std::to_string(value));
  }
  // The pointer arrays refer to the strings held by this object, which therefore has to stay
  // unchanged during the call. The library's return code is passed on for the test to judge.
  long DrawOn(zkPDFCreatorLibrary& writer, const char* caption = "Storage per day (GB)") const {
    std::vector<const char*> labelTexts, shownValues;
    for (const std::string& label : labels) labelTexts.push_back(label.c_str());
    for (const std::string& text : valueTexts) shownValues.push_back(text.c_str());
    return writer.addHorizontalBarChart(caption, static_cast<int>(values.size()), labelTexts.data(),
                                        values.data(), shownValues.data());
  }
};

// Bars are recognised by their look: filled, exactly 10 points high and bluish. A change to the
// height or colour of the bars in the library has to be followed here, or BarsOf finds none.
bool IsBar(const Rectangle& r) { return r.filled && r.height == 10 && r.fill.b > 0.5; }

// The drawing order is kept, so the tests can match the bar at index i with the i-th call of Add.
std::vector<Rectangle> BarsOf(const PageContent& page) {
  std::vector<Rectangle> bars;
  for (const Rectangle& r : page.rectangles) {
    if (IsBar(r)) bars.push_back(r);
  }
  return bars;
}

class BarChart : public ReportFixture {
 protected:
  // The document must be closed before it can be read back. The check is an EXPECT because an
  // ASSERT cannot be used in a function that returns a value.
  PdfContent SaveAndRead(zkPDFCreatorLibrary& writer) {
    EXPECT_EQ(writer.saveAndClosePDFFile(), 1);
    return ReadPdf(File("report.pdf"));
  }
};

TEST_F(BarChart, BarsAreProportionalToTheirValuesOnARoundScale) {
  Bars bars;
  bars.Add("ten", 10);
  bars.Add("seven and a bit", 7.3);
  // The last four values try the short end: one tenth of the scale, then zero, a negative number
  // and a NaN, which keep their row, label and value text but get a bar of no length.
  bars.Add("one", 1);
  bars.Add("none", 0);
  bars.Add("negative", -3);
  bars.Add("not a number", std::numeric_limits<double>::quiet_NaN());
  zkPDFCreatorLibrary writer;
  Open(writer);
  ASSERT_EQ(bars.DrawOn(writer), 1);
  const PageContent page = SaveAndRead(writer).pages.at(0);

  const std::vector<Rectangle> drawn = BarsOf(page);
  ASSERT_EQ(drawn.size(), bars.values.size());
  // Largest 10: steps of 2 up to 10.
  const std::vector<double> lengths = {kBarArea, kBarArea * 0.73, kBarArea * 0.1, 0, 0, 0};
  // With the scale ending at 10, the bar for 7.3 is 284 * 0.73 = 207.32 points long, and its value
  // text starts 4 points after its end, at 379.32. Rows are 14 points apart, and y grows upwards,
  // so the earlier bar has the larger y.
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    EXPECT_EQ(drawn[i].x, kBarLeft) << bars.labels[i];
    EXPECT_NEAR(drawn[i].width, lengths[i], 0.01) << bars.labels[i];
    if (i > 0) {
      EXPECT_EQ(drawn[i - 1].y - drawn[i].y, 14);
    }
    const TextRun* label = page.FindText(bars.labels[i]);
    ASSERT_NE(label, nullptr) << bars.labels[i];
    EXPECT_EQ(label->x, 45);
    EXPECT_EQ(label->fontSize, 8);
    EXPECT_EQ(label->y, drawn[i].y + 2);  // baseline 10 below the row top, bar 2 below it
    const TextRun* value = page.FindText(bars.valueTexts[i]);
    ASSERT_NE(value, nullptr);
    EXPECT_NEAR(value->x, kBarLeft + lengths[i] + 4, 0.01);
  }
  for (const char* mark : {"0", "2", "4", "6", "8", "10"}) {
    const TextRun* text = page.FindText(mark);
    ASSERT_NE(text, nullptr) << mark;
    EXPECT_EQ(text->fontSize, 7);
  }
  ASSERT_NE(page.FindText("Storage per day (GB)"), nullptr);
  EXPECT_EQ(page.FindText("Storage per day (GB)")->y, 721);  // a table gap below 741
}

TEST_F(BarChart, LongLabelsAreCutWithAnEllipsis) {
  Bars bars;
  const std::string longName = "A configuration name far too long for the label column of a chart";
  bars.Add(longName, 1);
  bars.Add("Short", 2);
  zkPDFCreatorLibrary writer;
  Open(writer);
  ASSERT_EQ(bars.DrawOn(writer), 1);
  const PdfContent pdf = SaveAndRead(writer);
  EXPECT_NE(pdf.pages[0].FindText("Short"), nullptr);
  const TextRun* cut = nullptr;
  // Page texts are Windows-1252 bytes, where 0x85 is the ellipsis; ExtractText gives UTF-8, so the
  // last check looks for U+2026 instead. A run of the ellipsis alone does not count as a cut
  // label.
  for (const TextRun& run : pdf.pages[0].texts) {
    if (run.text.size() > 1 && run.text.back() == '\x85') cut = &run;
  }
  ASSERT_NE(cut, nullptr);
  const std::string kept = cut->text.substr(0, cut->text.size() - 1);
  // What is left must be the unchanged beginning of the name. The bounds on its length are loose,
  // because the cut depends on the widths of the letters.
  EXPECT_EQ(longName.compare(0, kept.size(), kept), 0);
  EXPECT_GT(kept.size(), 15U);
  EXPECT_LT(kept.size(), 40U);
  EXPECT_NE(ExtractText(File("report.pdf")).find(kept + "\u2026"), std::string::npos);
}

TEST_F(BarChart, ChartThatFitsAPageStartsOnANewOneRatherThanParting) {
  zkPDFCreatorLibrary writer;
  Open(writer);
  int widths[] = {100};
  ASSERT_EQ(writer.createTable(1, widths, false), 1);
  writer.addColumnText("row", 0);
  // The table's 26 rows use up the first page far enough that ten bars, 140 points of rows plus
  // caption and scale, no longer fit below it.
  for (int i = 0; i < 25; ++i) ASSERT_EQ(writer.moveToNextRow(), 1);
  ASSERT_EQ(writer.endTable(), 1);
  Bars bars;
  for (int i = 0; i < 10; ++i) bars.Add("bar " + std::to_string(i), i + 1);
  ASSERT_EQ(bars.DrawOn(writer), 1);
  const PdfContent pdf = SaveAndRead(writer);
  ASSERT_EQ(pdf.pages.size(), 2U);
  EXPECT_TRUE(BarsOf(pdf.pages[0]).empty());
  EXPECT_EQ(BarsOf(pdf.pages[1]).size(), 10U);
  // At the top of a new page the caption stands at 771, with no gap kept above it.
  EXPECT_EQ(pdf.pages[1].FindText("Storage per day (GB)")->y, 771);
}

TEST_F(BarChart, LongChartContinuesOverPagesWithItsScaleOnEach) {
  Bars bars;
  // 120 rows of 14 points make 1680 points, about twice the height of an A4 page, so this chart
  // has to part.
  for (int i = 0; i < 120; ++i) bars.Add("bar " + std::to_string(i), i);
  zkPDFCreatorLibrary writer;
  Open(writer);
  ASSERT_EQ(bars.DrawOn(writer), 1);
  const PdfContent pdf = SaveAndRead(writer);
  ASSERT_EQ(pdf.pages.size(), 3U);
  std::size_t total = 0;
  for (const PageContent& page : pdf.pages) {
    const TextRun* caption = page.FindText("Storage per day (GB)");
    ASSERT_NE(caption, nullptr);
    // Each bar's row, which reaches 2 points above the bar, must stay below the repeated caption,
    // and the bar itself above the foot of the page. The total then shows that no bar was lost or
    // drawn twice at a page break.
    for (const Rectangle& bar : BarsOf(page)) {
      EXPECT_LT(bar.y + 12, caption->y);
      EXPECT_GT(bar.y, 50);
    }
    total += BarsOf(page).size();
  }
  EXPECT_EQ(total, 120U);
  EXPECT_NE(pdf.pages[2].FindText("bar 119"), nullptr);
}

TEST_F(BarChart, ExtremeValuesStillGiveADocument) {
  Bars bars;
  // The largest double fills the whole bar area, so the scale ends at the value itself; a rounder
  // number above it would not fit in a double. Infinity does not count as the largest value and
  // gets a bar of no length.
  bars.Add("largest", std::numeric_limits<double>::max());
  bars.Add("infinite", std::numeric_limits<double>::infinity());
  bars.Add("tiny", std::numeric_limits<double>::denorm_min());
  zkPDFCreatorLibrary writer;
  Open(writer);
  ASSERT_EQ(bars.DrawOn(writer), 1);
  Bars small;
  small.Add("tiny", std::numeric_limits<double>::denorm_min());
  ASSERT_EQ(small.DrawOn(writer), 1);
  // Both charts are on this page, so index 3 is the only bar of the second one: the smallest
  // positive double still fills its own scale.
  const std::vector<Rectangle> drawn = BarsOf(SaveAndRead(writer).pages.at(0));
  ASSERT_EQ(drawn.size(), 4U);
  EXPECT_NEAR(drawn[0].width, kBarArea, 0.01);
  EXPECT_EQ(drawn[1].width, 0);
  EXPECT_NEAR(drawn[3].width, kBarArea, 0.01);
}

// Each refusal has its own code: -100 before a document is open, -104 for a count of zero, -113
// for a null argument or a null entry in an array, and -105 while a table is open. None of them
// spoils the document, as the last call still draws.
TEST_F(BarChart, RefusedCalls) {
  Bars bars;
  bars.Add("bar", 1);
  const char* label[] = {"bar"};
  const char* missing[] = {nullptr};
  const double value[] = {1};
  zkPDFCreatorLibrary writer;
  EXPECT_EQ(bars.DrawOn(writer), -100);
  Open(writer);
  EXPECT_EQ(writer.addHorizontalBarChart("c", 0, label, value, label), -104);
  EXPECT_EQ(writer.addHorizontalBarChart(nullptr, 1, label, value, label), -113);
  EXPECT_EQ(writer.addHorizontalBarChart("c", 1, label, nullptr, label), -113);
  EXPECT_EQ(writer.addHorizontalBarChart("c", 1, missing, value, label), -113);
  EXPECT_EQ(writer.addHorizontalBarChart("c", 1, label, value, missing), -113);
  int widths[] = {100};
  ASSERT_EQ(writer.createTable(1, widths, false), 1);
  EXPECT_EQ(bars.DrawOn(writer), -105);
  ASSERT_EQ(writer.endTable(), 1);
  EXPECT_EQ(bars.DrawOn(writer), 1);
}

}  // namespace
}  // namespace report_writer_test
