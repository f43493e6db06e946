#pragma once
// Drives a report writer (zkPDFCreatorLibrary or a test double with the same members) through
// the report's calls.
#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/text_format.h"
#include "report/recorder_sections.h"
#include "report/report_font.h"
#include "report/report_sections.h"
#include "report/storage_report.h"
#include "report/windows1252.h"
#include "reportwriter/zk_pdf_creator_library.h"

namespace report_detail {

// The bytes the writer receives for a UTF-8 text: the text itself in a document drawn in a
// Unicode font, otherwise its Windows-1252 conversion.
struct WriterText {
  // Must agree with whether the writer was given a Unicode font; otherwise it would read the bytes
  // in the wrong encoding.
  bool utf8 = false;
  std::string operator()(std::string_view text) const {
    return utf8 ? std::string(text) : Utf8ToWindows1252(text);
  }
};

std::string FooterText(const std::tm& localTime);
std::string HeaderText(const std::string& versionText);
bool IsYes(std::string_view text);  // "yes" in any letter case

// The ten rows under the names in a summary table.
struct SummaryRow {
  // Goes to the writer without conversion, so it has to stay plain ASCII, which is the same in
  // UTF-8 and Windows-1252.
  const char* label;
  // Returns UTF-8, which the caller converts with WriterText.
  std::string (*value)(const ConfigData&);
};
const std::vector<SummaryRow>& SummaryRows();

// The cells of one configuration's details table.
std::vector<DetailCell> DetailCells(const ConfigData& config);

// The tables together have room for all configurations; the last one may have columns to spare.
struct SummaryLayout {
  size_t tables;   // ceiling(n / 5)
  size_t columns;  // configuration columns per table, ceiling(n / tables)
};
SummaryLayout SummaryLayoutFor(size_t configCount);

// Every writer member gives 1 on success and a negative code otherwise.
inline bool Failed(long result) { return result < 0; }

// One cell of the current row: a header cell or a text cell.
template <class Writer>
long WriteCell(Writer& writer, bool header, const std::string& text, size_t column) {
  const int at = static_cast<int>(column);
  return header ? writer.addTableHeader(text.c_str(), at) : writer.addColumnText(text.c_str(), at);
}

template <class Writer>
long WriteOneColumnTable(Writer& writer, const WriterText& shown,
                         const std::vector<DetailCell>& cells) {
  std::array<int, 1> width{100};
  if (const long created = writer.createTable(1, width.data(), true); Failed(created))
    return created;
  for (const DetailCell& cell : cells) {
    if (const long added = WriteCell(writer, cell.header, shown(cell.text), 0); Failed(added))
      return added;
    if (const long moved = writer.moveToNextRow(); Failed(moved)) return moved;
  }
  return writer.endTable();
}

template <class Writer>
long WriteSummaryTable(Writer& writer, const WriterText& shown,
                       const std::vector<const ConfigData*>& configs, size_t first,
                       size_t columns) {
  const int w = 80 / static_cast<int>(columns);
  std::vector<int> widths(columns + 1, w);
  widths[0] = 100 - static_cast<int>(columns) * w;
  const long created = writer.createTable(static_cast<int>(columns + 1), widths.data(), true);
  if (Failed(created)) return created;
  // The names, again on every page the table continues on.
  if (const long marked = writer.markTableHeadingRow(); Failed(marked)) return marked;
  const size_t end = std::min(configs.size(), first + columns);
  for (size_t i = first; i < end; ++i) {
    const long added = WriteCell(writer, true, shown(OnOneLine(configs[i]->ConfigName)), i - first + 1);
    if (Failed(added)) return added;
  }
  if (const long moved = writer.moveToNextRow(); Failed(moved)) return moved;
  for (const SummaryRow& row : SummaryRows()) {
    if (const long added = WriteCell(writer, false, row.label, 0); Failed(added)) return added;
    for (size_t i = first; i < end; ++i) {
      const long added = WriteCell(writer, false, shown(row.value(*configs[i])), i - first + 1);
      if (Failed(added)) return added;
    }
    if (const long moved = writer.moveToNextRow(); Failed(moved)) return moved;
  }
  return writer.endTable();
}

template <class Writer>
long WritePlanningTables(Writer& writer, const WriterText& shown, const StorageReportContent& c) {
  const std::vector<DetailCell> tables[] = {
      {{true, "Storage Space Requirement (per day): " + c.StoragePerDayText}},
      {{true, "Storage Space Requirement Calculation"},
       {false, "Expected Recording Duration: " + FormatFixed(c.ExpectedRecordDurationDays, 2) +
                   " (days)"},
       {false, "Storage Space Required: " + c.StorageRequiredText}},
      {{true, "Maximum Recording Duration Calculation"},
       {false, "Available Storage Space: " + std::to_string(c.AvailableStorageSpace) + " " +
                   c.UnitText},
       {false, "Maximum Recording duration " + c.MaxRecordingDurationText}},
  };
  for (const std::vector<DetailCell>& table : tables) {
    if (const long written = WriteOneColumnTable(writer, shown, table); Failed(written))
      return written;
  }
  return 1;
}

template <class Writer>
long WriteProjectDescription(Writer& writer, const WriterText& shown,
                             const StorageReportContent& c) {
  const std::vector<std::string> rows = ProjectDescriptionRows(c.Project, c.LocalTime);
  if (rows.empty()) return 1;
  if (const long started = writer.startReportDescriptionTable(); Failed(started)) return started;
  for (const std::string& row : rows) {
    if (const long added = writer.addReportDescription(shown(row).c_str()); Failed(added))
      return added;
  }
  return writer.endReportDescriptionTable();
}

template <class Writer>
long WriteStorageBreakdown(Writer& writer, const WriterText& shown, const StorageReportContent& c) {
  std::vector<int> widths(std::begin(kBreakdownWidths), std::end(kBreakdownWidths));
  const long created = writer.createTable(static_cast<int>(widths.size()), widths.data(), true);
  if (Failed(created)) return created;
  if (const long marked = writer.markTableHeadingRow(); Failed(marked)) return marked;
  bool heading = true;
  for (const std::vector<std::string>& row : StorageBreakdownRows(c)) {
    for (size_t column = 0; column < row.size(); ++column) {
      if (const long added = WriteCell(writer, heading, shown(row[column]), column); Failed(added))
        return added;
    }
    if (const long moved = writer.moveToNextRow(); Failed(moved)) return moved;
    heading = false;
  }
  return writer.endTable();
}

template <class Writer>
long WriteStorageChart(Writer& writer, const WriterText& shown, const StorageReportContent& c) {
  const StorageChart chart = StorageChartOf(c);
  if (chart.values.empty()) return 1;
  std::vector<std::string> labels, valueTexts;
  std::vector<const char*> labelTexts, shownValues;
  for (const std::string& label : chart.labels) labels.push_back(shown(label));
  for (const std::string& text : chart.valueTexts) valueTexts.push_back(shown(text));
  for (const std::string& label : labels) labelTexts.push_back(label.c_str());
  for (const std::string& text : valueTexts) shownValues.push_back(text.c_str());
  return writer.addHorizontalBarChart(shown(chart.caption).c_str(),
                                      static_cast<int>(chart.values.size()), labelTexts.data(),
                                      chart.values.data(), shownValues.data());
}

// The document's settings: paper, headings kept with what follows, and the Unicode fonts of a
// report whose texts do not all fit Windows-1252.
template <class Writer>
long WriteSettings(Writer& writer, const StorageReportContent& content,
                   const ReportTextStyle& style) {
  const auto paper = content.Paper == PaperSize::USLetter ? zkPageSizeUSLetter : zkPageSizeA4;
  if (const long set = writer.setPageSize(paper); Failed(set)) return set;
  if (const long set = writer.setKeepHeadingsWithNext(true); Failed(set)) return set;
  if (style.unicodeFonts.empty()) return 1;
  std::vector<const char*> files;
  std::vector<int> faces;
  for (const ReportFont& font : style.unicodeFonts) {
    files.push_back(font.file.c_str());
    faces.push_back(font.faceIndex);
  }
  const long set = writer.setUnicodeFonts(static_cast<int>(files.size()), files.data(), faces.data());
  if (Failed(set)) return set;
  return writer.setUnicodeFontCharacters(style.characters.c_str());
}

template <class Writer>
long WriteSummaryTables(Writer& writer, const WriterText& shown, const StorageReportContent& c) {
  const SummaryLayout layout = SummaryLayoutFor(c.configs.size());
  for (size_t table = 0; table < layout.tables; ++table) {
    const long written =
        WriteSummaryTable(writer, shown, c.configs, table * layout.columns, layout.columns);
    if (Failed(written)) return written;
  }
  return 1;
}

template <class Writer>
long WriteDetailTables(Writer& writer, const WriterText& shown, const StorageReportContent& c) {
  for (const ConfigData* config : c.configs) {
    if (const long written = WriteOneColumnTable(writer, shown, DetailCells(*config)); Failed(written))
      return written;
  }
  return 1;
}

// Retention per configuration and the recorders, when the plan has them.
template <class Writer>
long WriteRetentionAndRecorders(Writer& writer, const WriterText& shown,
                                const StorageReportContent& c) {
  if (const std::vector<DetailCell> retention = RetentionCells(c); !retention.empty()) {
    if (const long written = WriteOneColumnTable(writer, shown, retention); Failed(written))
      return written;
  }
  for (const std::vector<DetailCell>& table : RecorderTables(c)) {
    if (const long written = WriteOneColumnTable(writer, shown, table); Failed(written))
      return written;
  }
  return 1;
}

template <class Writer>
std::string ErrorText(Writer& writer, long code) {
  // Filled with zeros, so the text is empty if the writer puts nothing into it.
  std::array<char, 1024> buffer{};
  writer.getErrorDetails(static_cast<int>(code), buffer.data(), static_cast<int>(buffer.size()));
  // The writer's messages are read as Windows-1252 whatever font the report uses, and become UTF-8
  // like the other error texts.
  return Windows1252ToUtf8(buffer.data());
}

// The library's text, then the system's reason when there is one, then the path, each on a
// line of its own: the library's text alone does not tell the user what to do.
std::string WriteFailureText(const std::string& libraryText, int systemError,
                             const std::string& path);

// The library's text, then the part of the report it stopped at on a line of its own.
std::string StepFailureText(const std::string& libraryText, std::string_view step);

// A part of the report, named for the message when the writer refuses it.
template <class Writer>
struct ReportStep {
  std::string_view name;
  std::function<long(Writer&)> write;
};

}  // namespace report_detail

