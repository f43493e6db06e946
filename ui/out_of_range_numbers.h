#pragma once
// The editor's numbers that lie outside their inputs' ranges, which only a file brings in. Each
// is shown as the file writes it ("-5", not 4294967291), tinted with a tip that names its range,
// and nothing changes it until the user does: its input stays open to typing whatever the
// enable rules say, until the user has left it holding a value in range; OK asks for one first.
#include <QString>
#include <array>

#include "calc/config_data.h"
#include "calc/editor_rules.h"

class QLineEdit;
class QWidget;

// The text of a number in its edit.
QString NumberText(uint32_t value);

// Tints the edit and names the problem in its tip while the record's value of the input lies
// outside the range; plain again once it does not.
void ShowRangeMark(QLineEdit* edit, const ConfigData& record, NumericInput input);

// The first edit of the form, in the order they were made, that shows a range mark: focused,
// its text selected for typing over.
void FocusFirstRangeMark(QWidget& form);

// What OK says while the record holds numbers outside their ranges; empty when it holds none.
QString OutOfRangeRefusal(const ConfigData& record);

// The inputs that opened outside their ranges and stay open to typing.
class OutOfRangeInputs {
 public:
  void Open(const ConfigData& record);
  bool HeldOpen(NumericInput input) const { return open_[static_cast<size_t>(input)]; }
  // The user left the input, or the program put a value in: it follows the enable rules again
  // once the value is in range. True when that happened.
  bool Release(NumericInput input, const ConfigData& record);

 private:
  std::array<bool, kNumericInputLimits.size()> open_{};
};
