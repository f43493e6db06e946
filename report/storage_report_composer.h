#pragma once
// Drives a report writer (zkPDFCreatorLibrary or a test double with the same members) through
// the report's calls.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "calc/text_format.h"
#include "report/storage_report.h"
#include "report/windows1252.h"

namespace report_detail {

std::string FooterText(const std::tm& localTime);
std::string HeaderText(const std::string& versionText);
bool IsYes(std::string_view text);  // "yes" in any letter case

// The ten rows under the names in a summary table.
struct SummaryRow {
  const char* label;
  std::string (*value)(const ConfigData&);
};
const std::vector<SummaryRow>& SummaryRows();

// The cells of one configuration's details table: header or text, already formatted.
struct DetailCell {
  bool header;
  std::string text;
};
std::vector<DetailCell> DetailCells(const ConfigData& config);

struct SummaryLayout {
  size_t tables;   // ceiling(n / 5)
  size_t columns;  // configuration columns per table, ceiling(n / tables)
};
SummaryLayout SummaryLayoutFor(size_t configCount);

template <class Writer>
long WriteOneColumnTable(Writer& writer, const std::vector<DetailCell>& cells) {
  std::array<int, 1> width{100};
  const long created = writer.createTable(1, width.data(), true);
  if (created < 0) return created;
  for (const DetailCell& cell : cells) {
    const std::string text = Utf8ToWindows1252(cell.text);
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
long WriteSummaryTable(Writer& writer, const std::vector<const ConfigData*>& configs, size_t first,
                       size_t columns) {
  const int w = 80 / static_cast<int>(columns);
  std::vector<int> widths(columns + 1, w);
  widths[0] = 100 - static_cast<int>(columns) * w;
  const long created = writer.createTable(static_cast<int>(columns + 1), widths.data(), true);
  if (created < 0) return created;
  const size_t end = std::min(configs.size(), first + columns);
  for (size_t i = first; i < end; ++i) {
    writer.addTableHeader(Utf8ToWindows1252(configs[i]->ConfigName).c_str(),
                          static_cast<int>(i - first + 1));
  }
  writer.moveToNextRow();
  for (const SummaryRow& row : SummaryRows()) {
    writer.addColumnText(row.label, 0);
    for (size_t i = first; i < end; ++i) {
      writer.addColumnText(Utf8ToWindows1252(row.value(*configs[i])).c_str(),
                           static_cast<int>(i - first + 1));
    }
    writer.moveToNextRow();
  }
  writer.endTable();
  return 1;
}

template <class Writer>
void WritePlanningTables(Writer& writer, const StorageReportContent& c) {
  WriteOneColumnTable(writer,
                      {{true, "Storage Space Requirement (per day): " + c.StoragePerDayText}});
  WriteOneColumnTable(writer,
                      {{true, "Storage Space Requirement Calculation"},
                       {false, "Expected Recording Duration: " +
                                   FormatFixed(c.ExpectedRecordDurationDays, 2) + " (days)"},
                       {false, "Storage Space Required: " + c.StorageRequiredText}});
  WriteOneColumnTable(
      writer, {{true, "Maximum Recording Duration Calculation"},
               {false, "Available Storage Space: " + std::to_string(c.AvailableStorageSpace) + " " +
                           c.UnitText},
               {false, "Maximum Recording duration " + c.MaxRecordingDurationText}});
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

template <class Writer>
StorageReportResult ComposeStorageReport(Writer& writer, const StorageReportContent& content,
                                         const std::string& path) {
  using namespace report_detail;
  writer.initPDFFile(path.c_str(), true);  // a failure shows in createTable below
  writer.addReportTitle("Storage Space Calculation Report");
  writer.addFooter(Utf8ToWindows1252(FooterText(content.LocalTime)).c_str(), false);
  writer.addHeader(Utf8ToWindows1252(HeaderText(content.VersionText)).c_str(), false);

  const SummaryLayout layout = SummaryLayoutFor(content.configs.size());
  for (size_t table = 0; table < layout.tables; ++table) {
    const long result =
        WriteSummaryTable(writer, content.configs, table * layout.columns, layout.columns);
    if (result < 0) return {false, ErrorText(writer, result)};
  }
  WritePlanningTables(writer, content);
  for (const ConfigData* config : content.configs)
    WriteOneColumnTable(writer, DetailCells(*config));

  const long saved = writer.saveAndClosePDFFile();
  if (saved < 0) {
    const int systemError = writer.getLastSystemError();
    return {false, WriteFailureText(ErrorText(writer, saved), systemError, path), systemError};
  }
  return {true, {}};
}
