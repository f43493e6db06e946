// The storage report of 1,000 configurations through the composition and the report writer,
// beside bare libharu calls drawing the same rectangles and text lines on the same pages.
#include <benchmark/benchmark.h>
#include <hpdf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/bare_safe_write.h"
#include "bench/sample_set.h"
#include "report/storage_report.h"
#include "report/storage_report_composer.h"

namespace {

constexpr size_t kConfigCount = 1000;

// The calls the composition makes, kept to be replayed on bare libharu.
struct ScriptCell {
  int column;
  bool header;
  std::string text;
};
struct ScriptTable {
  std::vector<int> widths;
  std::vector<std::vector<ScriptCell>> rows;  // the cells set before each moveToNextRow
  bool headingRowMarked = false;
};
struct ScriptBar {
  std::string label;
  double value;
  std::string valueText;
};
struct ReportScript {
  std::string title, header, footer;
  std::vector<ScriptTable> tables;
  std::string chartCaption;
  std::vector<ScriptBar> chart;
};

// Passed to ComposeStorageReport in place of a report writer: it draws nothing and copies titles,
// table cells and chart bars into script. Calls whose effect BareReport does not replay, such as
// fonts and page size, are accepted and dropped.
class ScriptRecorder {
 public:
  ReportScript script;

  long setPageSize(int) { return 1; }
  long setUnicodeFonts(int, const char* const*, const int*) { return 1; }
  long setUnicodeFontCharacters(const char*) { return 1; }
  long setKeepHeadingsWithNext(bool) { return 1; }
  // Applies to the table created last, so createTable must have run before; the same holds for
  // setting cells and moving to the next row.
  long markTableHeadingRow() {
    script.tables.back().headingRowMarked = true;
    return 1;
  }
  long startReportDescriptionTable() { return 1; }
  long addReportDescription(const char*) { return 1; }
  long endReportDescriptionTable() { return 1; }
  long addHorizontalBarChart(const char* caption, int count, const char* const* labels,
                             const double* values, const char* const* valueTexts) {
    script.chartCaption = caption;
    // The label and value text are copied into strings, so the script does not depend on the
    // caller's arrays after the call.
    for (int i = 0; i < count; ++i) script.chart.push_back({labels[i], values[i], valueTexts[i]});
    return 1;
  }
  long initPDFFile(const char*, bool) { return 1; }
  long addReportTitle(const char* text) { return Keep(script.title, text); }
  long addFooter(const char* text, bool) { return Keep(script.footer, text); }
  long addHeader(const char* text, bool) { return Keep(script.header, text); }
  long createTable(int count, int* widths, bool) {
    // The table starts with one empty row, because Set writes into rows.back() and the first cells
    // arrive before any moveToNextRow.
    script.tables.push_back({std::vector<int>(widths, widths + count), {{}}});
    return 1;
  }
  long addTableHeader(const char* text, int column) { return Set(column, true, text); }
  long addColumnText(const char* text, int column) { return Set(column, false, text); }
  long moveToNextRow() {
    script.tables.back().rows.emplace_back();
    return 1;
  }
  long endTable() {
    // Each moveToNextRow opens a further row: three finished rows leave four entries, and dropping
    // the last restores three.
    script.tables.back().rows.pop_back();  // nothing is set after the last row
    return 1;
  }
  long saveAndClosePDFFile() { return 1; }
  void getErrorDetails(int, char* buffer, int) { buffer[0] = '\0'; }
  int getLastSystemError() const { return 0; }

