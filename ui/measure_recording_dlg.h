#pragma once
// "Measure from Recording": the window's view of planner::MeasureRecordingModel. It shows the
// recordings of one camera with the hours each stands for, their figures, the average and what
// the configuration takes from them, and measures them on a worker thread. Apply is the default
// button while there is a measurement to apply and closes it accepted; the editor then takes
// Applied(). Closing with a measurement not applied asks first.
#include <QDialog>
#include <QStringList>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "media/measure_recording.h"
#include "planner/measure_recording_model.h"

class Desktop;
class MeasurementOfferPanel;
class QComboBox;
class QDoubleSpinBox;
class QHBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;
class RecordingMeasurer;

class MeasureRecordingDlg : public QDialog {
  Q_OBJECT

 public:
  // Measures the paths at once; the current resolution is kept when it has the measured size.
  MeasureRecordingDlg(const QStringList& paths, std::string currentResolution, Desktop& desktop,
                      QWidget* parent = nullptr);
  ~MeasureRecordingDlg() override;

  static QString Title();
  // The file choice for recordings, with the filters of video files; it starts in the folder
  // of the recordings chosen last.
  static QStringList ChooseRecordings(Desktop& desktop, QWidget* owner);

  const planner::MeasureRecordingModel& Model() const { return model_; }
  // What the editor takes; set once Apply was clicked.
  const std::optional<planner::AppliedMeasurement>& Applied() const { return applied_; }

  // Close, Escape and the close box: a measurement still running is cancelled; one that was
  // not applied is given up only when the user says so.
  void reject() override;

 private:
  void BuildUi();
  QHBoxLayout* BuildListRow();
  QHBoxLayout* BuildChoiceRow();
  void Connect();
  void AddRecordings(const QStringList& paths);
  void RemoveSelected();
  void OnHoursTyped(int row, double hours);
  void MeasureWaiting();
  void OnFinished(const std::vector<media::MeasureResult>& results);
  void ShowTable();
  void ShowRow(int row);
  void ShowHours();
  void ShowSummary();
  void SetMeasuring(bool measuring);
  void ShowStreamChoice();
  void ChooseStream(int position);
  void SetRawFrameRate(double rate);
  void Apply();
  // Room for five recordings without scrolling.
  void KeepRoomForRows();

  Desktop& desktop_;
  planner::MeasureRecordingModel model_;
  std::optional<planner::AppliedMeasurement> applied_;
  std::unique_ptr<RecordingMeasurer> measurer_;

  // Widgets are owned by their Qt parents.
  QTableWidget* table_ = nullptr;
  QLabel* averageLabel_ = nullptr;
  MeasurementOfferPanel* offerPanel_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QPushButton* cancelMeasureButton_ = nullptr;
  QPushButton* addButton_ = nullptr;
  QPushButton* removeButton_ = nullptr;
  QLabel* streamLabel_ = nullptr;
  QComboBox* streamCombo_ = nullptr;
  QDoubleSpinBox* rawRateSpin_ = nullptr;
};
