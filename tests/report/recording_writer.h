/*
 * Takes the place of the PDF library in ComposeStorageReport and keeps what it is given in public
 * fields, so that tests can read a report without a PDF. A call first stores its arguments, in
 * most members, and then answers through Result, which returns 1 or an injected fault. Tables grow
 * as the library's do: createTable opens one, cells go to its last row, moveToNextRow adds a row
 * and endTable closes it, so the calls must come in that order.
 */
#pragma once
// A stand-in for the report writer that records the calls it receives.
#include <string>
#include <vector>

struct RecordedTable {
  std::vector<int> widths;
  // One entry per row: the cells set for that row as "column:kind:text".
  std::vector<std::vector<std::string>> rows;
  bool headingRowMarked = false;
};

class RecordingWriter {
 public:
  // A negative value refuses every table before it is recorded, apart from the fault set by
  // failing.
  long createTableResult = 1;
  long saveResult = 1;
  // A fault injected into one member: its call after `failingAfter` successful ones gives
  // failingResult, and so does every call of it after that.
  std::string failing;
  int failingAfter = 0;
  long failingResult = -1;
  int lastSystemError = 0;
  std::string path;
  std::string title, footer, header;
  std::vector<RecordedTable> tables;
  // Says that saving was asked for, not that it succeeded: it is set before the result is chosen.
  bool saved = false;
  int pageSize = -1;
  bool keepHeadingsWithNext = false;
  std::vector<std::string> descriptions;
  struct Chart {
    std::string caption;
    std::vector<std::string> labels;
    std::vector<double> values;
    std::vector<std::string> valueTexts;
  };
  std::vector<Chart> charts;

  long setPageSize(int size) {
    pageSize = size;
    return Result("setPageSize");
  }
  std::vector<std::string> unicodeFonts;  // the font files named for the document, if any
  long setUnicodeFonts(int count, const char* const* files, const int*) {
    unicodeFonts.assign(files, files + count);
    return Result("setUnicodeFonts");
  }
  std::string unicodeFontCharacters;  // those named for the font's cut
  long setUnicodeFontCharacters(const char* characters) {
    // A std::string must not be built from a null pointer, so null is kept as an empty text.
    unicodeFontCharacters = characters != nullptr ? characters : "";
    return Result("setUnicodeFontCharacters");
  }
  long setKeepHeadingsWithNext(bool on) {
    keepHeadingsWithNext = on;
    return Result("setKeepHeadingsWithNext");
  }
  long markTableHeadingRow() {
    tables.back().headingRowMarked = true;
    return Result("markTableHeadingRow");
  }
  long startReportDescriptionTable() { return Result("startReportDescriptionTable"); }
  long addReportDescription(const char* text) {
    descriptions.push_back(text);
    return Result("addReportDescription");
  }
  long endReportDescriptionTable() { return Result("endReportDescriptionTable"); }
  long addHorizontalBarChart(const char* caption, int count, const char* const* labels,
                             const double* values, const char* const* valueTexts) {
    Chart chart{caption, {}, {}, {}};
    for (int i = 0; i < count; ++i) {
      chart.labels.push_back(labels[i]);
      chart.values.push_back(values[i]);
      chart.valueTexts.push_back(valueTexts[i]);
    }
    charts.push_back(chart);
    return Result("addHorizontalBarChart");
  }

  long initPDFFile(const char* p, bool) {
    path = p;
    return Result("initPDFFile");
  }
  long addReportTitle(const char* t) {
    title = t;
    return Result("addReportTitle");
  }
  long addFooter(const char* t, bool) {
    footer = t;
    return Result("addFooter");
  }
  long addHeader(const char* t, bool) {
    header = t;
    return Result("addHeader");
  }
  long createTable(int count, int* widths, bool) {
    if (createTableResult < 0) return createTableResult;
    if (const long result = Result("createTable"); result < 0) return result;
    // A new table starts with one empty row, so cells can be added before the first moveToNextRow.
    tables.push_back({std::vector<int>(widths, widths + count), {{}}});
    return 1;
  }
  long addTableHeader(const char* t, int column) {
    if (const long result = Result("addTableHeader"); result < 0) return result;
    return Cell(column, "H", t);
  }
  long addColumnText(const char* t, int column) {
    if (const long result = Result("addColumnText"); result < 0) return result;
    return Cell(column, "T", t);
  }
  long moveToNextRow() {
    tables.back().rows.emplace_back();
    return Result("moveToNextRow");
  }
  long endTable() {
    // The composer moves on after every row, the last included, so two rows leave three entries
    // here. A last row without that move would be lost.
    tables.back().rows.pop_back();
    return Result("endTable");
  }  // drop the unused last row
  long saveAndClosePDFFile() {
    saved = true;
    if (const long result = Result("saveAndClosePDFFile"); result < 0) return result;
    return saveResult;
  }
  int getLastSystemError() const { return lastSystemError; }
  void getErrorDetails(int code, char* buffer, int size) {
    const std::string text = "error " + std::to_string(code) + " \xE9";  // Windows-1252 é
    // copy adds no terminating zero, so the caller must hand over a zeroed buffer.
    text.copy(buffer, static_cast<size_t>(size) - 1);
  }

 private:
  long Result(const std::string& member) {
    if (member != failing) return 1;
    // With failingAfter at 1 the first call succeeds and leaves 0, and the second fails and leaves
    // -1. Calls of other members do not count.
    return failingAfter-- > 0 ? 1 : failingResult;
  }
  long Cell(int column, const char* kind, const char* text) {
    // The column number in the text shows which cells of a row were left out.
    tables.back().rows.back().push_back(std::to_string(column) + ":" + kind + ":" + text);
    return 1;
  }
};
