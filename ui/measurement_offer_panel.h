#pragma once
// What both measuring dialogs end with: the "Apply to the Configuration" group showing a
// planner::MeasurementOffer (Include audio where there is audio, the settings, their notes)
// and the Apply and Close buttons. Apply is on, and the default button, only while there is a
// measurement to apply, whatever button has the focus: Enter applies it rather than closing.
#include <QWidget>
#include <optional>

#include "planner/measurement_offer.h"

class Desktop;
class QCheckBox;
class QLabel;
class QPushButton;

class MeasurementOfferPanel : public QWidget {
  Q_OBJECT

 public:
  explicit MeasurementOfferPanel(QWidget* parent = nullptr);

  void Show(const planner::MeasurementOffer& offer);
  bool IncludeAudio() const;
  bool CanApply() const;

  QPushButton* ApplyButton() const { return applyButton_; }
  QPushButton* CloseButton() const { return closeButton_; }

 signals:
  void IncludeAudioToggled(bool include);

 private:
  // Widgets are owned by their Qt parents.
  QCheckBox* includeAudioCheck_ = nullptr;
  QLabel* settingsLabel_ = nullptr;
  QLabel* notesLabel_ = nullptr;
  QPushButton* applyButton_ = nullptr;
  QPushButton* closeButton_ = nullptr;
};

// Buttons of a measuring dialog leave Enter to the default button.
void LeaveEnterToTheDefault(QPushButton* button);

// Whether the dialog may close: without a question, or when the user gives up the measurement
// (No, the default, keeps the dialog open).
bool MayClose(Desktop& desktop, QWidget* dialog, const std::optional<planner::Question>& question);
