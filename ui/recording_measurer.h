#pragma once
// Measures recordings one after another on a worker thread, so that the window keeps painting
// and its Cancel button keeps working; progress and results come back as queued signals.
#include <QObject>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "media/measure_recording.h"

class RecordingMeasurer : public QObject {
  Q_OBJECT

 public:
  explicit RecordingMeasurer(QObject* parent = nullptr);
  // Cancels a measurement that still runs and waits for it to stop.
  ~RecordingMeasurer() override;

  // Ignored while a measurement runs. One set of options per path (the progress is set here).
  void Start(std::vector<std::string> paths, std::vector<media::MeasureOptions> options);
  // The running recording stops at its next read; the ones after it are not opened.
  void Cancel() { cancelled_ = true; }
  bool Running() const { return running_; }

 signals:
  // The part of all the recordings done, 0 to 1.
  void Progress(double done);
  // One result per path, in their order.
  void Finished(const std::vector<media::MeasureResult>& results);

 private:
  std::vector<media::MeasureResult> MeasureAll(const std::vector<std::string>& paths,
                                               std::vector<media::MeasureOptions> options);

  std::atomic<bool> cancelled_ = false;
  bool running_ = false;
  // A thread of its own, joined here: Qt's shared pool would outlive the dialog.
  std::jthread worker_;
};
