#pragma once
// The two planning groups side by side: "Calculate Storage Space Requirement" (expected
// duration, storage required) and "Validate Available Storage Space" (available storage with
// its unit, maximum recording duration). A view of the document's planning inputs: what the
// user types goes to the document at once, and what the document replaces is shown.
#include <QWidget>
#include <string>
#include <vector>

class Desktop;
class PlanDocument;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

class PlanningPanel : public QWidget {
  Q_OBJECT

 public:
  // document must outlive the panel; prompts are owned by the panel's window.
  PlanningPanel(PlanDocument& document, Desktop& desktop, QWidget* parent = nullptr);

  QLineEdit* DurationEdit() const { return durationEdit_; }
  QLineEdit* AvailableEdit() const { return availableStorageEdit_; }
  QComboBox* UnitList() const { return unitList_; }

  // Reads both fields as a refresh does: a field that holds no number is prompted for, with
  // the focus on it. False at the first such field.
  bool ReadAllFields();
  // The inputs and results of the document.
  void ShowAllFields();
  void ShowResults();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QGroupBox* BuildRequiredStorageGroup();
  QGroupBox* BuildAvailableStorageGroup();
  QLabel* MakeResultLabel(const char* objectName, const std::vector<std::string>& longestForms);
  void OnAvailableTextChanged();
  void OnDurationTextChanged();
  void OnFieldFocusOut(QLineEdit* field);
  void OnUnitChanged();

  PlanDocument& document_;
  Desktop& desktop_;
  bool showing_ = false;  // fields are being written, not typed into

  // Owned by their Qt parents.
  QLineEdit* durationEdit_ = nullptr;
  QLabel* storageRequiredLabel_ = nullptr;
  QLineEdit* availableStorageEdit_ = nullptr;
  QComboBox* unitList_ = nullptr;
  QLabel* maxRecordingDurationLabel_ = nullptr;
  QLabel* retentionHeldCaption_ = nullptr;
  QLabel* retentionHeldLabel_ = nullptr;
};