 private:
  static long Keep(std::string& into, const char* text) {
    into = text;
    return 1;
  }
  long Set(int column, bool header, const char* text) {
    script.tables.back().rows.back().push_back({column, header, text});
    return 1;
  }
};

// Straightforward libharu: one measure per line, one rectangle and one text object per cell,
// with the same rules for rows at page ends and the same chart.
class BareReport {
 public:
  BareReport() : doc_(HPDF_New(nullptr, nullptr)) {
    font_ = HPDF_GetFont(doc_, "Helvetica", "WinAnsiEncoding");
    pages_.push_back(HPDF_AddPage(doc_));
    const HPDF_Box box = HPDF_Page_GetMediaBox(pages_.back());
    width_ = box.right;
    height_ = box.top;
    // y_ is the top edge of the next thing drawn, counted upwards from the page's bottom. The
    // first page starts 100 below its top, under the title box; on a page 842 high that is 742.
    y_ = static_cast<long long>(height_ - 100);
  }
  // Freeing the document also frees its pages and fonts, so pages_ and font_ are plain handles. A
  // copy would free the same document twice, hence the deleted copy operations.
  ~BareReport() { HPDF_Free(doc_); }
  BareReport(const BareReport&) = delete;
  BareReport& operator=(const BareReport&) = delete;

  // Draws at fixed positions on the first page and leaves y_ alone, so it has no influence on
  // where tables break. The font is set before the measuring because HPDF_Page_TextWidth uses the
  // page's current font.
  void Title(const std::string& text) {
    HPDF_Page page = pages_.front();
    HPDF_Page_SetLineWidth(page, 1);
    HPDF_Page_Rectangle(page, 40, height_ - 100, width_ - 80, 40);
    HPDF_Page_Stroke(page);
    HPDF_Page_SetFontAndSize(page, font_, 18);
    const HPDF_REAL textWidth = HPDF_Page_TextWidth(page, text.c_str());
    HPDF_Page_BeginText(page);
    HPDF_Page_TextOut(page, (width_ - textWidth) / 2, height_ - 90, text.c_str());
    HPDF_Page_EndText(page);
  }

  // The rows under the report's rules: a heading row waits for the row after it, and a marked
  // first row is drawn again at the top of every further page of its table.
  void Table(const ScriptTable& table) {
    y_ -= 10;
    // Widths are cut to whole points. On a page 595 wide the table gets 515, and a column of 33
    // percent gets 169 of the computed 169.95.
    const auto tableWidth = static_cast<long long>(width_ - 80);
    std::vector<long long> columnWidths;
    for (int percent : table.widths)
      columnWidths.push_back(static_cast<long long>(percent / 100.0 * tableWidth));
    // Kept across rows: a column that a row does not set still points to the cell of an earlier
    // row, or to empty_ when none has set it yet.
    std::vector<const ScriptCell*> cells(table.widths.size(), &empty_);
    TableRows rows;
    rows.repeatFirst = table.headingRowMarked;
    for (const auto& row : table.rows) {
      for (const ScriptCell& cell : row) cells[static_cast<size_t>(cell.column)] = &cell;
      MeasuredRow measured = Measure(cells, columnWidths);
      // True for the table's first row alone, since afterwards something is either held or drawn.
      // The copy must be taken before measured is moved into held below.
      if (rows.drawn == 0 && rows.held.empty()) rows.first = measured;
      const bool heading = std::any_of(cells.begin(), cells.end(), [](const ScriptCell* cell) {
        return cell->header && !cell->text.empty();
      });
      rows.held.push_back(std::move(measured));
      // Consecutive heading rows gather in held until an ordinary row joins them, and the group is
      // then drawn together. A group too tall for even a fresh page is drawn at once, as waiting
      // could not keep it whole.
      if (heading && FitsNewPage(HeightOf(rows.held))) continue;
      DrawHeld(rows);
    }
    // Draws heading rows still waiting when the table ends without an ordinary row after them.
    DrawHeld(rows);
  }

