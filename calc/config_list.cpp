/*
 * Renders a configuration as one row of list text and finds the cells whose values need mending.
 * Columns are addressed by bare numbers, so the switch in CellText, the two column lookups, the
 * storage column's 2 and the order of kConfigListColumns must agree; moving a column means
 * changing them together. Marking and tips use the same validation results and lookups, which
 * keeps a marked cell and its explanation in step.
 */
#include "calc/config_list.h"

#include <algorithm>

#include "calc/config_name.h"
#include "calc/editor_rules.h"
#include "calc/plan_validation.h"
#include "calc/storage_capacity.h"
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
      // Widened before adding 1, so the largest uint32_t row does not wrap round to 0.
      return std::to_string(uint64_t{row} + 1);
    case 1:
      return std::string(TrimmedConfigName(c.ConfigName));
    case 2:
      return StoragePerDayShown(c);
    case 3:
      return c.NumberShown(&ConfigData::NumberOfCamera);
    case 4:
      return c.VidResolution;
    case 5:
      return c.NumberShown(&ConfigData::FrameRate);
    case 6:
      return c.VidEncoding;
    case 7:
      return c.NumberShown(&ConfigData::VideoBitRate) + " kbps";
    case 8:
      // A mode outside the vocabulary has no summary: it is shown as written.
      if (!c.GetRecordingModeSummary(text)) text = c.RecordingMode;
      return text;
    case 9:
      // A switch text that is neither yes nor no is shown raw after the count, as in "5, maybe",
      // so the odd value stays visible.
      if (!c.GetAlarmSummary(text))
        text = c.NumberShown(&ConfigData::AlarmsPerHours) + ", " + c.SaveAlarmImageEnabled;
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
  // Reached only by a value that matches no case. With no default label, a compiler can warn when
  // a new input is not given a column.
  return 0;
}

std::string StoragePerDayShown(const ConfigData& config) {
  // The problem is checked first because a number that could not be read is held as 0, and the
  // formulas would turn that into a believable figure.
  if (const auto problem = FigureProblem(config)) return NoFigureText(problem->Short());
  std::string text;
  config.FormatStoragePerDay(text);
  return text;
}

size_t ConfigListColumnOfChoice(std::string ConfigData::*field) {
  if (field == &ConfigData::VidResolution) return 4;
  if (field == &ConfigData::VidEncoding) return 6;
  if (field == &ConfigData::RecordingMode) return 8;
  if (field == &ConfigData::SaveAlarmImageEnabled) return 9;
  if (field == &ConfigData::MetaDataRecordingEnabled) return 10;
  // Also the answer for any field not tested above, so a new choice shown elsewhere needs its own
  // line.
  return 11;  // the motion history's switch and grid
}

std::vector<size_t> OutOfRangeColumns(const ConfigData& config) {
  if (HasFigure(config)) return {};
  // The storage column is marked whenever there is no figure, whichever value is the cause.
  std::vector<size_t> columns{2};
  const auto mark = [&columns](size_t column) {
    // Several inputs share a column: bad pre-alarm and post-alarm durations both map to 8, which
    // must be listed once.
    if (std::find(columns.begin(), columns.end(), column) == columns.end())
      columns.push_back(column);
  };
  for (const NumberOutsideRange& number : NumbersOutsideRanges(config))
    mark(ConfigListColumnOf(number.input));
  for (const ChoiceOutside& choice : ChoicesOutside(config))
    mark(ConfigListColumnOfChoice(choice.field));
  // Numbers are marked before choices, so a bad motion frame rate and a bad encoding arrive as 2,
  // 11, 6 and leave as 2, 6, 11.
  std::sort(columns.begin(), columns.end());
  return columns;
}

std::string OutOfRangeCellTip(const ConfigData& config, size_t column) {
  std::string tip;
  const auto line = [&tip](const PlanValueProblem& problem) {
    if (!tip.empty()) tip += "\n";
    tip += problem.Text();
  };
  // No input maps to the storage column, so the loops below would find nothing for it; it gets the
  // single problem that withholds the figure.
  if (column == 2) {
    if (const auto problem = FigureProblem(config)) line(*problem);
    return tip;
  }
  for (const NumberOutsideRange& number : NumbersOutsideRanges(config)) {
    if (ConfigListColumnOf(number.input) == column) line(number.problem);
  }
  for (const ChoiceOutside& choice : ChoicesOutside(config)) {
    if (ConfigListColumnOfChoice(choice.field) == column) line(choice.problem);
  }
  return tip;
}
