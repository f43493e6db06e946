/*
 * Catches the copy key on one widget in two steps, first claiming it from window shortcuts and
 * then calling the given function on the key press itself.
 */
#include "ui/copy_key_filter.h"

#include <QKeyEvent>
#include <QWidget>

CopyKeyFilter::CopyKeyFilter(QWidget* watched, std::function<void()> copy)
    : QObject(watched), copy_(std::move(copy)) {
  watched->installEventFilter(this);
}

bool CopyKeyFilter::eventFilter(QObject* watched, QEvent* event) {
  const bool shortcut = event->type() == QEvent::ShortcutOverride;
  if ((shortcut || event->type() == QEvent::KeyPress) &&
      static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
    if (shortcut) {
      event->accept();  // the key press comes to this widget, not to a window shortcut
    } else {
      copy_();
    }
    // Both steps end here, so the widget's own copy handling does not run.
    return true;
  }
  return QObject::eventFilter(watched, event);
}
