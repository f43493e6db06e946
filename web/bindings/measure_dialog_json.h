#pragma once
// The page's "Measure from Recording": planner::MeasureRecordingModel in JSON. The page measures
// the jobs it is given in the media module and hands back each result as media::ResultsJson
// gives it; everything it shows comes from State().
//
//   State  {rows: [{fileName, shownPath, hours, hoursText, state (text or null), figures: [7 texts],
//           container, streams: {names, chosen} or null}], measuring, averageText,
//           includeAudio, offer: {offerAudio, settingsText, notesText, canApply},
//           closeQuestion (Question or null)}
//   Jobs   [{path, videoStream (from 1) or null, frameRate or null}]
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "planner/measure_recording_model.h"

class MeasureDialogJson {
 public:
  using json = nlohmann::json;

  MeasureDialogJson(std::string currentResolution, std::string date);

  json State() const;
  // [{path, shownPath}]: path is what the page names the file by in a job.
  json Add(const json& sources);
  json Remove(std::size_t row);  // {selected (row or null), state}
  json TypeHours(std::size_t row, double hours);
  json Start();  // {jobs, state}
  // The results of the jobs of the last Start() (fewer where measuring stopped); the jobs
  // without one get the reason, as cancelled or as a module that could not measure.
  json Measured(const std::string& resultsJson, const std::string& reason, bool cancelled);
  json ChooseStream(std::size_t row, std::size_t position);  // {again, state}
  json SetRawFrameRate(std::optional<double> framesPerSecond);  // {again, state}
  json SetIncludeAudio(bool include);
  // What Apply gives the editor's record, none while there is nothing to apply.
  std::optional<planner::AppliedMeasurement> Applied() const;

 private:
  planner::MeasureRecordingModel model_;
  std::size_t jobs_ = 0;
};