  // Scale row and one row per bar, as filled rectangles and text.
  void Chart(const std::string& caption, const std::vector<ScriptBar>& bars) {
    if (bars.empty()) return;
    y_ -= 10;
    const auto tableWidth = static_cast<double>(static_cast<long long>(width_ - 80));
    const auto labelWidth = static_cast<long long>(tableWidth * 0.25);
    const auto valueWidth = static_cast<long long>(tableWidth * 0.20);
    chart_.barLeft = 40.0 + static_cast<double>(labelWidth);
    chart_.area = tableWidth - static_cast<double>(labelWidth + valueWidth);
    chart_.labelRoom = static_cast<double>(labelWidth - 10);
    double largest = 0;
    for (const ScriptBar& bar : bars) largest = std::max(largest, bar.value);
    // Aims at about five scale steps, rounded up to 1, 2, 5 or 10 times a power of ten. For a
    // largest value of 730, rough is 146 and magnitude 100, so the step is 200 and the scale ends
    // at 800, four steps.
    const double rough = largest / 5;
    const double magnitude = std::pow(10.0, std::floor(std::log10(rough)));
    chart_.step = rough <= magnitude       ? magnitude
                  : rough <= 2 * magnitude ? 2 * magnitude
                  : rough <= 5 * magnitude ? 5 * magnitude
                                           : 10 * magnitude;
    chart_.end = std::ceil(largest / chart_.step) * chart_.step;
    // The 24 and 14 are the heights that ScaleRow and BarRow take from y_, and must change with
    // them. Ten bars need 164. A chart that fits a fresh page but not the rest of this one moves
    // there whole; a longer one starts here and is split between bars.
    const long long whole = 24 + 14 * static_cast<long long>(bars.size());
    if (!HasRoom(whole) && FitsNewPage(whole)) NewPage();
    ScaleRow(caption);
    for (const ScriptBar& bar : bars) {
      if (!HasRoom(14)) {
        NewPage();
        // Every page the chart continues on gets its own scale, so its bars can be read there.
        ScaleRow(caption);
      }
      BarRow(bar);
    }
  }
  // Must come after all tables and the chart, because "Page 1 of N" needs the final number of
  // pages.
  void Decorate(const std::string& header, const std::string& footer) {
    char pageNumber[64];
    for (size_t i = 0; i < pages_.size(); ++i) {
      HPDF_Page page = pages_[i];
      std::snprintf(pageNumber, sizeof pageNumber, "Page %zu of %zu", i + 1, pages_.size());
      HPDF_Page_BeginText(page);
      HPDF_Page_SetFontAndSize(page, font_, 8);
      HPDF_Page_TextRect(page, 0, 50, width_, 20, pageNumber, HPDF_TALIGN_CENTER, nullptr);
      HPDF_Page_TextRect(page, 0, 30, width_, 20, footer.c_str(), HPDF_TALIGN_CENTER, nullptr);
      HPDF_Page_TextRect(page, 0, height_ - 5, width_, 20, header.c_str(), HPDF_TALIGN_CENTER,
                         nullptr);
      HPDF_Page_EndText(page);
    }
  }

  // Replaced as safely as ours: written beside the target, flushed, then renamed over it.
  bool Save(const std::string& path) {
    const std::string temporary = path + ".tmp";
    // When libharu cannot write the temporary file, the rename is not attempted and the target
    // stays as it was.
    return HPDF_SaveToFile(doc_, temporary.c_str()) == HPDF_OK &&
           BareSyncAndRename(temporary, path);
  }
  size_t PageCount() const { return pages_.size(); }

 private:
  // A slice of a cell's text, held by pointer and offsets. The script's cells must therefore stay
  // in place until the row is drawn.
  struct Line {
    const ScriptCell* cell;
    size_t begin, length;
  };

