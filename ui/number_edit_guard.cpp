/*
 * Checks input at two points. A key press reaches the guard's event filter before the input sees
 * it, and the guard judges the text that the key would produce. Pastes and drops skip that check
 * and meet a validator instead, ours for a line edit and its own for a spin box. Both ways lead to
 * Judge for a line edit, and a refusal picks the tip. The range is fetched through range_ whenever
 * it is needed, never stored as a value, so a range that depends on other inputs stays current.
 */
#include "ui/number_edit_guard.h"

#include <QAbstractSpinBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QValidator>

#include "calc/input_tips.h"
#include "ui/input_tip.h"

namespace {

// Both patterns match the empty text, and the decimal one also "7." and ".", so that a number can
// be typed key by key. A sign never matches. \z is used because $ would also match before a final
// newline.
QRegularExpression PatternOf(const NumberRange& range) {
  return QRegularExpression(range.decimals == 0 ? QStringLiteral("\\A[0-9]*\\z")
                                                : QStringLiteral("\\A[0-9]*\\.?[0-9]*\\z"));
}

// Every change but a typed key (those the guard checks first): a paste or a drop is taken
// without the white space around it, and only when the guard accepts it.
class TrimmingNumberValidator final : public QValidator {
 public:
  using Accepts = std::function<bool(const QString&)>;
  TrimmingNumberValidator(Accepts accepts, QObject* parent)
      : QValidator(parent), accepts_(std::move(accepts)) {}

  // Never returns Intermediate: whatever the guard accepts, even an unfinished number, is
  // Acceptable. The line edit takes over the changed input and position, so " 60 " becomes "60"
  // with the cursor at 2.
  State validate(QString& input, int& position) const override {
    const QString trimmed = input.trimmed();
    if (!accepts_(trimmed)) return Invalid;
    if (trimmed != input) {
      input = trimmed;
      position = static_cast<int>(trimmed.size());
    }
    return Acceptable;
  }

 private:
  Accepts accepts_;
};

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// ASCII digits only; an empty text is not digits.
bool IsDigits(const QString& text) {
  for (const QChar c : text) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  }
  return !text.isEmpty();
}

// The lambda holds its own copy, so the NumberRange given to Install need not outlive the call.
NumberEditGuard::RangeSource Fixed(const NumberRange& range) {
  return [range] { return range; };
}

class WheelNeedsFocus final : public QObject {
 public:
  using QObject::QObject;

