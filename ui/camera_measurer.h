#pragma once
// Reads a camera's stream on a worker thread, so that the window keeps painting and Cancel
// keeps working; progress and the result come back as queued signals.
#include <QObject>
#include <atomic>
#include <thread>

#include "media/measure_camera.h"

class CameraMeasurer : public QObject {
  Q_OBJECT

 public:
  explicit CameraMeasurer(QObject* parent = nullptr);
  // Cancels a measurement that still runs and waits for it to stop.
  ~CameraMeasurer() override;

  // Ignored while a measurement runs; the progress callback of the options is replaced.
  void Start(media::CameraOptions options);
  // The camera stops at its next packet or wait, with the figures so far.
  void Cancel() { cancelled_ = true; }
  bool Running() const { return running_; }

 signals:
  void Progress(double done);  // the part of the duration read, 0 to 1
  void Finished(const media::CameraResult& result);

 private:
  std::atomic<bool> cancelled_ = false;
  bool running_ = false;
  // A thread of its own, joined here: Qt's shared pool would outlive the dialog.
  std::jthread worker_;
};
