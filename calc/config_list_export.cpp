/*
 * Writes the configuration list as delimited text: CSV for a whole list or plan, tab-separated
 * records for chosen rows. Headings and fields are built apart and matched only by position, so a
 * column added to one must be added to the other in the same place. The field builders return raw
 * text; DelimitedRecord is the one step that guards and quotes it, and the composing functions add
 * the line ends.
 */
#include "calc/config_list_export.h"

#include "calc/config_list.h"
#include "calc/plan_validation.h"
#include "calc/retention.h"
#include "calc/site_planning.h"
#include "calc/text_format.h"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kRecordEnd = "\r\n";
constexpr int kGigabyteDecimals = 6;
constexpr int kMbpsDecimals = 3;

std::string Quoted(std::string_view field) {
  std::string quoted = "\"";
  for (char c : field) {
    // A quote is written twice, so say "hi" becomes "say ""hi""".
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

// The answer depends on the separator: "a,b" needs quotes in a CSV record but not in a
// tab-separated one.
bool NeedsQuotes(std::string_view field, char separator) {
  return field.find_first_of(std::string{separator, '"', '\r', '\n'}) != std::string_view::npos;
}

// Digits with an optional minus and decimals: what our number fields hold.
bool IsPlainNumber(std::string_view field) {
  if (field.starts_with('-')) field.remove_prefix(1);
  const size_t point = field.find('.');
  const auto digits = [](std::string_view part) {
    return !part.empty() && part.find_first_not_of("0123456789") == std::string_view::npos;
  };
  // Both sides of a point need digits: "-5" and "2.50" pass, while "5.", "-.5", "1e9" and "1.2.3"
  // do not. Without a point, substr takes the whole field.
  return digits(field.substr(0, point)) &&
         (point == std::string_view::npos || digits(field.substr(point + 1)));
}

// A spreadsheet takes a field that starts with one of these for a formula (or, with a tab or
// CR, may strip them and then do so); an apostrophe before it keeps it text. Numbers stay
// numbers.
std::string AsText(std::string_view field) {
  constexpr std::string_view kFormulaStarts = "=+-@\t\r";
  // The empty test has to come first, since field[0] needs a character. "-5" is returned as it is,
  // "-5 cams" becomes "'-5 cams".
  if (field.empty() || kFormulaStarts.find(field[0]) == std::string_view::npos ||
      IsPlainNumber(field))
    return std::string(field);
  return "'" + std::string(field);
}

}  // namespace

std::vector<std::string> ConfigListExportHeadings() {
  std::vector<std::string> headings;
  for (const ConfigListColumn& column : kConfigListColumns) {
    headings.emplace_back(column.heading);
  }
  for (const char* heading :
       {"Storage per day (GB)", "Video per day (GB)", "Alarm images and events per day (GB)",
        "Metadata per day (GB)", "Motion history per day (GB)", "Network load (Mbit/s)"}) {
    headings.emplace_back(heading);
  }
  return headings;
}

std::vector<std::string> ConfigListExportFields(uint32_t row, const ConfigData& config) {
  const auto cells = ConfigListRow(row, config);
  std::vector<std::string> fields(cells.begin(), cells.end());
  // No figures for a configuration with a value to mend: its storage cell says why.
  if (!HasFigure(config)) {
    // Six blanks stand in for the six numeric columns, so that fields appended later, such as the
    // retention, still fall under their headings. The number must follow the headings.
    fields.resize(fields.size() + 6);
    return fields;
  }
  const StorageBreakdown parts = StoragePerDayBreakdown(config);
  // The order is that of the numeric headings. The total comes back in terabytes, hence the 1024.
  for (double gigabytes : {config.GetStoragePerDayTB() * 1024, parts.VideoGB, parts.AlarmGB,
                           parts.MetaDataGB, parts.MotionHistoryGB}) {
    fields.push_back(FormatFixed(gigabytes, kGigabyteDecimals));
  }
  fields.push_back(FormatFixed(NetworkLoadMbps(config), kMbpsDecimals));
  return fields;
}

std::string DelimitedRecord(const std::vector<std::string>& fields, char separator) {
  std::string record;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) record += separator;
    // The apostrophe goes in before quoting so that it ends up inside the quotes: =A,B is written
    // as "'=A,B".
    const std::string field = AsText(fields[i]);
    record += NeedsQuotes(field, separator) ? Quoted(field) : field;
  }
  return record;
}

std::string ComposeConfigListCsv(const CameraConfigs& configs) {
  std::string text(kByteOrderMark);
  text.append(DelimitedRecord(ConfigListExportHeadings(), ',')).append(kRecordEnd);
  uint32_t row = 0;
  configs.ForEachInUse([&](uint32_t, const ConfigData& config) {
    // Rows are numbered by counting the configurations visited; the slot index is ignored, so
    // unused slots leave no gaps in the numbers.
    text.append(DelimitedRecord(ConfigListExportFields(row++, config), ',')).append(kRecordEnd);
  });
  return text;
}

std::string ComposePlanCsv(const Plan& plan) {
  if (!UsesRetention(plan.configs)) return ComposeConfigListCsv(plan.configs);
  const StorageCapacity capacity = CapacityPlanningOf(plan);
  // Worked out once for the whole plan, then shared by every row's days held.
  const RetentionFigures retention = RetentionFiguresOf(plan.configs, capacity);
  std::vector<std::string> headings = ConfigListExportHeadings();
  headings.emplace_back("Retention (days)");
  headings.emplace_back("Days Held");
  std::string text(kByteOrderMark);
  text.append(DelimitedRecord(headings, ',')).append(kRecordEnd);
  uint32_t row = 0;
  plan.configs.ForEachInUse([&](uint32_t, const ConfigData& config) {
    std::vector<std::string> fields = ConfigListExportFields(row++, config);
    // The retention is a setting and is written even when there is no figure; the days held depend
    // on the figures and are then left blank.
    fields.push_back(
        FormatGeneral(RetentionDaysOf(config, capacity.ExpectedRecordDurationDays), 15));
    fields.push_back(HasFigure(config) ? FormatFixed(DaysHeld(config, capacity, retention), 3)
                                       : std::string());
    text.append(DelimitedRecord(fields, ',')).append(kRecordEnd);
  });
  return text;
}

std::string ComposeConfigListRowsTsv(const CameraConfigs& configs,
                                     const std::vector<uint32_t>& rows) {
  std::string records;
  size_t count = 0;
  for (uint32_t row : rows) {
    const auto slot = configs.SlotOfRow(row);
    // A skipped row is not counted either, so asking for two rows of which one exists gives a
    // single record without headings.
    if (!slot) continue;
    records.append(DelimitedRecord(ConfigListExportFields(row, configs.Slot(*slot)), '\t'))
        .append("\n");
    ++count;
  }
  if (count < 2) return records;
  return DelimitedRecord(ConfigListExportHeadings(), '\t') + "\n" + records;
}