 protected:
  // The cast relies on the filter being installed on widgets only. Returning true keeps the event
  // from the spin box, so its value cannot change.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Wheel && !static_cast<QWidget*>(watched)->hasFocus()) {
      // Ignored, the event goes on to the widgets around the spin box, which may scroll.
      event->ignore();
      return true;
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

void TakeWheelOnlyWithFocus(QAbstractSpinBox* spin) {
  // A spin box starts with a policy that lets the wheel give it the focus. The filter would then
  // find it focused and let the value change.
  spin->setFocusPolicy(Qt::StrongFocus);
  spin->installEventFilter(new WheelNeedsFocus(spin));
}

NumberEditGuard* NumberEditGuard::Install(QLineEdit* edit, RangeSource range,
                                          FractionTip fractionTip) {
  return new NumberEditGuard(edit, edit, std::move(range), std::move(fractionTip));
}

NumberEditGuard* NumberEditGuard::Install(QLineEdit* edit, const NumberRange& range,
                                          FractionTip fractionTip) {
  return Install(edit, Fixed(range), std::move(fractionTip));
}

NumberEditGuard* NumberEditGuard::Install(QAbstractSpinBox* spin, RangeSource range) {
  TakeWheelOnlyWithFocus(spin);
  // The line edit is the one the spin box creates inside itself. The empty fraction tip makes
  // TipFor use its general texts.
  return new NumberEditGuard(spin, spin->findChild<QLineEdit*>(), std::move(range), {});
}

NumberEditGuard* NumberEditGuard::Install(QAbstractSpinBox* spin, const NumberRange& range) {
  return Install(spin, Fixed(range));
}

NumberEditGuard::NumberEditGuard(QWidget* input, QLineEdit* edit, RangeSource range,
                                 FractionTip fractionTip)
    : QObject(input),
      input_(input),
      edit_(edit),
      spin_(qobject_cast<QAbstractSpinBox*>(input)),
      range_(std::move(range)),
      fractionTip_(std::move(fractionTip)) {
  input_->installEventFilter(this);
  if (spin_ == nullptr) {
    // The spin box validates its own text; a line edit gets ours.
    edit_->setValidator(new TrimmingNumberValidator(
        [this](const QString& text) {
          // Kept for the inputRejected handler below, which runs after the validator has refused
          // and has no other way to know the reason.
          lastRefusal_ = Judge(text);
          return lastRefusal_ == Refusal::None;
        },
        edit_));
  } else {
    lastRefusal_ = Refusal::OutOfRange;  // what the spin box's own validator refuses
    // A paste the spin box takes although the range refuses it (an odd RAID 10 count).
    connect(edit_, &QLineEdit::textEdited, this, [this](const QString& text) {
      // textEdited comes from the user's edits only, not from values the program sets.
      if (Judge(text) == Refusal::OutOfRange) ShowTip(RangeTipText());
    });
  }
  // A paste refused as a whole says why; a value the program sets (a loaded one outside the
  // range) is shown as it is, without a tip.
  connect(edit_, &QLineEdit::inputRejected, this, [this] {
    if (edit_->isModified()) ShowTip(TipFor(lastRefusal_));
  });
}

bool NumberEditGuard::eventFilter(QObject* watched, QEvent* event) {
  if (watched == input_) {
    // A refused key returns true and stops here, which is what leaves the text as it was. A focus
    // loss is only observed and goes on to the input.
    if (event->type() == QEvent::KeyPress) return OnKeyPress(static_cast<const QKeyEvent&>(*event));
    if (event->type() == QEvent::FocusOut) EndTyping(IsLeavingFocus(event));
  }
  return QObject::eventFilter(watched, event);
}

// Keys without a printable character, such as Backspace, and those with Ctrl or Alt are not
// judged; they end the typing and pass through. In a whole-number input "7" passes, "." is refused
// and starts a fraction with "7" before it, and "5" is then swallowed as a fraction digit. The
// next key that is not a digit ends the fraction and is judged normally.
bool NumberEditGuard::OnKeyPress(const QKeyEvent& key) {
  const QString typed = key.text();
  const bool printable = !typed.isEmpty() && typed.front().isPrint() &&
                         !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier));
  if (!printable) {
    EndTyping(key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter);
    return false;
  }
  if (inFraction_ && IsDigits(typed)) {
    fractionDigits_ += typed;
    ShowTip(TipFor(Refusal::NotANumber));
    return true;
  }
  EndFraction();
  const Refusal refusal = Judge(TextWith(typed));
  if (refusal == Refusal::None) {
    HideTip();
    return false;
  }
  if (refusal == Refusal::NotANumber && IsDecimalSeparator(typed.front().unicode())) {
    // Must come before ShowTip, since TipFor reads the fraction state set here.
    StartFraction(TextBeforeInsertion());
  }
  ShowTip(TipFor(refusal));
  return true;
}

// Runs ahead of the input's own handling of Enter or the focus loss, so a spin box still holds the
// text as typed and can be checked before it resets it.
void NumberEditGuard::EndTyping(bool takesTheValue) {
  EndFraction();
  // The spin box goes back to its last value.
  if (takesTheValue && HoldsOnlyTheStartOfANumber()) {
    ShowTip(RangeTipText());
  } else {
    HideTip();
  }
}

