#pragma once
// "Measure from Camera": reads a camera's live stream (rtsp:// or rtsps://) for a chosen time
// and shows the same figures as a recording gives, and what the configuration takes from them.
// Apply closes it accepted; the editor then sets its inputs from Settings() and keeps
// Measurement(), which holds the address without the user and password.
#include <QDialog>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "calc/bitrate_measurement.h"
#include "calc/measured_settings.h"
#include "media/measure_camera.h"

class CameraMeasurer;
class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;

class MeasureCameraDlg : public QDialog {
  Q_OBJECT

 public:
  explicit MeasureCameraDlg(std::string currentResolution, QWidget* parent = nullptr);
  ~MeasureCameraDlg() override;

  static QString Title();

  const MeasuredSettings& Settings() const { return settings_; }
  const BitRateMeasurement& Measurement() const { return measurement_; }
  const std::optional<media::CameraResult>& Result() const { return result_; }

  // For tests: a shorter time than the user's 10 s at least, and shorter limits.
  void OverrideLimits(std::chrono::milliseconds duration, std::chrono::milliseconds answer,
                      std::chrono::milliseconds silence);

  // Close and Escape: a measurement still running is cancelled.
  void reject() override;

 private:
  void BuildUi();
  void StartMeasuring();
  void MoveCredentialsToFields();
  void OnFinished(const media::CameraResult& result);
  void ShowFigures();
  void SetMeasuring(bool measuring);

  const std::string currentResolution_;
  std::unique_ptr<CameraMeasurer> measurer_;
  std::optional<media::CameraResult> result_;
  MeasuredSettings settings_;
  BitRateMeasurement measurement_;
  std::optional<std::chrono::milliseconds> duration_;
  std::chrono::milliseconds answerLimit_ = media::kCameraAnswerLimit;
  std::chrono::milliseconds silenceLimit_ = media::kCameraSilenceLimit;

  // Widgets are owned by their Qt parents.
  QLineEdit* addressEdit_ = nullptr;
  QLineEdit* userEdit_ = nullptr;
  QLineEdit* passwordEdit_ = nullptr;
  QSpinBox* durationSpin_ = nullptr;
  QCheckBox* udpCheck_ = nullptr;
  QCheckBox* includeAudioCheck_ = nullptr;
  QPushButton* measureButton_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
  QLabel* figuresLabel_ = nullptr;
  QLabel* settingsLabel_ = nullptr;
  QLabel* notesLabel_ = nullptr;
  QPushButton* applyButton_ = nullptr;
};
