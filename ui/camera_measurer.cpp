#include "ui/camera_measurer.h"

#include <QtConcurrent/QtConcurrentRun>
#include <memory>

CameraMeasurer::CameraMeasurer(QObject* parent) : QObject(parent) {}

CameraMeasurer::~CameraMeasurer() {
  cancelled_ = true;
  future_.waitForFinished();
}

void CameraMeasurer::Start(media::CameraOptions options) {
  if (running_) return;
  running_ = true;
  cancelled_ = false;
  options.progress = [this](double done) {
    QMetaObject::invokeMethod(
        this, [this, done] { emit Progress(done); }, Qt::QueuedConnection);
    return !cancelled_.load();
  };
  future_ = QtConcurrent::run([this, options = std::move(options)] {
    auto result = std::make_shared<media::CameraResult>(media::MeasureCamera(options));
    // Queued to this object's thread; dropped if the object is gone by then.
    QMetaObject::invokeMethod(
        this,
        [this, result] {
          running_ = false;
          emit Finished(*result);
        },
        Qt::QueuedConnection);
  });
}