  struct MeasuredRow {
    std::vector<const ScriptCell*> cells;
    std::vector<long long> widths;
    std::vector<Line> lines;
    std::vector<size_t> lineCounts;
    long long height = 10;
  };
  // Progress through one table: first is the row to repeat, held the measured rows not yet drawn,
  // and drawn the number already on a page, not counting repeats.
  struct TableRows {
    bool repeatFirst = false;
    std::optional<MeasuredRow> first;
    std::vector<MeasuredRow> held;
    size_t drawn = 0;
  };
  // Filled by Chart before its first ScaleRow; ScaleRow, Grid and BarRow all take their positions
  // from it, which keeps marks and bars aligned across pages.
  struct ChartLayout {
    double barLeft = 0, area = 0, labelRoom = 0, step = 1, end = 1;
  };

  // Keeps the lowest 50 of each page free for the page number and footer. The comparison is
  // strict: a row of height 22 fits at y_ 73 but not at 72.
  bool HasRoom(long long height) const { return y_ - height - 50 > 0; }
  // The same test as HasRoom, made from the y_ that NewPage sets; the 60 has to match the one
  // there. Callers ask it first so that they do not start a page that would not help.
  bool FitsNewPage(long long height) const {
    return static_cast<long long>(height_ - 60) - height - 50 > 0;
  }
  void NewPage() {
    pages_.push_back(HPDF_AddPage(doc_));
    y_ = static_cast<long long>(height_ - 60);
  }
  static long long HeightOf(const std::vector<MeasuredRow>& rows) {
    long long height = 0;
    for (const MeasuredRow& row : rows) height += row.height;
    return height;
  }

  MeasuredRow Measure(const std::vector<const ScriptCell*>& cells,
                      const std::vector<long long>& widths) {
    MeasuredRow row{cells, widths, {}, {}, 10};
    for (size_t i = 0; i < cells.size(); ++i) {
      const size_t before = row.lines.size();
      // The column is narrowed by 5 because Draw starts the text 5 inside the cell's left edge.
      SplitLines(*cells[i], static_cast<HPDF_REAL>(widths[i] - 5), row.lines);
      row.lineCounts.push_back(row.lines.size() - before);
      // The tallest cell decides the row's height: one line gives 22, three lines give 46, and a
      // row of empty cells stays at 10.
      row.height =
          std::max(row.height, 10 + 12 * static_cast<long long>(row.lines.size() - before));
    }
    return row;
  }

  // Draws the held group, moving it to a new page first when it does not fit here but does fit
  // there. With a heading and a row of 22 each and y_ at 80, the heading alone would fit, yet both
  // move, so the heading is not left at the foot of the page.
  void DrawHeld(TableRows& rows) {
    const bool repeat = rows.repeatFirst && rows.drawn > 0;
    // first is read only once a row has been drawn, and by then Table has set it. Its height
    // counts towards the new page because it is drawn there ahead of the group.
    const long long repeated = repeat ? rows.first->height : 0;
    if (!rows.held.empty() && !HasRoom(HeightOf(rows.held)) &&
        FitsNewPage(HeightOf(rows.held) + repeated)) {
      NewPage();
      if (repeat) Draw(*rows.first);
    }
    for (const MeasuredRow& row : rows.held) {
      // Reached with too little room when the group could not be moved whole; the break then falls
      // between its rows, and the new page still opens with the repeated row.
      if (!HasRoom(row.height) && rows.repeatFirst && rows.drawn > 0) {
        NewPage();
        Draw(*rows.first);
      }
      Draw(row);
      ++rows.drawn;
    }
    rows.held.clear();
  }

