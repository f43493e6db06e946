/*
 * Turns project details, site figures and chart bars into finished UTF-8 texts and plain numbers
 * for the report to draw. The project rows all pass through one line breaker, while the site
 * summary, the breakdown table and the chart are each built by one function from the report
 * content. The functions only read their arguments and share no state, so they can be called in
 * any order.
 */
#include "report/report_sections.h"

#include <algorithm>
#include <array>

#include "calc/config_list.h"
#include "calc/plan_validation.h"
#include "calc/text_format.h"

namespace report_detail {

namespace {

constexpr double kGBPerTB = 1024;

std::string ReportDate(const std::tm& localTime) {
  // strftime returns the length without the closing zero, or 0 if the text did not fit, which
  // would give an empty date.
  std::array<char, 64> buffer{};
  const size_t length = std::strftime(buffer.data(), buffer.size(), "%m/%d/%Y", &localTime);
  return std::string(buffer.data(), length);
}

// The label counts towards the first line's length, and lines that follow carry no label:
// "Customer: " leaves 80 of the first 90 for the name.
void AddRows(std::vector<std::string>& rows, const std::string& label, std::string_view text) {
  const std::vector<std::string> lines =
      BrokenLines(label + std::string(text), kDescriptionLineLength);
  rows.insert(rows.end(), lines.begin(), lines.end());
}

std::string GB(double gigabytes) { return FormatFixed(gigabytes, 3); }

}  // namespace

// Lengths are counted in bytes, so a line with non-ASCII letters holds fewer characters than
// lineLength. lineLength must be at least 1, or the loop would not advance.
std::vector<std::string> BrokenLines(std::string_view text, size_t lineLength) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    size_t length = text.size();
    if (length > lineLength) {
      // The search includes the position just past a full line: "aaa bbb ccc" at length 7 finds
      // the space at 7 and gives "aaa bbb", then "ccc".
      const size_t space = text.rfind(' ', lineLength);
      // A space at position 0 is no place to break, as it would give an empty line.
      length = space != std::string_view::npos && space > 0 ? space : lineLength;
      // A UTF-8 sequence is not split.
      while (length > 0 && length < text.size() && (text[length] & 0xC0) == 0x80) --length;
      // Reached when the text starts with more continuation bytes than a line holds. Cutting
      // inside them still uses up text, so the loop ends.
      if (length == 0) length = lineLength;
    }
    lines.emplace_back(text.substr(0, length));
    text.remove_prefix(length);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  }
  return lines;
}

std::vector<std::string> ProjectDescriptionRows(const ProjectDetails& project,
                                                const std::tm& localTime) {
  std::vector<std::string> rows;
  // Without this the report date would appear alone under the title.
  if (project.IsEmpty()) return rows;
  if (!project.Name.empty()) AddRows(rows, "Project: ", project.Name);
  if (!project.Customer.empty()) AddRows(rows, "Customer: ", project.Customer);
  if (!project.PreparedBy.empty()) AddRows(rows, "Prepared By: ", project.PreparedBy);
  AddRows(rows, "Report Date: ", ReportDate(localTime));
  // Goes on the first line of the notes that is not blank and is then cleared. Blank lines give no
  // row: "a\n\nb" becomes "Notes: a" and "b".
  std::string label = "Notes: ";
  std::string_view notes = project.Notes;
  while (!notes.empty()) {
    const size_t end = notes.find('\n');
    std::string_view line = notes.substr(0, end);
    // Notes with Windows line ends would otherwise carry a carriage return into the row.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty()) {
      AddRows(rows, label, line);
      label.clear();
    }
    notes.remove_prefix(end == std::string_view::npos ? notes.size() : end + 1);
  }
  return rows;
}

