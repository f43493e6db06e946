#pragma once
// The wheel changes a value only in the input that has the focus. Over any other input it
// scrolls what holds the input, as if the input were not there, so that a wheel turned to
// scroll a window never edits a value it passes over. An input takes the focus by a click or
// Tab, never by the wheel.
#include <QObject>

class QEvent;
class QWidget;

class WheelGuard : public QObject {
  Q_OBJECT

 public:
  // Guards the input (a spin box, a combo box, a slider); the guard is owned by the input.
  static void Install(QWidget* input);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  explicit WheelGuard(QWidget* input);
};