  void Draw(const MeasuredRow& row) {
    // Breaks the page for tables without a repeated row. The check runs once, so a row taller than
    // a page starts at the top of a new one instead of asking for pages without end.
    if (!HasRoom(row.height)) NewPage();
    HPDF_Page page = pages_.back();
    long long x = 40;
    // Runs on through all cells and is not reset per cell, as row.lines is one list in cell order.
    size_t line = 0;
    for (size_t i = 0; i < row.cells.size(); ++i) {
      HPDF_Page_SetFontAndSize(page, font_, row.cells[i]->header ? 10 : 8);
      HPDF_Page_SetLineWidth(page, 0.5F);
      HPDF_Page_Rectangle(page, static_cast<HPDF_REAL>(x), static_cast<HPDF_REAL>(y_ - row.height),
                          static_cast<HPDF_REAL>(row.widths[i]),
                          static_cast<HPDF_REAL>(row.height));
      HPDF_Page_Stroke(page);
      // The rectangle is stroked before the text object opens, since PDF does not allow path
      // drawing inside one.
      HPDF_Page_BeginText(page);
      for (size_t n = 0; n < row.lineCounts[i]; ++n, ++line) {
        const Line& part = row.lines[line];
        const std::string& text = part.cell->text;
        const char* shown = text.c_str() + part.begin;
        // libharu takes text up to its terminating null. A line that reaches the end of the cell's
        // text can use that string directly; any other is copied into lineText_, a member so that
        // its buffer is reused.
        if (part.begin + part.length != text.size()) {
          lineText_.assign(text, part.begin, part.length);
          shown = lineText_.c_str();
        }
        HPDF_Page_TextOut(page, static_cast<HPDF_REAL>(x + 5),
                          static_cast<HPDF_REAL>(y_ - 10 - 12 * static_cast<long long>(n)), shown);
      }
      HPDF_Page_EndText(page);
      x += row.widths[i];
    }
    // Moved only after the last cell, because all cells of the row hang from the same top edge.
    y_ -= row.height;
  }

  void Text(HPDF_Page page, double x, double y, const char* text) {
    HPDF_Page_BeginText(page);
    HPDF_Page_TextOut(page, static_cast<HPDF_REAL>(x), static_cast<HPDF_REAL>(y), text);
    HPDF_Page_EndText(page);
  }
  void Fill(HPDF_Page page, double x, double y, double width, double height) {
    HPDF_Page_Rectangle(page, static_cast<HPDF_REAL>(x), static_cast<HPDF_REAL>(y),
                        static_cast<HPDF_REAL>(width), static_cast<HPDF_REAL>(height));
    HPDF_Page_Fill(page);
  }
  void Grid(HPDF_Page page, double top, double height) {
    HPDF_Page_SetRGBFill(page, 0.82F, 0.82F, 0.82F);
    // Adding step repeatedly can land slightly above end through rounding; the small tolerance
    // keeps the last mark. With a bar area of 284 and an end of 800, the mark at 200 lies 71 right
    // of barLeft, and the 0.25 centres the line of 0.5 on it.
    for (double mark = 0; mark <= chart_.end * 1.000001; mark += chart_.step)
      Fill(page, chart_.barLeft + mark / chart_.end * chart_.area - 0.25, top - height, 0.5,
           height);
    // Text is painted in the fill colour too, so black is restored here or the labels that follow
    // would come out grey.
    HPDF_Page_SetRGBFill(page, 0, 0, 0);
  }
  void ScaleRow(const std::string& caption) {
    HPDF_Page page = pages_.back();
    const double top = static_cast<double>(y_);
    HPDF_Page_SetFontAndSize(page, font_, 8);
    Text(page, 45, top - 10, caption.c_str());
    // Set before the marks are measured, since their widths, used to centre each number over its
    // grid line, depend on the current size.
    HPDF_Page_SetFontAndSize(page, font_, 7);
    char mark[64];
    for (double value = 0; value <= chart_.end * 1.000001; value += chart_.step) {
      std::snprintf(mark, sizeof mark, "%.0f", value);
      const double x = chart_.barLeft + value / chart_.end * chart_.area;
      Text(page, x - HPDF_Page_TextWidth(page, mark) / 2, top - 16, mark);
    }
    Grid(page, top - 20, 4);
    HPDF_Page_SetRGBFill(page, 0.82F, 0.82F, 0.82F);
    Fill(page, chart_.barLeft, top - 24.25, chart_.area, 0.5);
    HPDF_Page_SetRGBFill(page, 0, 0, 0);
    y_ -= 24;
  }
  void BarRow(const ScriptBar& bar) {
    HPDF_Page page = pages_.back();
    const double top = static_cast<double>(y_);
    // The grid goes first so that the bar painted afterwards covers it.
    Grid(page, top, 14);
    // In proportion to the end of the scale, not to the largest value: 730 on a scale to 800 with
    // an area of 284 gives about 259.
    const double length = bar.value / chart_.end * chart_.area;
    HPDF_Page_SetRGBFill(page, 0.22F, 0.42F, 0.69F);
    Fill(page, chart_.barLeft, top - 12, length, 10);
    HPDF_Page_SetRGBFill(page, 0, 0, 0);
    HPDF_Page_SetFontAndSize(page, font_, 8);
    HPDF_Page_TextWidth(page, bar.label.c_str());  // a label is measured before it is shown
    Text(page, 45, top - 10, bar.label.c_str());
    Text(page, chart_.barLeft + length + 4, top - 10, bar.valueText.c_str());
    y_ -= 14;
  }