// The parts of the report in the order they are written; the composer stops at the first one
// the writer refuses.
template <class Writer>
std::vector<report_detail::ReportStep<Writer>> StorageReportSteps(
    const StorageReportContent& content, const std::string& path) {
  using namespace report_detail;
  const ReportTextStyle style = ReportTextStyleOf(content);
  const WriterText shown{!style.unicodeFonts.empty()};
  const StorageReportContent& c = content;
  return {
      {"the document's settings", [&c, style](Writer& w) { return WriteSettings(w, c, style); }},
      {"the start of the document", [path](Writer& w) { return w.initPDFFile(path.c_str(), true); }},
      {"the title", [](Writer& w) { return w.addReportTitle("Storage Space Calculation Report"); }},
      {"the footer",
       [&c, shown](Writer& w) { return w.addFooter(shown(FooterText(c.LocalTime)).c_str(), false); }},
      {"the header",
       [&c, shown](Writer& w) { return w.addHeader(shown(HeaderText(c.VersionText)).c_str(), false); }},
      {"the project details", [&c, shown](Writer& w) { return WriteProjectDescription(w, shown, c); }},
      {"the summary tables", [&c, shown](Writer& w) { return WriteSummaryTables(w, shown, c); }},
      {"the planning tables", [&c, shown](Writer& w) { return WritePlanningTables(w, shown, c); }},
      {"the configuration details", [&c, shown](Writer& w) { return WriteDetailTables(w, shown, c); }},
      {"the site summary",
       [&c, shown](Writer& w) { return WriteOneColumnTable(w, shown, SiteSummaryCells(c)); }},
      {"the storage breakdown", [&c, shown](Writer& w) { return WriteStorageBreakdown(w, shown, c); }},
      {"the storage chart", [&c, shown](Writer& w) { return WriteStorageChart(w, shown, c); }},
      {"the retention and recorders",
       [&c, shown](Writer& w) { return WriteRetentionAndRecorders(w, shown, c); }},
  };
}

// save closes the writer's document: saveAndClosePDFFile, or the same through a function.
template <class Writer, class Save>
StorageReportResult ComposeStorageReport(Writer& writer, const StorageReportContent& content,
                                         const std::string& path, Save save) {
  using namespace report_detail;
  for (const ReportStep<Writer>& step : StorageReportSteps<Writer>(content, path)) {
    const long written = step.write(writer);
    if (Failed(written)) return {false, StepFailureText(ErrorText(writer, written), step.name)};
  }
  const long saved = save(writer);
  if (Failed(saved)) {
    const int systemError = writer.getLastSystemError();
    return {false, WriteFailureText(ErrorText(writer, saved), systemError, path), systemError};
  }
  return {true, {}};
}

template <class Writer>
StorageReportResult ComposeStorageReport(Writer& writer, const StorageReportContent& content,
                                         const std::string& path) {
  return ComposeStorageReport(writer, content, path,
                              [](Writer& w) { return w.saveAndClosePDFFile(); });
}
