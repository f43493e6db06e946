#include "ui/camera_measurer.h"

#include <memory>

CameraMeasurer::CameraMeasurer(QObject* parent) : QObject(parent) {}

CameraMeasurer::~CameraMeasurer() {
  cancelled_ = true;
  if (worker_.joinable()) worker_.join();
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
  if (worker_.joinable()) worker_.join();  // the last one has finished: running_ was false
  worker_ = std::jthread([this, options = std::move(options)] {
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
