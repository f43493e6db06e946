#pragma once
// The record of where a measured bit-rate came from, kept with the configuration: built from
// the measured recordings (or the camera's stream) for both measuring dialogs, the window's and
// the page's.
#include <span>
#include <string>

#include "calc/bitrate_measurement.h"
#include "calc/day_average.h"
#include "media/recording_figures.h"

namespace planner {

struct MeasuredFile {
  std::string fileName;  // without its folder; a camera's host
  double hours = 0;
  const media::RecordingFigures* figures = nullptr;
};

// Today's local date as "YYYY-MM-DD".
std::string TodaysDate();

// Every file that stands for some hours with its figures, measured on date, and the day's
// average and peak, with the day's audio where includeAudio and there is audio; nothing when
// the record would not pass IsPlausible (a name a plan file could not hold back, say).
BitRateMeasurement MeasurementRecord(std::span<const MeasuredFile> files, const DayAverage& day,
                                     const std::string& date, bool includeAudio);

}  // namespace planner
