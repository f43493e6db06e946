#include "calc/config_list.h"

#include "calc/config_name.h"
#include "calc/editor_rules.h"
#include "calc/text_format.h"
#include "calc/vocabularies.h"

std::string EnabledText(std::string_view switchText) {
  return switchText == kYes ? "Enabled" : "Disabled";
}

namespace {

std::string CellText(uint32_t row, const ConfigData& c, size_t column) {
  std::string text;
  switch (column) {
    case 0:
      return std::to_string(uint64_t{row} + 1);
    case 1:
      return std::string(TrimmedConfigName(c.ConfigName));
    case 2:
      c.FormatStoragePerDay(text);
      return text;
    case 3:
      return FormatCount(c.NumberOfCamera);
    case 4:
      return c.VidResolution;
    case 5:
      return FormatCount(c.FrameRate);
    case 6:
      return c.VidEncoding;
    case 7:
      return FormatCount(c.VideoBitRate) + " kbps";
    case 8:
      c.GetRecordingModeSummary(text);
      return text;
    case 9:
      c.GetAlarmSummary(text);
      return text;
    case 10:
      return EnabledText(c.MetaDataRecordingEnabled);
    case 11:
      return EnabledText(c.MotionRecordEnabled);
    default:
      return text;
  }
}

}  // namespace

// Texts from a file may hold line breaks; a row of the list is one line.
std::string ConfigListCell(uint32_t row, const ConfigData& c, size_t column) {
  return OnOneLine(CellText(row, c, column));
}

std::array<std::string, kConfigListColumns.size()> ConfigListRow(uint32_t row,
                                                                 const ConfigData& c) {
  std::array<std::string, kConfigListColumns.size()> cells;
  for (size_t column = 0; column < cells.size(); ++column) {
    cells[column] = ConfigListCell(row, c, column);
  }
  return cells;
}

size_t ConfigListColumnOf(NumericInput input) {
  switch (input) {
    case NumericInput::NumberOfCamera:
      return 3;
    case NumericInput::FrameRate:
      return 5;
    case NumericInput::VideoBitRate:
      return 7;
    case NumericInput::HoursPerDay:
    case NumericInput::PreAlarmDuration:
    case NumericInput::PostAlarmDuration:
      return 8;
    case NumericInput::AlarmsPerHours:
    case NumericInput::SaveImageForPercentAlarms:
      return 9;
    case NumericInput::MetaDataRecordFrameRate:
    case NumericInput::ObjExistancePercent:
    case NumericInput::AvgNumOfObjects:
      return 10;
    case NumericInput::MotionRecordFrameRate:
      return 11;
  }
  return 0;
}

std::vector<size_t> OutOfRangeColumns(const ConfigData& config) {
  std::vector<size_t> columns;
  for (const NumericInputLimit& limit : kNumericInputLimits) {
    if (config.*limit.field <= limit.largest) continue;
    const size_t column = ConfigListColumnOf(limit.input);
    if (columns.empty() || columns.back() != column) columns.push_back(column);
  }
  return columns;
}
