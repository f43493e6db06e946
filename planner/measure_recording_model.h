#pragma once
// "Measure from Recording" without its widgets, for the window's dialog and the page's alike:
// the recordings of one camera (a day clip and a night clip, say) with the hours of the day
// each stands for, their figures once measured, the video stream chosen per file and the frame
// rate given for raw streams, the rows and the average as shown, and what Apply gives the
// editor. Measuring is the view's: it asks StartMeasuring() what to measure and hands the
// results back to Measured(), so this model never reads a file itself.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "media/measure_recording.h"
#include "planner/measurement_offer.h"

namespace planner {

// A recording as the user chose it.
struct RecordingSource {
  std::string path;       // what the measurement opens, as the file system knows it
  std::string shownPath;  // UTF-8, as the views show it; its last part is the file's name
};

// One row of the list.
struct RecordingRow {
  std::string fileName;
  std::string shownPath;
  double hours = 0;
  // While it waits to be measured, and for a recording that cannot be: the one text across
  // the figures' cells ("Cannot be measured: REASON").
  std::optional<std::string> state;
  // Codec, picture, frame rate, duration, average, peak and audio, with a state of none.
  std::vector<std::string> figures;
  std::string container;  // the format's name, beside the codec
};

// The video streams of a file that has several, as a list of choices names them.
struct StreamChoice {
  std::vector<std::string> names;
  size_t chosen = 0;
};

// What the view measures for one recording.
struct RecordingJob {
  std::string path;
  media::MeasureOptions options;  // the stream chosen and the raw streams' rate; no progress
};

struct RecordingsSummary {
  std::string averageText;  // the time-weighted average and what it counts, or why there is none
  MeasurementOffer offer;
};

class MeasureRecordingModel {
 public:
  // currentResolution: the editor's, kept when it has the measured size; date: the day the
  // measurement is recorded on ("YYYY-MM-DD").
  MeasureRecordingModel(std::string currentResolution, std::string date);

  // Added recordings wait to be measured; the hours not typed share the day anew.
  void Add(const std::vector<RecordingSource>& sources);
  // The row to select after it: the next one, else the one before; none once the list is empty.
  std::optional<size_t> Remove(size_t row);
  // Hours typed stay as they are; the recordings of hours not typed share what they leave.
  void TypeHours(size_t row, double hours);

  // The recordings waiting, now being measured; empty when none waits or measuring goes on.
  std::vector<RecordingJob> StartMeasuring();
  // One result per job of the last StartMeasuring(), in their order.
  void Measured(const std::vector<media::MeasureResult>& results);
  bool Measuring() const { return !measuring_.empty(); }

  // A file's other video stream, measured again; false when nothing is to be measured again
  // (the stream already measured, a row that is none, measuring going on).
  bool ChooseStream(size_t row, size_t position);
  // The frame rate of raw streams without timing information (none: not given); true when
  // recordings that asked for it, or took the one given before, wait to be measured again.
  bool SetRawFrameRate(std::optional<double> framesPerSecond);
  void SetIncludeAudio(bool include) { includeAudio_ = include; }
  bool IncludeAudio() const { return includeAudio_; }

  size_t RowCount() const { return recordings_.size(); }
  RecordingRow Row(size_t row) const;
  std::vector<double> Hours() const;
  // None unless the row's file was measured and has several video streams.
  std::optional<StreamChoice> StreamChoiceOf(size_t row) const;
  RecordingsSummary Summary() const;
  // What closing asks while there is a measurement to apply.
  std::optional<Question> CloseQuestion() const;

 private:
  struct Recording {
    RecordingSource source;
    std::string fileName;
    double hours = 0;
    std::optional<double> typedHours;            // none: a share of what the typed ones leave
    std::optional<media::MeasureResult> result;  // none while it waits to be measured
    std::optional<size_t> videoStream;           // chosen among several; the first if none
  };
  static const media::RecordingFigures* FiguresOf(const Recording& recording);
  void ShareOutHours();
  std::string CountedText(const DayAverage& day) const;

  std::string currentResolution_;
  std::string date_;
  std::vector<Recording> recordings_;
  std::vector<size_t> measuring_;  // the positions of the recordings being measured
  std::optional<double> rawFrameRate_;
  bool includeAudio_ = true;
};

}  // namespace planner
