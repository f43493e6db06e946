#pragma once
// "Measure from Recording": measures recordings of one camera (a day clip and a night clip,
// say), shows each one's figures beside the hours of the day it stands for, their
// time-weighted average, and what the configuration takes from them. Apply closes it accepted;
// the editor then sets its inputs from Settings() and keeps Measurement().
#include <QDialog>
#include <QStringList>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "calc/bitrate_measurement.h"
#include "calc/measured_settings.h"
#include "media/day_average.h"
#include "media/measure_recording.h"

class Desktop;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;
class RecordingMeasurer;

class MeasureRecordingDlg : public QDialog {
  Q_OBJECT

 public:
  struct Recording {
    QString path;
    double hours = 0;
    std::optional<double> typedHours;  // none: a share of what the typed ones leave of the day
    std::optional<media::MeasureResult> result;  // none while it waits to be measured
    std::optional<size_t> videoStream;            // chosen among several; the first if none
  };

  // Measures the paths at once; the current resolution is kept when it has the measured size.
  MeasureRecordingDlg(const QStringList& paths, std::string currentResolution, Desktop& desktop,
                      QWidget* parent = nullptr);
  ~MeasureRecordingDlg() override;

  static QString Title();
  // The file choice for recordings, with the filters of video files; it starts in the folder
  // of the recordings chosen last.
  static QStringList ChooseRecordings(Desktop& desktop, QWidget* owner);

  // What the configuration takes; complete once Apply was clicked.
  const MeasuredSettings& Settings() const { return settings_; }
  // Where the bit-rate came from, measured today; complete once Apply was clicked.
  const BitRateMeasurement& Measurement() const { return measurement_; }
  const std::vector<Recording>& Recordings() const { return recordings_; }

  // Close and Escape: a measurement still running is cancelled.
  void reject() override;

 private:
  void BuildUi();
  void AddRecordings(const QStringList& paths);
  void RemoveSelected();
  void ShareOutHours();
  void ShowHours();
  QString CountedText(const media::DayAverage& day) const;
  void MeasureWaiting();
  void OnFinished(const std::vector<media::MeasureResult>& results);
  void ShowTable();
  void ShowRow(int row);
  void ShowAverage();
  void SetMeasuring(bool measuring);
  void ShowStreamChoice();
  void ChooseStream(int position);
  void SetRawFrameRate(double rate);

  Desktop& desktop_;
  const std::string currentResolution_;
  std::vector<Recording> recordings_;
  std::vector<size_t> measuring_;  // the positions of the recordings being measured
  MeasuredSettings settings_;
  BitRateMeasurement measurement_;
  std::unique_ptr<RecordingMeasurer> measurer_;
  std::optional<double> rawFrameRate_;  // for raw streams without timing information

  // Widgets are owned by their Qt parents.
  QTableWidget* table_ = nullptr;
  QLabel* averageLabel_ = nullptr;
  QLabel* settingsLabel_ = nullptr;
  QCheckBox* includeAudioCheck_ = nullptr;
  QLabel* notesLabel_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QPushButton* cancelMeasureButton_ = nullptr;
  QPushButton* addButton_ = nullptr;
  QPushButton* removeButton_ = nullptr;
  QPushButton* applyButton_ = nullptr;
  QLabel* streamLabel_ = nullptr;
  QComboBox* streamCombo_ = nullptr;
  QDoubleSpinBox* rawRateSpin_ = nullptr;
};
