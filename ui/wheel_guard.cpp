#include "ui/wheel_guard.h"

#include <QEvent>
#include <QWidget>

WheelGuard::WheelGuard(QWidget* input) : QObject(input) {}

void WheelGuard::Install(QWidget* input) {
  auto* guard = new WheelGuard(input);
  // Qt's WheelFocus would give the input the focus at the first turn, and then the value.
  input->setFocusPolicy(Qt::StrongFocus);
  input->installEventFilter(guard);
}

bool WheelGuard::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Wheel || static_cast<QWidget*>(watched)->hasFocus())
    return QObject::eventFilter(watched, event);
  // Ignored and taken from the input: Qt hands it on to the widgets that hold the input.
  event->ignore();
  return true;
}
