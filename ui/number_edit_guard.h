#pragma once
// Guards a numeric input: a line edit or a spin box. A typed key or a paste that would leave
// the input's range (or hold anything but a number) is refused: the text stays as it was and a
// short tip at the input names the range ("Reserve: 0 to 50 %") until the next keystroke or
// until the focus moves (input_tip.h: it covers no other input and takes no click). The
// digits typed after a refused decimal point are refused with it, so "7.5" never becomes 75.
// A spin box left holding only the start of a number (below its minimum) says so too, as it
// goes back to its last value. A paste with white space around the number (a spreadsheet cell:
// " 60 ", "60\n") is taken as the number.
#include <QObject>
#include <QString>
#include <functional>

#include "calc/input_ranges.h"

class InputTip;
class QAbstractSpinBox;
class QEvent;
class QKeyEvent;
class QLineEdit;
class QWidget;

class NumberEditGuard : public QObject {
  Q_OBJECT

 public:
  // The input's range, asked afresh at every key (it may depend on other inputs).
  using RangeSource = std::function<NumberRange()>;
  // The tip for a refused fraction: the digits before the separator and those typed after it.
  using FractionTip = std::function<QString(const QString& whole, const QString& fraction)>;

  // Install themselves (and a line edit's validator); owned by the input.
  static NumberEditGuard* Install(QLineEdit* edit, RangeSource range, FractionTip fractionTip = {});
  static NumberEditGuard* Install(QLineEdit* edit, const NumberRange& range,
                                  FractionTip fractionTip = {});
  static NumberEditGuard* Install(QAbstractSpinBox* spin, RangeSource range);
  static NumberEditGuard* Install(QAbstractSpinBox* spin, const NumberRange& range);

  // A tip at the input, as a refusal shows it: when the program changed the value on its own.
  void ShowTip(const QString& tip);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum class Refusal { None, NotANumber, OutOfRange };

  NumberEditGuard(QWidget* input, QLineEdit* edit, RangeSource range, FractionTip fractionTip);

  bool OnKeyPress(const QKeyEvent& key);  // true when the key is refused
  void EndTyping(bool takesTheValue);     // focus loss, Enter or another key
  Refusal Judge(const QString& text) const;
  bool HoldsOnlyTheStartOfANumber() const;
  QString NumberText(const QString& text) const;
  QString TextWith(const QString& typed) const;
  QString TextBeforeInsertion() const;
  void StartFraction(const QString& whole);
  QString TipFor(Refusal refusal) const;
  QString RangeTipText() const;
  void HideTip();  // the next keystroke takes the tip away
  void EndFraction();

  QWidget* input_;   // takes the keys and the focus: the edit, or the spin box around it
  QLineEdit* edit_;  // holds the text
  QAbstractSpinBox* spin_ = nullptr;
  RangeSource range_;
  FractionTip fractionTip_;
  Refusal lastRefusal_ = Refusal::None;
  bool inFraction_ = false;
  QString fractionWhole_;
  QString fractionDigits_;
  InputTip* tip_ = nullptr;  // made at the first tip; owned by the input
};

// The wheel changes the spin box's value only while it has the focus: passing over it, the
// wheel scrolls what holds it (a list, a form) and the value stays. The spin box takes the
// focus by a click or Tab, no longer by the wheel. Every guarded spin box has it.
void TakeWheelOnlyWithFocus(QAbstractSpinBox* spin);

// A focus loss that counts as leaving the input: opening the input's own context menu does not.
bool IsLeavingFocus(const QEvent* event);
