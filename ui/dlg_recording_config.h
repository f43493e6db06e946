#pragma once
// The "Recording Configuration" dialog: creates or changes one configuration on a private copy
// of its record, limits every number while it is typed, enables the inputs that matter for the
// chosen mode and switches, keeps the reference bit-rate current once an input it depends on
// changes, and shows the storage per day. The rules are the editor model's.
#include <QDialog>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "calc/config_data.h"
#include "calc/editor_rules.h"
#include "calc/measured_settings.h"
#include "ui/out_of_range_numbers.h"

class Desktop;
namespace planner {
struct AppliedMeasurement;
}
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class zkImageButton;

class zkDlgRecordingConfig : public QDialog {
  Q_OBJECT

 public:
  enum class Mode { Add, Edit };
  // Whether no configuration in use has this name yet (exact, case-sensitive).
  using NameAvailable = std::function<bool(const std::string&)>;

  // The caller's record, when given, is copied in now and written back only on OK. The name
  // test runs in add mode only; without one every name is taken as free.
  zkDlgRecordingConfig(ConfigData* callerRecord, NameAvailable isNameAvailable, Mode mode,
                       Desktop& desktop, QWidget* parent = nullptr);
  ~zkDlgRecordingConfig() override;

  const ConfigData& WorkingRecord() const { return working_; }

  // Cancel, Escape and the close box: closes only when the user confirms; an edit in which
  // nothing was changed closes without asking.
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  static constexpr size_t kNumericCount = kNumericInputLimits.size();

  void BuildUi();
  QGroupBox* BuildCameraGroup();
  QGroupBox* BuildRecordingModeGroup();
  QGroupBox* BuildAlarmsGroup();
  QGroupBox* BuildMetaDataGroup();
  QGroupBox* BuildResultsGroup();
  QLineEdit* MakeNumericEdit(NumericInput input);
  QComboBox* MakeList(const char* objectName);
  void Connect();
  void Initialise();

  void OnNumericTextChanged(NumericInput input);
  void OnNumericFocusOut(NumericInput input);
  void OnListChanged(QComboBox* list);
  void OnAutoBitRateClicked();
  void OnMeasure();
  void OnMeasureCamera();
  void ApplyMeasured(const planner::AppliedMeasurement& applied);
  // Selects the item of that text and reacts as to the user's choice.
  void SelectAsChanged(QComboBox* list, const std::string& text);
  void OnOk();

  // The reference bit-rate again where the change from before calls for it.
  void Reestimate(const ConfigData& before);
  void ReadNumericValues();
  void WriteNumericValues();
  void ShowResult();
  // Enables a numeric input as a rule says, unless it is held open for a value outside its range.
  void EnableNumber(NumericInput input, bool enabled);
  // The lists' switches into the record, and the inputs they and the record's mode enable.
  void ApplyInputRules();
  bool AutoBitRate() const;
  QLineEdit* EditOf(NumericInput input) const { return numericEdits_[static_cast<size_t>(input)]; }
  uint32_t& ValueOf(NumericInput input) { return values_[static_cast<size_t>(input)]; }
  // The value as its input shows it: a file's text that no count holds as written.
  QString ShownNumber(NumericInput input) const;

  Desktop& desktop_;
  ConfigData* callerRecord_;
  NameAvailable isNameAvailable_;
  const Mode mode_;
  ConfigData working_;
  QStringList opened_;  // the inputs as the dialog opened
  // The last accepted number of every numeric edit; a refused text brings it back.
  std::array<uint32_t, kNumericCount> values_{};
  OutOfRangeInputs heldOpen_;
  bool opening_ = true;

  // Widgets are owned by their Qt parents.
  QLineEdit* nameEdit_ = nullptr;
  std::array<QLineEdit*, kNumericCount> numericEdits_{};
  QComboBox* resolutionList_ = nullptr;
  QComboBox* encodingList_ = nullptr;
  QCheckBox* autoBitRateCheck_ = nullptr;
  QLabel* bitRateLimitLabel_ = nullptr;
  zkImageButton* notesButton_ = nullptr;
  QComboBox* recordingModeList_ = nullptr;
  QComboBox* saveImageList_ = nullptr;
  QComboBox* metaDataList_ = nullptr;
  QComboBox* motionList_ = nullptr;
  QComboBox* gridSizeList_ = nullptr;
  QLabel* resultLabel_ = nullptr;
  QLineEdit* retentionEdit_ = nullptr;  // the configuration's own days, empty for none
  QPushButton* measureButton_ = nullptr;
  QPushButton* cameraButton_ = nullptr;
  QPushButton* okButton_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
};
