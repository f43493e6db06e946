#pragma once
// "Measure from Camera": the window's view of planner::MeasureCameraModel. It reads a camera's
// live stream (rtsp:// or rtsps://) on a worker thread for a chosen time and shows the same
// figures as a recording gives, and what the configuration takes from them. Apply is the
// default button while there is a measurement to apply (Measure before) and closes it
// accepted; the editor then takes Applied(), which holds the address without the user and
// password. Closing with a measurement not applied asks first. The address (without user and
// password) and the duration are kept for the next time in the run.
#include <QDialog>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "media/measure_camera.h"
#include "planner/measure_camera_model.h"

class CameraMeasurer;
class Desktop;
class MeasurementOfferPanel;
class QCheckBox;
class QFormLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;

class MeasureCameraDlg : public QDialog {
  Q_OBJECT

 public:
  // last: what the fields start with, and where the address and duration are kept on closing.
  MeasureCameraDlg(std::string currentResolution, Desktop& desktop,
                   planner::LastCameraChoice& last, QWidget* parent = nullptr);
  ~MeasureCameraDlg() override;

  static QString Title();
  // The choice the program's dialogs share for as long as it runs.
  static planner::LastCameraChoice& LastChoiceOfTheRun();

  const planner::MeasureCameraModel& Model() const { return model_; }
  // What the editor takes; set once Apply was clicked.
  const std::optional<planner::AppliedMeasurement>& Applied() const { return applied_; }

  // For tests: a shorter time than the user's 10 s at least, and shorter limits.
  void OverrideLimits(std::chrono::milliseconds duration, std::chrono::milliseconds answer,
                      std::chrono::milliseconds silence);

  // Close, Escape and the close box: a measurement still running is cancelled; one that was
  // not applied is given up only when the user says so.
  void reject() override;
  void done(int result) override;

 private:
  QFormLayout* BuildForm();
  QHBoxLayout* BuildMeasureRow();
  void Connect();
  planner::CameraCredentialFields Fields() const;
  void MoveCredentialsToFields();
  void StartMeasuring();
  void OnFinished(const media::CameraResult& result);
  void ShowSummary();
  void SetMeasuring(bool measuring);
  void Apply();

  Desktop& desktop_;
  planner::MeasureCameraModel model_;
  std::optional<planner::AppliedMeasurement> applied_;
  std::unique_ptr<CameraMeasurer> measurer_;
  std::optional<std::chrono::milliseconds> duration_;
  std::chrono::milliseconds answerLimit_ = media::kCameraAnswerLimit;
  std::chrono::milliseconds silenceLimit_ = media::kCameraSilenceLimit;

  // Widgets are owned by their Qt parents.
  QLineEdit* addressEdit_ = nullptr;
  QLineEdit* userEdit_ = nullptr;
  QLineEdit* passwordEdit_ = nullptr;
  QSpinBox* durationSpin_ = nullptr;
  QCheckBox* udpCheck_ = nullptr;
  QPushButton* measureButton_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
  QLabel* figuresLabel_ = nullptr;
  MeasurementOfferPanel* offerPanel_ = nullptr;
};