  // Appends the cell's lines to the list, each as long as libharu's word wrapping lets it be;
  // empty text adds none. The sizes 10 and 8 must equal those Draw uses, or lines would be
  // measured for one size and shown in another.
  void SplitLines(const ScriptCell& cell, HPDF_REAL width, std::vector<Line>& lines) {
    const HPDF_REAL size = cell.header ? 10 : 8;
    const std::string& text = cell.text;
    for (size_t begin = 0; begin < text.size();) {
      HPDF_UINT fit = HPDF_Font_MeasureText(
          font_, reinterpret_cast<const HPDF_BYTE*>(text.c_str() + begin),
          static_cast<HPDF_UINT>(text.size() - begin), width, size, 0, 0, HPDF_TRUE, nullptr);
      // When not even one character fits the width, one byte is taken anyway; without this begin
      // would stand still and the loop would not end.
      if (fit == 0) fit = 1;
      lines.push_back({&cell, begin, fit});
      begin += fit;
    }
  }

  HPDF_Doc doc_;
  HPDF_Font font_;
  std::vector<HPDF_Page> pages_;
  HPDF_REAL width_ = 0;
  HPDF_REAL height_ = 0;
  long long y_ = 0;
  // What Table's cell pointers refer to before a column has been set; being a member, it outlives
  // every row that points to it.
  ScriptCell empty_{0, false, {}};
  std::string lineText_;
  ChartLayout chart_;
};

// The content points into plan.configs, so plan is declared first and outlives it. The object is
// built in place and shared by reference; a copy's content would still point into the original's
// plan.
struct ReportInput {
  Plan plan = SamplePlan(kConfigCount);
  StorageReportContent content;
  ReportScript script;

