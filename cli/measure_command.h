#pragma once
// ostrel-storage measure: the bit-rates of recordings and their average over a day.
#include <optional>
#include <string>
#include <vector>

#include "cli/commands.h"

enum class MeasureFormat { Text, Json };

struct MeasureCommandOptions {
  std::vector<std::string> files;
  std::vector<double> hours;          // empty: the day divided equally
  std::optional<size_t> videoStream;  // from 1; the first when not given
  std::optional<double> frameRate;    // of raw streams without timing information
  MeasureFormat format = MeasureFormat::Text;
};

int RunMeasure(const MeasureCommandOptions& options, Console& console);
