/*
 * Keeps a list of recordings and turns it into rows, jobs to measure and one average over the day.
 * An entry without a result is waiting: StartMeasuring makes jobs of the waiting ones and notes
 * their positions, and Measured stores the results by those positions. The positions must hold in
 * between, so Remove does nothing while measuring, and Add only appends. Choosing another stream
 * or raw frame rate clears results, which makes those entries wait again. Summary averages only
 * when every entry has figures and the hours pass their check.
 */
#include "planner/measure_recording_model.h"

#include <algorithm>
#include <utility>

#include "calc/measure_texts.h"
#include "calc/text_format.h"
#include "planner/texts.h"

namespace planner {

namespace {

std::string Kbps(double kbps) { return FormatFixed(kbps, 0) + " kbps"; }

// "clips/day.mp4" gives "day.mp4"; a path without a slash is the name itself.
std::string FileNameOf(const std::string& shownPath) {
  const size_t slash = shownPath.find_last_of('/');
  return slash == std::string::npos ? shownPath : shownPath.substr(slash + 1);
}

// A raw stream's rate says where it came from; a container's times need no word.
std::string RateSource(media::FrameRateSource source) {
  switch (source) {
    case media::FrameRateSource::StreamTiming:
      return " (stream timing)";
    case media::FrameRateSource::Given:
      return " (given)";
    case media::FrameRateSource::Times:
      break;
  }
  return {};
}

std::vector<std::string> FigureCells(const media::RecordingFigures& figures) {
  const media::VideoFigures& video = figures.video;
  const std::string picture = video.width > 0 && video.height > 0
                                  ? std::to_string(video.width) + " x " + std::to_string(video.height)
                                  : "unknown";
  return {video.codec,
          picture,
          FormatFixed(video.frameRate, 2) + " fps" + RateSource(video.frameRateSource),
          DurationText(video.durationSeconds),
          Kbps(video.averageKbps),
          Kbps(video.peakKbps),
          figures.audio ? Kbps(figures.audio->averageKbps) : "none"};
}

std::string StateOf(const std::optional<media::MeasureResult>& result) {
  if (!result) return "Waiting to be measured";
  // Only for a recording without figures, as Row ensures: std::get throws if the result holds
  // figures instead of an error.
  const auto& error = std::get<media::MeasureError>(*result);
  std::string state = "Cannot be measured: " + error.reason;
  // These words continue the reason's own sentence with the name of the input where the rate is
  // given, so that reason has to be worded to run on into them.
  if (error.failure == media::MeasureFailure::NeedsFrameRate)
    state += " in Frame rate of raw streams";
  return state;
}

// Unknown or negative sizes go in as 0, since a negative number would turn huge in the unsigned
// fields.
MeasuredVideo VideoOf(const std::string& name, const media::RecordingFigures& figures,
                      double hours) {
  const media::VideoFigures& video = figures.video;
  return {name,
          video.codec,
          static_cast<uint32_t>(std::max(video.width, 0)),
          static_cast<uint32_t>(std::max(video.height, 0)),
          video.frameRate,
          hours};
}

}  // namespace

MeasureRecordingModel::MeasureRecordingModel(std::string currentResolution, std::string date)
    : currentResolution_(std::move(currentResolution)), date_(std::move(date)) {}

// Null for a waiting recording and for a failed one alike; code that must tell them apart looks at
// the result itself. The pointer leads into the entry, so it ends when the result is reset or the
// list changes.
const media::RecordingFigures* MeasureRecordingModel::FiguresOf(const Recording& recording) {
  return recording.result ? std::get_if<media::RecordingFigures>(&*recording.result) : nullptr;
}

void MeasureRecordingModel::Add(const std::vector<RecordingSource>& sources) {
  // Nothing looks for duplicates: the same file added twice becomes two entries, each with its own
  // hours.
  for (const RecordingSource& source : sources)
    recordings_.push_back({source, FileNameOf(source.shownPath), 0, {}, {}, {}});
  ShareOutHours();
}

std::optional<size_t> MeasureRecordingModel::Remove(size_t row) {
  if (row >= recordings_.size()) return std::nullopt;
  // Erasing now would shift the later entries and send their results to the wrong recordings, so
  // the row stays and remains the selected one.
  if (Measuring()) return row;
  recordings_.erase(recordings_.begin() + static_cast<std::ptrdiff_t>(row));
  ShareOutHours();
  if (recordings_.empty()) return std::nullopt;
  // Of three rows, removing row 0 selects 0, the entry that moved up; removing row 2 gives min(2,
  // 1) = 1, the new last one.
  return std::min(row, recordings_.size() - 1);
}

void MeasureRecordingModel::TypeHours(size_t row, double hours) {
  if (row >= recordings_.size()) return;
  // Taken unchecked; hours that do not work out are reported by Summary.
  recordings_[row].typedHours = hours;
  ShareOutHours();
}

void MeasureRecordingModel::ShareOutHours() {
  std::vector<std::optional<double>> typed;
  for (const Recording& recording : recordings_) typed.push_back(recording.typedHours);
  // The leading :: picks the free function; the bare name would find this member. It has to return
  // one value per entry, in the same order, for the loop below.
  const std::vector<double> hours = ::ShareOutHours(typed);
  for (size_t i = 0; i < recordings_.size(); ++i) recordings_[i].hours = hours[i];
}

std::vector<double> MeasureRecordingModel::Hours() const {
  std::vector<double> hours;
  for (const Recording& recording : recordings_) hours.push_back(recording.hours);
  return hours;
}

std::vector<RecordingJob> MeasureRecordingModel::StartMeasuring() {
  std::vector<RecordingJob> jobs;
  if (Measuring()) return jobs;
  for (size_t i = 0; i < recordings_.size(); ++i) {
    // An error counts as a result too, so a failed recording is not tried again until something
    // clears it.
    if (recordings_[i].result) continue;
    // Grows in step with the jobs: job k belongs to the recording at measuring_[k]. With results
    // on entries 0 and 2 of four, it becomes {1, 3}.
    measuring_.push_back(i);
    RecordingJob job{recordings_[i].source.path, {}};
    job.options.videoStream = recordings_[i].videoStream;
    job.options.frameRate = rawFrameRate_;
    jobs.push_back(std::move(job));
  }
  return jobs;
}

void MeasureRecordingModel::Measured(const std::vector<media::MeasureResult>& results) {
  // With fewer results than jobs, the remaining recordings go on waiting; surplus results are
  // ignored.
  for (size_t i = 0; i < results.size() && i < measuring_.size(); ++i)
    recordings_[measuring_[i]].result = results[i];
  // Ends the measuring even when no results came, so an empty list is enough to unlock the model
  // after a run that gave none.
  measuring_.clear();
}

bool MeasureRecordingModel::ChooseStream(size_t row, size_t position) {
  if (Measuring() || row >= recordings_.size()) return false;
  Recording& recording = recordings_[row];
  const media::RecordingFigures* figures = FiguresOf(recording);
  // The choices are the streams the last measurement listed, so a waiting or failed recording has
  // none to choose from.
  if (figures == nullptr || position >= figures->videoStreams.size() ||
      figures->measuredStream == position)
    return false;
  recording.videoStream = position;
  // From here on the figures pointer above is dangling, as it led into this result.
  recording.result.reset();
  return true;
}

bool MeasureRecordingModel::SetRawFrameRate(std::optional<double> framesPerSecond) {
  // Written as "not above 0" so that NaN counts as not given, along with 0 and negative rates; a
  // test for "<= 0" would let NaN through, and NaN never equals the stored rate below.
  if (framesPerSecond && !(*framesPerSecond > 0)) framesPerSecond.reset();
  if (framesPerSecond == rawFrameRate_ || Measuring()) return false;
  rawFrameRate_ = framesPerSecond;
  bool again = false;
  for (Recording& recording : recordings_) {
    if (!recording.result) continue;
    const auto* error = std::get_if<media::MeasureError>(&*recording.result);
    const media::RecordingFigures* figures = FiguresOf(recording);
    // Going from 25 to 30, say, clears a raw stream that was measured with 25 and one that failed
    // for want of a rate. Figures whose rate came from packet times or stream timing do not depend
    // on it and stay.
    if ((error != nullptr && error->failure == media::MeasureFailure::NeedsFrameRate) ||
        (figures != nullptr && figures->video.frameRateSource == media::FrameRateSource::Given)) {
      recording.result.reset();
      again = true;
    }
  }
  return again;
}

RecordingRow MeasureRecordingModel::Row(size_t row) const {
  // A row past the end throws std::out_of_range here, unlike in the other methods that take a row.
  const Recording& recording = recordings_.at(row);
  RecordingRow shown{recording.fileName, recording.source.shownPath, recording.hours, {}, {}, {}};
  if (const media::RecordingFigures* figures = FiguresOf(recording)) {
    shown.figures = FigureCells(*figures);
    shown.container = figures->container;
  } else {
    shown.state = StateOf(recording.result);
  }
  return shown;
}

std::optional<StreamChoice> MeasureRecordingModel::StreamChoiceOf(size_t row) const {
  if (row >= recordings_.size()) return std::nullopt;
  const media::RecordingFigures* figures = FiguresOf(recordings_[row]);
  if (figures == nullptr || figures->videoStreams.size() < 2) return std::nullopt;
  StreamChoice choice;
  for (const media::VideoStreamName& stream : figures->videoStreams)
    choice.names.push_back(stream.name);
  choice.chosen = figures->measuredStream;
  return choice;
}

// What the average counts: the recordings with hours, the audio over the whole day, those left
// out, the parts of a file that hold no packets, a file cut short and the joins of files.
std::string MeasureRecordingModel::CountedText(const DayAverage& day) const {
  std::string audio = "none";
  if (day.audioKbps) {
    audio = Kbps(*day.audioKbps);
    // With 24 hours counted and audio in 12 of them, the text adds that the rate is spread over
    // the day; when audio covers all the hours, the plain rate says enough.
    if (day.audioHours < day.hours) {
      audio += " over the day (" + FormatGeneral(day.audioHours, 4) + " of its " +
               FormatGeneral(day.hours, 4) + " hours with audio)";
    }
  }
  std::string text = "Time-weighted average of " +
                     (day.counted == 1 ? std::string("1 recording")
                                       : std::to_string(day.counted) + " recordings") +
                     " over " + FormatGeneral(day.hours, 4) + " hours: " + Kbps(day.averageKbps) +
                     ", peak " + Kbps(day.peakKbps) +
                     " (busiest second of any recording), audio " + audio;
  // These are positions among the shares, which Summary builds one per recording in list order, so
  // they index the recordings directly.
  for (const size_t left : day.notCounted)
    text += "\n" + recordings_[left].fileName + " stands for 0 hours and is not counted.";
  for (const Recording& recording : recordings_) {
    // Dereferenced without a check, because Summary returns early if any recording lacks figures.
    // Recordings of 0 hours get their notes here as well.
    const media::RecordingFigures& figures = *FiguresOf(recording);
    const media::PacketCoverage& coverage = figures.coverage;
    const std::string covered = CoverageText(coverage.fileBytes, coverage.coveredBytes,
                                             coverage.seconds, coverage.coveredSeconds);
    if (!covered.empty()) text += "\n" + recording.fileName + ": the figures cover " + covered + '.';
    for (const std::string& note :
         {CutText(coverage.fileBytes, coverage.describedBytes, coverage.seconds,
                  coverage.describedSeconds),
          JoinsText(figures.video.jumpsAtSeconds)}) {
      if (!note.empty()) text += "\n" + recording.fileName + ": " + note + '.';
    }
  }
  return text;
}

RecordingsSummary MeasureRecordingModel::Summary() const {
  if (Measuring()) return {"Measuring...", {}};
  if (recordings_.empty()) return {"Add the recordings of the camera to measure them.", {}};
  std::vector<RecordingShare> shares;
  std::vector<MeasuredVideo> videos;  // those counted
  std::vector<MeasuredFile> files;
  for (const Recording& recording : recordings_) {
    const media::RecordingFigures* figures = FiguresOf(recording);
    if (figures == nullptr) {
      return {recording.fileName + " could not be measured; remove it to average the others.",
              {}};
    }
    shares.push_back({figures, recording.hours});
    // A recording of 0 hours is left out of the videos but keeps its place in shares and files;
    // skipping it there would shift the positions that name the recordings not counted.
    if (recording.hours > 0) videos.push_back(VideoOf(recording.fileName, *figures, recording.hours));
    files.push_back({recording.fileName, recording.hours, figures});
  }
  // Checked before averaging, since typed hours arrive here as they were entered.
  if (const auto problem = HoursProblem(Hours(), recordings_.size()))
    return {"Hours per day: " + *problem + '.', {}};
  const DayAverage day = AverageOverDay(shares);
  return {CountedText(day),
          OfferOf({videos, files, day}, includeAudio_, currentResolution_, date_)};
}

std::optional<Question> MeasureRecordingModel::CloseQuestion() const {
  // While measuring, or when Summary has only a problem to report, the offer it returns is an
  // empty one.
  return Summary().offer.CloseQuestion(texts::kMeasureRecordingCaption);
}

}  // namespace planner
