// The storage report of 1,000 configurations through the composition and the report writer,
// beside bare libharu calls drawing the same rectangles and text lines on the same pages.
#include <benchmark/benchmark.h>
#include <hpdf.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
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
};
struct ReportScript {
  std::string title, header, footer;
  std::vector<ScriptTable> tables;
};

class ScriptRecorder {
 public:
  ReportScript script;

  long initPDFFile(const char*, bool) { return 1; }
  long addReportTitle(const char* text) { return Keep(script.title, text); }
  long addFooter(const char* text, bool) { return Keep(script.footer, text); }
  long addHeader(const char* text, bool) { return Keep(script.header, text); }
  long createTable(int count, int* widths, bool) {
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

// Straightforward libharu: one measure per line, one rectangle and one text object per cell.
class BareReport {
 public:
  BareReport() : doc_(HPDF_New(nullptr, nullptr)) {
    font_ = HPDF_GetFont(doc_, "Helvetica", "WinAnsiEncoding");
    pages_.push_back(HPDF_AddPage(doc_));
    const HPDF_Box box = HPDF_Page_GetMediaBox(pages_.back());
    width_ = box.right;
    height_ = box.top;
    y_ = static_cast<long long>(height_ - 100);
  }
  ~BareReport() { HPDF_Free(doc_); }
  BareReport(const BareReport&) = delete;
  BareReport& operator=(const BareReport&) = delete;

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

  void Table(const ScriptTable& table) {
    y_ -= 10;
    const auto tableWidth = static_cast<long long>(width_ - 80);
    std::vector<long long> columnWidths;
    for (int percent : table.widths)
      columnWidths.push_back(static_cast<long long>(percent / 100.0 * tableWidth));
    std::vector<const ScriptCell*> cells(table.widths.size(), &empty_);
    for (const auto& row : table.rows) {
      for (const ScriptCell& cell : row) cells[static_cast<size_t>(cell.column)] = &cell;
      Row(cells, columnWidths);
    }
  }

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
    return HPDF_SaveToFile(doc_, temporary.c_str()) == HPDF_OK &&
           BareSyncAndRename(temporary, path);
  }
  size_t PageCount() const { return pages_.size(); }

 private:
  struct Line {
    const ScriptCell* cell;
    size_t begin, length;
  };

  void Row(const std::vector<const ScriptCell*>& cells, const std::vector<long long>& widths) {
    long long rowHeight = 10;
    lines_.clear();
    lineCounts_.clear();
    for (size_t i = 0; i < cells.size(); ++i) {
      const size_t before = lines_.size();
      SplitLines(*cells[i], static_cast<HPDF_REAL>(widths[i] - 5));
      lineCounts_.push_back(lines_.size() - before);
      rowHeight = std::max(rowHeight, 10 + 12 * static_cast<long long>(lines_.size() - before));
    }
    if (y_ - rowHeight - 50 <= 0) {
      pages_.push_back(HPDF_AddPage(doc_));
      y_ = static_cast<long long>(height_ - 60);
    }
    HPDF_Page page = pages_.back();
    long long x = 40;
    size_t line = 0;
    for (size_t i = 0; i < cells.size(); ++i) {
      HPDF_Page_SetFontAndSize(page, font_, cells[i]->header ? 10 : 8);
      HPDF_Page_SetLineWidth(page, 0.5F);
      HPDF_Page_Rectangle(page, static_cast<HPDF_REAL>(x), static_cast<HPDF_REAL>(y_ - rowHeight),
                          static_cast<HPDF_REAL>(widths[i]), static_cast<HPDF_REAL>(rowHeight));
      HPDF_Page_Stroke(page);
      HPDF_Page_BeginText(page);
      for (size_t n = 0; n < lineCounts_[i]; ++n, ++line) {
        const Line& part = lines_[line];
        const std::string& text = part.cell->text;
        const char* shown = text.c_str() + part.begin;
        if (part.begin + part.length != text.size()) {
          lineText_.assign(text, part.begin, part.length);
          shown = lineText_.c_str();
        }
        HPDF_Page_TextOut(page, static_cast<HPDF_REAL>(x + 5),
                          static_cast<HPDF_REAL>(y_ - 10 - 12 * static_cast<long long>(n)), shown);
      }
      HPDF_Page_EndText(page);
      x += widths[i];
    }
    y_ -= rowHeight;
  }

  void SplitLines(const ScriptCell& cell, HPDF_REAL width) {
    const HPDF_REAL size = cell.header ? 10 : 8;
    const std::string& text = cell.text;
    for (size_t begin = 0; begin < text.size();) {
      HPDF_UINT fit = HPDF_Font_MeasureText(
          font_, reinterpret_cast<const HPDF_BYTE*>(text.c_str() + begin),
          static_cast<HPDF_UINT>(text.size() - begin), width, size, 0, 0, HPDF_TRUE, nullptr);
      if (fit == 0) fit = 1;
      lines_.push_back({&cell, begin, fit});
      begin += fit;
    }
  }

  HPDF_Doc doc_;
  HPDF_Font font_;
  std::vector<HPDF_Page> pages_;
  HPDF_REAL width_ = 0;
  HPDF_REAL height_ = 0;
  long long y_ = 0;
  ScriptCell empty_{0, false, {}};
  std::vector<Line> lines_;
  std::vector<size_t> lineCounts_;
  std::string lineText_;
};

struct ReportInput {
  std::vector<ConfigData> configs = SampleConfigs(kConfigCount);
  StorageReportContent content;
  ReportScript script;

  ReportInput() {
    StorageCapacity capacity;
    SampleSet(kConfigCount, capacity);
    content = SampleReportContent(configs, capacity);
    ScriptRecorder recorder;
    ComposeStorageReport(recorder, content, "");
    script = std::move(recorder.script);
  }
};

const ReportInput& Input() {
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
    if (pdf.compare(at, marker.size() + 1, marker + "s") != 0) ++pages;
  }
  return pages;
}

size_t BarePageCount() {
  static const size_t pages = [] {
    BareReport bare;
    for (const ScriptTable& table : Input().script.tables) bare.Table(table);
    return bare.PageCount();
  }();
  return pages;
}

void SetPageCounters(benchmark::State& state, size_t pages) {
  state.counters["pages"] = static_cast<double>(pages);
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
  if (pages != BarePageCount()) state.SkipWithError("page count differs from the bare report");
  SetPageCounters(state, pages);
}

void BM_Report_BareLibharu(benchmark::State& state) {
  const ReportScript& script = Input().script;
  const std::string path = Folder().File("bare.pdf").string();
  size_t pages = 0;
  for (auto _ : state) {
    BareReport bare;
    bare.Title(script.title);
    for (const ScriptTable& table : script.tables) bare.Table(table);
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

BENCHMARK_MAIN();