  ReportInput() {
    content = SampleReportContent(plan);
    ScriptRecorder recorder;
    ComposeStorageReport(recorder, content, "");
    script = std::move(recorder.script);
  }
};

const ReportInput& Input() {
  // Composed once, on the first call. The benchmarks fetch it before their loops, so building the
  // sample and recording the script are not timed.
  static const ReportInput input;
  return input;
}

ScratchFolder& Folder() {
  static ScratchFolder folder("ostrel_report_bench");
  return folder;
}

// Pages of a PDF written by libharu: its page objects.
size_t CountPages(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string pdf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string marker = "/Type /Page";
  size_t pages = 0;
  for (size_t at = pdf.find(marker); at != std::string::npos; at = pdf.find(marker, at + 1)) {
    // The marker also begins "/Type /Pages", the nodes of the page tree, so a match followed by an
    // "s" is not counted.
    if (pdf.compare(at, marker.size() + 1, marker + "s") != 0) ++pages;
  }
  return pages;
}

// Title and Decorate are left out because they neither add a page nor move y_; tables and chart
// alone settle the count.
size_t BarePageCount() {
  static const size_t pages = [] {
    BareReport bare;
    for (const ScriptTable& table : Input().script.tables) bare.Table(table);
    bare.Chart(Input().script.chartCaption, Input().script.chart);
    return bare.PageCount();
  }();
  return pages;
}

void SetPageCounters(benchmark::State& state, size_t pages) {
  state.counters["pages"] = static_cast<double>(pages);
  // The count is that of one report, so the library multiplies it by the iterations before
  // dividing by the time: 20 pages at 100 ms per report show as 200 pages per second.
  state.counters["pages_per_second"] =
      benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Report_Ours(benchmark::State& state) {
  const ReportInput& input = Input();
  const std::string path = Folder().File("ours.pdf").string();
  for (auto _ : state) {
    if (!WriteStorageReport(input.content, path).written) {
      state.SkipWithError("report not written");
      break;
    }
  }
  const size_t pages = CountPages(path);
  // Guards the comparison: with different page counts the two benchmarks would not be laying out
  // the same report. It runs after the loop, so reading the file back is not timed.
  if (pages != BarePageCount()) state.SkipWithError("page count differs from the bare report");
  SetPageCounters(state, pages);
}

// The same report with every name in one script: Western Latin names fit Windows-1252 and
// keep the standard fonts; Central European and Chinese names take a Unicode font for the
// whole report (DejaVu Sans and WenQuanYi Micro Hei).
struct NamedReport {
  Plan plan = SamplePlan(kConfigCount);
  StorageReportContent content;

  explicit NamedReport(const std::string& stem) {
    // The names are replaced before the content is made, so that whatever it derives from them
    // sees the new ones.
    for (uint32_t i = 0; i < plan.configs.Capacity(); ++i) {
      plan.configs.Slot(i).ConfigName = stem + std::to_string(i + 1);
    }
    content = SampleReportContent(plan);
  }
};

// Indexed together with kScriptLabels by the benchmark's argument, so both arrays and the
// DenseRange at the registration must change together.
constexpr const char* kNameStems[] = {"Caméra entrée ", "Kamera Łódź Północ ", "东门摄像机组 "};
constexpr const char* kScriptLabels[] = {"Western Latin, standard fonts",
                                         "Central European Latin, DejaVu Sans",
                                         "Chinese, WenQuanYi Micro Hei"};

void BM_Report_Names(benchmark::State& state) {
  const auto script = static_cast<size_t>(state.range(0));
  // The library may call this function several times while it settles the number of iterations;
  // the static list keeps each report from being built again. The pointers keep each NamedReport
  // at a fixed address, which its content relies on.
  static std::vector<std::unique_ptr<NamedReport>> reports(std::size(kNameStems));
  if (!reports[script]) reports[script] = std::make_unique<NamedReport>(kNameStems[script]);
  const std::string path = Folder().File("names.pdf").string();
  for (auto _ : state) {
    if (!WriteStorageReport(reports[script]->content, path).written) {
      state.SkipWithError("report not written");
      break;
    }
  }
  state.SetLabel(kScriptLabels[script]);
  SetPageCounters(state, CountPages(path));
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
}

void BM_Report_BareLibharu(benchmark::State& state) {
  const ReportScript& script = Input().script;
  const std::string path = Folder().File("bare.pdf").string();
  size_t pages = 0;
  for (auto _ : state) {
    // A new document each time, since pages only accumulate; creating and freeing it is therefore
    // part of the measured time.
    BareReport bare;
    bare.Title(script.title);
    for (const ScriptTable& table : script.tables) bare.Table(table);
    bare.Chart(script.chartCaption, script.chart);
    bare.Decorate(script.header, script.footer);
    if (!bare.Save(path)) {
      state.SkipWithError("bare report not written");
      break;
    }
    pages = bare.PageCount();
  }
  SetPageCounters(state, pages);
}

}  // namespace

BENCHMARK(BM_Report_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Report_BareLibharu)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Report_Names)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
