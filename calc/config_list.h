#pragma once
// What the configuration list shows: its columns and the cells of one configuration's row.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "calc/config_data.h"
#include "calc/editor_rules.h"

struct ConfigListColumn {
  std::string_view heading;
  int widthPixels;
};

inline constexpr std::array<ConfigListColumn, 12> kConfigListColumns = {{
    {"Sr No", 45},
    {"Name", 100},
    {"Storage Requirement Per Day", 160},
    {"Cameras", 60},
    {"Resolution", 140},
    {"Framerate", 65},
    {"Encoding", 70},
    {"Bitrate", 70},
    {"Recording Mode", 150},
    {"Alarms per hour", 150},
    {"Video Analytics MetaData", 150},
    {"Motion History Recording", 150},
}};

inline constexpr size_t kConfigListNameColumn = 1;

// "Enabled" for exactly "Yes", "Disabled" for anything else.
std::string EnabledText(std::string_view switchText);

// The text of one cell (column < kConfigListColumns.size()) of the list row at index row
// (from 0) showing config; an unknown column gives an empty text. The name is shown without the
// white space around it, the counts as the file writes them ("-5").
std::string ConfigListCell(uint32_t row, const ConfigData& config, size_t column);

// The cells of the list row at index row (from 0) showing config.
std::array<std::string, kConfigListColumns.size()> ConfigListRow(uint32_t row,
                                                                 const ConfigData& config);

// The column that shows an input's value (the summaries hold several).
size_t ConfigListColumnOf(NumericInput input);

// The storage per day as every view of a configuration shows it: its figure, or what the figure
// waits for ("no figure: Number of Cameras is -5").
std::string StoragePerDayShown(const ConfigData& config);

// The column that shows a choice.
size_t ConfigListColumnOfChoice(std::string ConfigData::*field);

// The columns, left to right, that show a value outside its input's range or choices, with the
// storage per day that it keeps from a figure: only a file can bring one, and the list marks it.
std::vector<size_t> OutOfRangeColumns(const ConfigData& config);

// What a marked cell's tip says: each value of the column as Load names it; for the storage per
// day, the value that keeps it from a figure.
std::string OutOfRangeCellTip(const ConfigData& config, size_t column);