// Reads the range once, so both checks use the same one. The pattern comes first: CheckTypedNumber
// then gets nothing but digits and at most one point. An incomplete number is not a refusal, or a
// value could not be typed digit by digit.
NumberEditGuard::Refusal NumberEditGuard::Judge(const QString& text) const {
  const NumberRange range = range_();
  const QString number = NumberText(text);
  if (!PatternOf(range).match(number).hasMatch()) return Refusal::NotANumber;
  if (CheckTypedNumber(range, number.toStdString()) == TypedNumber::Refused) {
    return Refusal::OutOfRange;
  }
  return Refusal::None;
}

bool NumberEditGuard::HoldsOnlyTheStartOfANumber() const {
  if (spin_ == nullptr) return false;  // an empty line edit counts as 0
  const QString number = NumberText(edit_->text());
  return PatternOf(range_()).match(number).hasMatch() &&
         CheckTypedNumber(range_(), number.toStdString()) == TypedNumber::Incomplete;
}

// A line edit's text is judged as it stands. For a spin box the group separators must go before
// the decimal point is replaced: with a German locale and the suffix " GB", "1.234,5 GB" becomes
// "1234,5" and then "1234.5". The other way round both points would be removed, giving "12345".
QString NumberEditGuard::NumberText(const QString& text) const {
  if (spin_ == nullptr) return text;
  QString number = text;
  // Read as properties because QAbstractSpinBox has no prefix or suffix of its own; a class
  // without them yields empty strings, which are skipped.
  const QString prefix = spin_->property("prefix").toString();
  const QString suffix = spin_->property("suffix").toString();
  if (!prefix.isEmpty() && number.startsWith(prefix)) number.remove(0, prefix.size());
  if (!suffix.isEmpty() && number.endsWith(suffix)) number.chop(suffix.size());
  number = number.trimmed();
  const QLocale locale = spin_->locale();
  number.remove(locale.groupSeparator());
  return number.replace(locale.decimalPoint(), QStringLiteral("."));
}

// A typed key replaces the selection: "120" with "12" selected and "5" typed gives "50".
QString NumberEditGuard::TextWith(const QString& typed) const {
  QString text = edit_->text();
  if (edit_->hasSelectedText()) {
    text.replace(edit_->selectionStart(), edit_->selectedText().size(), typed);
  } else {
    text.insert(edit_->cursorPosition(), typed);
  }
  return text;
}

QString NumberEditGuard::TextBeforeInsertion() const {
  const int at = edit_->hasSelectedText() ? edit_->selectionStart() : edit_->cursorPosition();
  return edit_->text().left(at);
}

void NumberEditGuard::StartFraction(const QString& whole) {
  inFraction_ = true;
  fractionWhole_ = whole;
  fractionDigits_.clear();
}

// A range refusal takes precedence over a running fraction. fractionTip_ is tested because calling
// an empty std::function throws.
QString NumberEditGuard::TipFor(Refusal refusal) const {
  if (refusal == Refusal::OutOfRange) return RangeTipText();
  if (inFraction_ && fractionTip_) return fractionTip_(fractionWhole_, fractionDigits_);
  return FromUtf8(range_().decimals == 0 ? kDigitsOnlyTip : kDecimalNumberTip);
}

QString NumberEditGuard::RangeTipText() const { return FromUtf8(RangeTip(range_())); }

void NumberEditGuard::ShowTip(const QString& tip) {
  if (tip_ == nullptr) tip_ = new InputTip(input_);
  tip_->ShowText(tip);
}

void NumberEditGuard::HideTip() {
  if (tip_ != nullptr) tip_->Hide();
}

void NumberEditGuard::EndFraction() {
  inFraction_ = false;
  fractionWhole_.clear();
  fractionDigits_.clear();
}

bool IsLeavingFocus(const QEvent* event) {
  // A popup such as the context menu returns the focus afterwards, so the typing has not ended
  // with a taken value.
  return event->type() == QEvent::FocusOut &&
         static_cast<const QFocusEvent*>(event)->reason() != Qt::PopupFocusReason;
}
