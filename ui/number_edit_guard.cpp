#include "ui/number_edit_guard.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QToolTip>
#include <QValidator>

#include "calc/input_tips.h"

namespace {

QRegularExpression PatternOf(NumberEditGuard::Accepts accepts) {
  return QRegularExpression(accepts == NumberEditGuard::Accepts::WholeNumber
                                ? QStringLiteral("\\A[0-9]*\\z")
                                : QStringLiteral("\\A[0-9]*\\.?[0-9]*\\z"));
}

// Every change but a typed key (those the guard checks first): a paste or a drop is taken
// without the white space around it.
class TrimmingNumberValidator final : public QValidator {
 public:
  TrimmingNumberValidator(QRegularExpression pattern, QObject* parent)
      : QValidator(parent), pattern_(std::move(pattern)) {}

  State validate(QString& input, int& position) const override {
    const QString trimmed = input.trimmed();
    if (!pattern_.match(trimmed).hasMatch()) return Invalid;
    if (trimmed != input) {
      input = trimmed;
      position = static_cast<int>(trimmed.size());
    }
    return Acceptable;
  }

 private:
  QRegularExpression pattern_;
};

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

bool IsDigits(const QString& text) {
  for (const QChar c : text) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  }
  return !text.isEmpty();
}

}  // namespace

NumberEditGuard* NumberEditGuard::Install(QLineEdit* edit, Accepts accepts,
                                          FractionTip fractionTip) {
  return new NumberEditGuard(edit, accepts, std::move(fractionTip));
}

NumberEditGuard::NumberEditGuard(QLineEdit* edit, Accepts accepts, FractionTip fractionTip)
    : QObject(edit), edit_(edit), accepts_(accepts), fractionTip_(std::move(fractionTip)) {
  edit_->setValidator(new TrimmingNumberValidator(PatternOf(accepts_), edit_));
  edit_->installEventFilter(this);
  // A paste that holds no number is refused as a whole; say why.
  connect(edit_, &QLineEdit::inputRejected, this, [this] { ShowTip(RefusedTip()); });
}

bool NumberEditGuard::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edit_) {
    if (event->type() == QEvent::KeyPress) return OnKeyPress(static_cast<const QKeyEvent&>(*event));
    if (event->type() == QEvent::FocusOut) {
      EndFraction();
      HideTip();
    }
  }
  return QObject::eventFilter(watched, event);
}

bool NumberEditGuard::OnKeyPress(const QKeyEvent& key) {
  const QString typed = key.text();
  const bool printable = !typed.isEmpty() && typed.front().isPrint() &&
                         !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier));
  if (!printable) {
    EndFraction();
    HideTip();
    return false;
  }
  if (inFraction_ && IsDigits(typed)) {
    fractionDigits_ += typed;
    ShowTip(RefusedTip());
    return true;
  }
  EndFraction();
  if (IsAcceptedText(TextWith(typed))) {
    HideTip();
    return false;
  }
  if (IsDecimalSeparator(typed.front().unicode())) StartFraction(TextBeforeInsertion());
  ShowTip(RefusedTip());
  return true;
}

bool NumberEditGuard::IsAcceptedText(const QString& text) const {
  return PatternOf(accepts_).match(text).hasMatch();
}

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

QString NumberEditGuard::RefusedTip() const {
  if (inFraction_ && fractionTip_) return fractionTip_(fractionWhole_, fractionDigits_);
  return FromUtf8(accepts_ == Accepts::WholeNumber ? kDigitsOnlyTip : kDecimalNumberTip);
}

void NumberEditGuard::ShowTip(const QString& tip) {
  QToolTip::showText(edit_->mapToGlobal(QPoint(0, edit_->height())), tip, edit_);
  tipShown_ = true;
}

void NumberEditGuard::HideTip() {
  if (!tipShown_) return;
  QToolTip::hideText();
  tipShown_ = false;
}

void NumberEditGuard::EndFraction() {
  inFraction_ = false;
  fractionWhole_.clear();
  fractionDigits_.clear();
}

bool IsLeavingFocus(const QEvent* event) {
  return event->type() == QEvent::FocusOut &&
         static_cast<const QFocusEvent*>(event)->reason() != Qt::PopupFocusReason;
}
