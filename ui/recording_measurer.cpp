/*
 * Measures a batch of files on a worker thread and hands progress and results to the thread this
 * object lives in. Start launches the worker, MeasureAll goes through the paths, and a queued call
 * clears running_ and emits Finished. Only cancelled_ is shared between the threads, hence atomic;
 * running_ stays with the object's thread.
 */
#include "ui/recording_measurer.h"

#include <memory>

RecordingMeasurer::RecordingMeasurer(QObject* parent) : QObject(parent) {}

RecordingMeasurer::~RecordingMeasurer() {
  // Set before the join: the progress callback passes the flag on, so the worker can stop early
  // instead of finishing the batch.
  cancelled_ = true;
  if (worker_.joinable()) worker_.join();
}

void RecordingMeasurer::Start(std::vector<std::string> paths,
                              std::vector<media::MeasureOptions> options) {
  if (running_) return;
  running_ = true;
  cancelled_ = false;
  // Gives each path an entry, default options where the caller passed too few.
  options.resize(paths.size());
  if (worker_.joinable()) worker_.join();  // the last one has finished: running_ was false
  worker_ = std::jthread([this, paths = std::move(paths), options = std::move(options)] {
    auto results =
        std::make_shared<std::vector<media::MeasureResult>>(MeasureAll(paths, options));
    // Queued to this object's thread; dropped if the object is gone by then.
    QMetaObject::invokeMethod(
        this,
        [this, results] {
          running_ = false;
          emit Finished(*results);
        },
        Qt::QueuedConnection);
  });
}

std::vector<media::MeasureResult> RecordingMeasurer::MeasureAll(
    const std::vector<std::string>& paths, std::vector<media::MeasureOptions> allOptions) {
  std::vector<media::MeasureResult> results;
  const double count = static_cast<double>(paths.size());
  for (size_t i = 0; i < paths.size(); ++i) {
    const std::string& path = paths[i];
    if (cancelled_) {
      results.emplace_back(
          media::MeasureError{media::MeasureFailure::Cancelled, "the measurement was cancelled"});
      continue;
    }
    // Recordings finished so far: with four, the third half done reports (2 + 0.5) / 4 = 0.625.
    const double before = static_cast<double>(results.size());
    media::MeasureOptions& options = allOptions[i];
    options.progress = [this, before, count](double done) {
      QMetaObject::invokeMethod(
          this, [this, part = (before + done) / count] { emit Progress(part); },
          Qt::QueuedConnection);
      return !cancelled_.load();
    };
    results.push_back(media::MeasureFile(path, options));
  }
  return results;
}
