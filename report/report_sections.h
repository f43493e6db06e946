#pragma once
// Texts of the report's additions to its original content, in UTF-8: the project details under
// the title, the site summary and the storage chart at the end.
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "calc/project_details.h"
#include "report/storage_report.h"

namespace report_detail {

// A description row holds one line of text: longer texts are broken at spaces into lines of
// at most this many characters, which fit the row on A4 for ordinary text.
inline constexpr size_t kDescriptionLineLength = 90;

// The description rows of the details that are filled in, with the report date; none when no
// detail is filled in. Notes keep their own line breaks.
std::vector<std::string> ProjectDescriptionRows(const ProjectDetails& project,
                                                const std::tm& localTime);

// text broken at spaces (or inside a word longer than a line) into lines of at most
// lineLength characters; an empty text gives no line.
std::vector<std::string> BrokenLines(std::string_view text, size_t lineLength);

// A cell of a one-column table: header or text, already formatted.
struct DetailCell {
  bool header;
  std::string text;
};

// The one-column table of the site figures and the disk inputs with their result.
std::vector<DetailCell> SiteSummaryCells(const StorageReportContent& content);

// The table of the storage per day in its four parts: a heading row, one row per
// configuration and the total, six texts each.
std::vector<std::vector<std::string>> StorageBreakdownRows(const StorageReportContent& content);
inline constexpr int kBreakdownWidths[] = {30, 14, 14, 14, 14, 14};

// The chart of each configuration's share of the storage per day.
struct StorageChart {
  std::string caption;
  std::vector<std::string> labels;
  std::vector<double> values;  // in the caption's unit
  std::vector<std::string> valueTexts;
};
StorageChart StorageChartOf(const StorageReportContent& content);

}  // namespace report_detail
