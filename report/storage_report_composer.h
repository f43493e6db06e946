#pragma once
// Drives a report writer (zkPDFCreatorLibrary or a test double with the same members) through
// the report's calls.
#include <algorithm>
#include <array>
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
  const char* label;
  std::string (*value)(const ConfigData&);
};
const std::vector<SummaryRow>& SummaryRows();

// The cells of one configuration's details table.
std::vector<DetailCell> DetailCells(const ConfigData& config);

struct SummaryLayout {
  size_t tables;   // ceiling(n / 5)
  size_t columns;  // configuration columns per table, ceiling(n / tables)
};
SummaryLayout SummaryLayoutFor(size_t configCount);

template <class Writer>
long WriteOneColumnTable(Writer& writer, const WriterText& shown,
                         const std::vector<DetailCell>& cells) {
  std::array<int, 1> width{100};
  const long created = writer.createTable(1, width.data(), true);
  if (created < 0) return created;
  for (const DetailCell& cell : cells) {
    const std::string text = shown(cell.text);
    if (cell.header) {
      writer.addTableHeader(text.c_str(), 0);
    } else {
      writer.addColumnText(text.c_str(), 0);
    }
    writer.moveToNextRow();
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
  if (created < 0) return created;
  writer.markTableHeadingRow();  // the names, again on every page the table continues on
  const size_t end = std::min(configs.size(), first + columns);
  for (size_t i = first; i < end; ++i) {
    writer.addTableHeader(shown(OnOneLine(configs[i]->ConfigName)).c_str(),
                          static_cast<int>(i - first + 1));
  }
  writer.moveToNextRow();
  for (const SummaryRow& row : SummaryRows()) {
    writer.addColumnText(row.label, 0);
    for (size_t i = first; i < end; ++i) {
      writer.addColumnText(shown(row.value(*configs[i])).c_str(), static_cast<int>(i - first + 1));
    }
    writer.moveToNextRow();
  }
  writer.endTable();
  return 1;
}

template <class Writer>
void WritePlanningTables(Writer& writer, const WriterText& shown, const StorageReportContent& c) {
  WriteOneColumnTable(writer, shown,
                      {{true, "Storage Space Requirement (per day): " + c.StoragePerDayText}});
  WriteOneColumnTable(writer, shown,
                      {{true, "Storage Space Requirement Calculation"},
                       {false, "Expected Recording Duration: " +
                                   FormatFixed(c.ExpectedRecordDurationDays, 2) + " (days)"},
                       {false, "Storage Space Required: " + c.StorageRequiredText}});
  WriteOneColumnTable(writer, shown,
                      {{true, "Maximum Recording Duration Calculation"},
                       {false, "Available Storage Space: " +
                                   std::to_string(c.AvailableStorageSpace) + " " + c.UnitText},
                       {false, "Maximum Recording duration " + c.MaxRecordingDurationText}});
}

template <class Writer>
void WriteProjectDescription(Writer& writer, const WriterText& shown,
                             const StorageReportContent& c) {
  const std::vector<std::string> rows = ProjectDescriptionRows(c.Project, c.LocalTime);
  if (rows.empty()) return;
  writer.startReportDescriptionTable();
  for (const std::string& row : rows) writer.addReportDescription(shown(row).c_str());
  writer.endReportDescriptionTable();
}

template <class Writer>
void WriteStorageBreakdown(Writer& writer, const WriterText& shown, const StorageReportContent& c) {
  std::vector<int> widths(std::begin(kBreakdownWidths), std::end(kBreakdownWidths));
  if (writer.createTable(static_cast<int>(widths.size()), widths.data(), true) < 0) return;
  writer.markTableHeadingRow();
  bool heading = true;
  for (const std::vector<std::string>& row : StorageBreakdownRows(c)) {
    for (size_t column = 0; column < row.size(); ++column) {
      const std::string text = shown(row[column]);
      if (heading) {
        writer.addTableHeader(text.c_str(), static_cast<int>(column));
      } else {
        writer.addColumnText(text.c_str(), static_cast<int>(column));
      }
    }
    writer.moveToNextRow();
    heading = false;
  }
  writer.endTable();
}

template <class Writer>
void WriteStorageChart(Writer& writer, const WriterText& shown, const StorageReportContent& c) {
  const StorageChart chart = StorageChartOf(c);
  if (chart.values.empty()) return;
  std::vector<std::string> labels, valueTexts;
  std::vector<const char*> labelTexts, shownValues;
  for (const std::string& label : chart.labels) labels.push_back(shown(label));
  for (const std::string& text : chart.valueTexts) valueTexts.push_back(shown(text));
  for (const std::string& label : labels) labelTexts.push_back(label.c_str());
  for (const std::string& text : valueTexts) shownValues.push_back(text.c_str());
  writer.addHorizontalBarChart(shown(chart.caption).c_str(), static_cast<int>(chart.values.size()),
                               labelTexts.data(), chart.values.data(), shownValues.data());
}

template <class Writer>
void WriteSiteSummary(Writer& writer, const WriterText& shown, const StorageReportContent& c) {
  WriteOneColumnTable(writer, shown, SiteSummaryCells(c));
  WriteStorageBreakdown(writer, shown, c);
  WriteStorageChart(writer, shown, c);
}

// Retention per configuration and the recorders, when the plan has them.
template <class Writer>
void WriteRetentionAndRecorders(Writer& writer, const WriterText& shown,
                                const StorageReportContent& c) {
  if (const std::vector<DetailCell> retention = RetentionCells(c); !retention.empty())
    WriteOneColumnTable(writer, shown, retention);
  for (const std::vector<DetailCell>& table : RecorderTables(c))
    WriteOneColumnTable(writer, shown, table);
}

template <class Writer>
std::string ErrorText(Writer& writer, long code) {
  std::array<char, 1024> buffer{};
  writer.getErrorDetails(static_cast<int>(code), buffer.data(), static_cast<int>(buffer.size()));
  return Windows1252ToUtf8(buffer.data());
}

// The library's text, then the system's reason when there is one, then the path, each on a
// line of its own: the library's text alone does not tell the user what to do.
std::string WriteFailureText(const std::string& libraryText, int systemError,
                             const std::string& path);

}  // namespace report_detail