std::vector<DetailCell> SiteSummaryCells(const StorageReportContent& content) {
  const SiteTotals& totals = content.Site.Totals;
  const SitePlanning& disks = content.DiskInputs;
  std::vector<DetailCell> cells = {
      {true, "Site Summary"},
      {false, "Total Cameras: " + CameraCountText(totals.Cameras) + totals.LeftOutText},
      {false, "Network Load: " + NetworkLoadText(totals.NetworkLoadMbps) + totals.LeftOutText},
  };
  if (totals.MeasuredPeak) {
    cells.push_back(
        {false, "Network Load at Peak (measured): " + NetworkLoadText(totals.NetworkPeakLoadMbps)});
  }
  // Added separately because the optional peak row stands between the network load and the write
  // rate.
  const std::vector<DetailCell> rest = {
      {false, "Average Write Rate: " + WriteRateText(totals.AverageWriteRateMBps)},
      {true, "Disks"},
      {false, "Disk Size: " + DiskSizeText(disks.DiskSizeTB)},
      {false, "RAID Level: " + std::string(RaidLevelText(disks.Level))},
      {false, "Disks per Array: " + std::to_string(disks.DisksPerArray)},
      {false, "Hot Spares: " + std::to_string(disks.HotSpares)},
      {false, "Reserve: " + std::to_string(disks.ReservePercent) + " %"},
      {false, "Disks Required: " + DiskPlanText(content.Site.Disks)},
  };
  cells.insert(cells.end(), rest.begin(), rest.end());
  return cells;
}

std::vector<std::vector<std::string>> StorageBreakdownRows(const StorageReportContent& content) {
  std::vector<std::vector<std::string>> rows = {{"Storage per Day", "Video (GB)", "Alarms (GB)",
                                                 "Metadata (GB)", "Motion History (GB)",
                                                 "Total (GB)"}};
  const auto row = [](const std::string& name, const StorageBreakdown& parts) {
    return std::vector<std::string>{name,
                                    GB(parts.VideoGB),
                                    GB(parts.AlarmGB),
                                    GB(parts.MetaDataGB),
                                    GB(parts.MotionHistoryGB),
                                    GB(parts.TotalGB())};
  };
  for (const ConfigData* config : content.configs) {
    if (HasFigure(*config)) {
      rows.push_back(row(OnOneLine(config->ConfigName), StoragePerDayBreakdown(*config)));
    } else {
      // A configuration without a figure shows its text in the second column; the four blanks keep
      // the row at six cells like the others.
      rows.push_back({OnOneLine(config->ConfigName), StoragePerDayShown(*config), "", "", "", ""});
    }
  }
  // Taken from the site totals, not added up from the rows above.
  rows.push_back(row("Total", content.Site.Totals.StoragePerDay));
  return rows;
}

// One unit serves the whole chart, chosen by its largest bar, so that the values stay comparable.
// Bars of 0.5 and 0.25 TB are given as 512 and 256 GB; a single bar of 1 TB or more puts them all
// in TB. Labels, values and value texts match by index.
StorageChart StorageChartOf(const StorageReportContent& content) {
  double largestTB = 0;
  for (const StorageChartBar& bar : content.ChartBars)
    largestTB = std::max(largestTB, bar.StoragePerDayTB);
  const bool inTB = largestTB >= 1;
  const std::string unit = inTB ? "TB" : "GB";
  const double totalTB = content.Site.Totals.StoragePerDayTB;
  StorageChart chart;
  chart.caption = "Storage per day (" + unit + ")";
  for (const StorageChartBar& bar : content.ChartBars) {
    const double value = inTB ? bar.StoragePerDayTB : bar.StoragePerDayTB * kGBPerTB;
    // Shares are taken in TB whatever unit is shown: 0.5 of a 0.75 TB total is 66.7 %. A total of
    // zero gives 0 % instead of a division by zero.
    const double share = totalTB > 0 ? bar.StoragePerDayTB / totalTB * 100 : 0;
    chart.labels.push_back(bar.Label);
    chart.values.push_back(value);
    chart.valueTexts.push_back(FormatFixed(value, 3) + " " + unit + " (" + FormatFixed(share, 1) +
                               " %)");
  }
  return chart;
}

}  // namespace report_detail
