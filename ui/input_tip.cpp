/*
 * Shows a text in a small window beside an input and takes it away again. ShowText hides the tip
 * of any other input, measures the text, lets Place choose a spot from the rectangles OtherInputs
 * collects, and starts the timer. The timer, a change of focus and events of the input's window
 * all end in Hide. The static shown_ links the tips, so that one is up at a time.
 */
#include "ui/input_tip.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QScreen>
#include <QToolTip>
#include <algorithm>
#include <limits>

namespace {

constexpr int kGap = 2;           // pixels between the input and its tip
constexpr int kShownMs = 10'000;  // as long as the toolkit's own tips stay

qint64 Area(const QRect& rect) { return rect.isEmpty() ? 0 : qint64(rect.width()) * rect.height(); }

// A widget the user types into, clicks or chooses from.
bool IsInput(const QWidget* widget) {
  return qobject_cast<const QLineEdit*>(widget) != nullptr ||
         qobject_cast<const QAbstractSpinBox*>(widget) != nullptr ||
         qobject_cast<const QComboBox*>(widget) != nullptr ||
         qobject_cast<const QAbstractButton*>(widget) != nullptr ||
         qobject_cast<const QAbstractItemView*>(widget) != nullptr ||
         widget->focusPolicy() != Qt::NoFocus;
}

QRect GlobalRect(const QWidget* widget) {
  return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

}  // namespace

// A QPointer, so it turns null by itself when the tip is deleted along with its input.
QPointer<InputTip> InputTip::shown_;

InputTip::InputTip(QWidget* input)
    : QLabel(input, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput |
                        Qt::WindowDoesNotAcceptFocus),
      input_(input) {
  setObjectName(QStringLiteral("inputTip"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  setPalette(QToolTip::palette());
  setForegroundRole(QPalette::ToolTipText);
  setBackgroundRole(QPalette::ToolTipBase);
  setAutoFillBackground(true);
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setMargin(3);
  expiry_.setSingleShot(true);
  connect(&expiry_, &QTimer::timeout, this, &InputTip::Hide);
  connect(qApp, &QApplication::focusChanged, this,
          [this](QWidget*, QWidget* now) { OnFocusChanged(now); });
}

void InputTip::ShowText(const QString& text) {
  if (shown_ != nullptr && shown_ != this) shown_->Hide();
  // Asked now: the input may have been put into its window after the tip was made.
  input_->window()->installEventFilter(this);
  setText(text);
  adjustSize();
  const QScreen* screen = input_->screen();
  const QRect bounds = screen != nullptr ? screen->availableGeometry() : QRect();
  setGeometry(Place(sizeHint(), GlobalRect(input_), OtherInputs(), bounds));
  // Recorded before show() so that OnFocusChanged can tell a real move from a signal that reports
  // the same widget again.
  focusAtShow_ = QApplication::focusWidget();
  shown_ = this;
  show();
  raise();
  // start() on a running timer begins the time anew, so a second call keeps the tip for another
  // full kShownMs.
  expiry_.start(kShownMs);
}

void InputTip::Hide() {
  expiry_.stop();
  // A tip that another has replaced must not clear the other's entry.
  if (shown_ == this) shown_ = nullptr;
  hide();
}

QString InputTip::ShownText() {
  return shown_ != nullptr && shown_->isVisible() ? shown_->text() : QString();
}

void InputTip::HideShown() {
  if (shown_ != nullptr) shown_->Hide();
}

QRect InputTip::Place(const QSize& size, const QRect& input, const std::vector<QRect>& others,
                      const QRect& screen) {
  // bottom() and right() are the last pixel inside, hence the + 1. For an input at (100, 100) of
  // 80 x 20 and a tip 18 high, the tip below starts at y 119 + 1 + 2 = 122 and the one above at
  // 100 - 2 - 18 = 80.
  const QRect places[] = {
      QRect(QPoint(input.left(), input.bottom() + 1 + kGap), size),
      QRect(QPoint(input.left(), input.top() - kGap - size.height()), size),
      QRect(QPoint(input.right() + 1 + kGap, input.top()), size),
      QRect(QPoint(input.left() - kGap - size.width(), input.top()), size),
  };
  QRect best = places[0];
  qint64 bestCovered = std::numeric_limits<qint64>::max();
  for (const QRect& place : places) {
    qint64 covered = 0;
    for (const QRect& other : others) covered += Area(place.intersected(other));
    // Off the screen counts as well, less than an input covered.
    const qint64 offScreen = screen.isEmpty() ? 0 : Area(place) - Area(place.intersected(screen));
    // Covering 100 pixels of an input costs 400, lying 300 pixels off the screen costs 300, so the
    // second place wins.
    const qint64 cost = covered * 4 + offScreen;
    if (cost == 0) return place;
    // Strictly less, so of equal costs the earlier place stays.
    if (cost < bestCovered) {
      bestCovered = cost;
      best = place;
    }
  }
  return best;
}

std::vector<QRect> InputTip::OtherInputs() const {
  std::vector<QRect> rects;
  for (const QWidget* widget : input_->window()->findChildren<QWidget*>()) {
    if (widget == input_ || widget->isWindow() || !widget->isVisible() || !IsInput(widget))
      continue;
    // The input's own parts (a spin box's line edit) and what holds it (a scroll area).
    if (input_->isAncestorOf(widget) || widget->isAncestorOf(input_)) continue;
    rects.push_back(GlobalRect(widget));
  }
  return rects;
}

void InputTip::OnFocusChanged(QWidget* now) {
  if (isVisible() && now != focusAtShow_) Hide();
}

bool InputTip::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    // The filter sits on the input's window, so these are that window's events; they are passed on
    // afterwards.
    case QEvent::Hide:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowDeactivate:
      if (isVisible()) Hide();
      break;
    default:
      break;
  }
  return QLabel::eventFilter(watched, event);
}