// save closes the writer's document: saveAndClosePDFFile, or the same through a function.
template <class Writer, class Save>
StorageReportResult ComposeStorageReport(Writer& writer, const StorageReportContent& content,
                                         const std::string& path, Save save) {
  using namespace report_detail;
  writer.setPageSize(content.Paper == PaperSize::USLetter ? zkPageSizeUSLetter : zkPageSizeA4);
  writer.setKeepHeadingsWithNext(true);
  // A report whose texts all fit Windows-1252 keeps the standard fonts; any other draws each
  // text in the first Unicode font that shows it.
  const ReportTextStyle style = ReportTextStyleOf(content);
  if (!style.unicodeFonts.empty()) {
    std::vector<const char*> files;
    std::vector<int> faces;
    for (const ReportFont& font : style.unicodeFonts) {
      files.push_back(font.file.c_str());
      faces.push_back(font.faceIndex);
    }
    writer.setUnicodeFonts(static_cast<int>(files.size()), files.data(), faces.data());
    writer.setUnicodeFontCharacters(style.characters.c_str());
  }
  const WriterText shown{!style.unicodeFonts.empty()};
  writer.initPDFFile(path.c_str(), true);  // a failure shows in createTable below
  writer.addReportTitle("Storage Space Calculation Report");
  writer.addFooter(shown(FooterText(content.LocalTime)).c_str(), false);
  writer.addHeader(shown(HeaderText(content.VersionText)).c_str(), false);
  WriteProjectDescription(writer, shown, content);

  const SummaryLayout layout = SummaryLayoutFor(content.configs.size());
  for (size_t table = 0; table < layout.tables; ++table) {
    const long result =
        WriteSummaryTable(writer, shown, content.configs, table * layout.columns, layout.columns);
    if (result < 0) return {false, ErrorText(writer, result)};
  }
  WritePlanningTables(writer, shown, content);
  for (const ConfigData* config : content.configs)
    WriteOneColumnTable(writer, shown, DetailCells(*config));
  WriteSiteSummary(writer, shown, content);
  WriteRetentionAndRecorders(writer, shown, content);

  const long saved = save(writer);
  if (saved < 0) {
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
