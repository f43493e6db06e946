/*
 * Turns the measuring dialog's calls into changes of model_ and answers them in JSON, mostly with
 * a fresh State(), so the page need not keep a copy in step. A run goes through Start(), which
 * lists the jobs, and Measured(), which takes their results by position. Between the two, jobs_
 * remembers how many results are due. Applied() hands the finished measurement over as a C++
 * value, not through JSON.
 */
#include "web/bindings/measure_dialog_json.h"

#include <utility>
#include <vector>

#include "calc/input_ranges.h"
#include "calc/text_format.h"
#include "media/result_json.h"
#include "web/bindings/json_text.h"

namespace {

using nlohmann::json;

// A row without a choice of streams gets null there, which the page can tell from a choice with an
// empty list of names.
json RowJson(const planner::RecordingRow& row, const std::optional<planner::StreamChoice>& streams) {
  json choice = nullptr;
  if (streams) choice = {{"names", streams->names}, {"chosen", streams->chosen}};
  return {{"fileName", row.fileName},
          {"shownPath", row.shownPath},
          {"hours", row.hours},
          // As the window's input shows them.
          {"hoursText", FormatFixed(row.hours, kRecordingHoursRange.decimals)},
          {"state", row.state ? json(*row.state) : json(nullptr)},
          {"figures", row.figures},
          {"container", row.container},
          {"streams", std::move(choice)}};
}

// Only whether there is something to apply crosses to the page; the figures stay in the model
// until Applied() fetches them.
json OfferJson(const planner::MeasurementOffer& offer) {
  return {{"offerAudio", offer.offerAudio},
          {"settingsText", offer.settingsText},
          {"notesText", offer.notesText},
          {"canApply", offer.toApply.has_value()}};
}

}  // namespace

MeasureDialogJson::MeasureDialogJson(std::string currentResolution, std::string date)
    : model_(std::move(currentResolution), std::move(date)) {}

json MeasureDialogJson::State() const {
  json rows = json::array();
  for (std::size_t row = 0; row < model_.RowCount(); ++row)
    rows.push_back(RowJson(model_.Row(row), model_.StreamChoiceOf(row)));
  const planner::RecordingsSummary summary = model_.Summary();
  const auto question = model_.CloseQuestion();
  return {{"rows", std::move(rows)},
          {"measuring", model_.Measuring()},
          {"averageText", summary.averageText},
          {"includeAudio", model_.IncludeAudio()},
          {"offer", OfferJson(summary.offer)},
          {"closeQuestion", question ? page_json::QuestionJson(*question) : json(nullptr)}};
}

json MeasureDialogJson::Add(const json& sources) {
  std::vector<planner::RecordingSource> added;
  if (sources.is_array()) {
    for (const json& source : sources) {
      // An entry that is no object or has no path is skipped and the others are still added. A
      // missing shownPath falls back to the path.
      if (!source.is_object()) continue;
      const std::string path = page_json::TextOf(source, "path", "");
      if (!path.empty()) added.push_back({path, page_json::TextOf(source, "shownPath", path)});
    }
  }
  model_.Add(added);
  return State();
}

json MeasureDialogJson::Remove(std::size_t row) {
  const std::optional<std::size_t> selected = model_.Remove(row);
  return {{"selected", selected ? json(*selected) : json(nullptr)}, {"state", State()}};
}

json MeasureDialogJson::TypeHours(std::size_t row, double hours) {
  model_.TypeHours(row, hours);
  return State();
}

json MeasureDialogJson::Start() {
  json jobs = json::array();
  const std::vector<planner::RecordingJob> started = model_.StartMeasuring();
  for (const planner::RecordingJob& job : started) {
    const media::MeasureOptions& options = job.options;
    // Streams count from 0 in the options and from 1 in the job, so index 0 goes out as 1; null
    // means no stream was chosen.
    jobs.push_back({{"path", job.path},
                    {"videoStream", options.videoStream ? json(*options.videoStream + 1) : json(nullptr)},
                    {"frameRate", options.frameRate ? json(*options.frameRate) : json(nullptr)}});
  }
  // A start that yields no jobs leaves the count alone, as results of an earlier run may still be
  // due.
  if (!started.empty()) jobs_ = started.size();
  return {{"jobs", std::move(jobs)}, {"state", State()}};
}

json MeasureDialogJson::Measured(const std::string& resultsJson, const std::string& reason,
                                 bool cancelled) {
  // Results that arrive when nothing is being measured are dropped.
  if (!model_.Measuring()) return State();
  // Text that cannot be read counts as no results, so every job then gets the reason.
  std::vector<media::MeasureResult> results =
      media::ResultsOfJson(resultsJson).value_or(std::vector<media::MeasureResult>{});
  // This can only shorten the list. With 3 jobs, 5 results are cut to 3, while 1 result is
  // followed by 2 copies of the stopped error, so the model gets one per job.
  results.resize(std::min(results.size(), jobs_));
  const media::MeasureError stopped{
      cancelled ? media::MeasureFailure::Cancelled : media::MeasureFailure::Unavailable, reason};
  while (results.size() < jobs_) results.emplace_back(stopped);
  model_.Measured(results);
  jobs_ = 0;
  return State();
}

json MeasureDialogJson::ChooseStream(std::size_t row, std::size_t position) {
  // The model's answer is taken before State() is built, so the state already shows the new
  // choice.
  const bool again = model_.ChooseStream(row, position);
  return {{"again", again}, {"state", State()}};
}

json MeasureDialogJson::SetRawFrameRate(std::optional<double> framesPerSecond) {
  const bool again = model_.SetRawFrameRate(framesPerSecond);
  return {{"again", again}, {"state", State()}};
}

json MeasureDialogJson::SetIncludeAudio(bool include) {
  model_.SetIncludeAudio(include);
  return State();
}

std::optional<planner::AppliedMeasurement> MeasureDialogJson::Applied() const {
  return model_.Summary().offer.toApply;
}
