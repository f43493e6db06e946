/*
 * Turns undo and redo keys pressed in an input into calls of two callbacks. Such a key can arrive
 * first as a ShortcutOverride, which is only accepted, and then as a KeyPress, which runs the
 * callback, so one press makes one step. Other events go on to the base class.
 */
#include "ui/undo_key_filter.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>
#include <utility>

namespace {

enum class Step { None, Undo, Redo };

Step StepOf(const QKeyEvent& key) {
  if (key.matches(QKeySequence::Undo)) return Step::Undo;
  if (key.matches(QKeySequence::Redo)) return Step::Redo;
  const QKeyCombination combination = key.keyCombination();
  // matches() knows the platform's bindings alone, so these two are tested as well.
  if (combination == QKeyCombination(Qt::ControlModifier, Qt::Key_Y)) return Step::Redo;
  if (combination == QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z))
    return Step::Redo;
  return Step::None;
}

}  // namespace

UndoKeyFilter::UndoKeyFilter(QWidget* field, std::function<void()> undo, std::function<void()> redo)
    : QObject(field), undo_(std::move(undo)), redo_(std::move(redo)) {
  field->installEventFilter(this);
  // The search runs once, so line edits added later are not covered.
  for (QLineEdit* edit : field->findChildren<QLineEdit*>()) edit->installEventFilter(this);
}

bool UndoKeyFilter::eventFilter(QObject* watched, QEvent* event) {
  const bool shortcut = event->type() == QEvent::ShortcutOverride;
  if (!shortcut && event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
  const Step step = StepOf(static_cast<const QKeyEvent&>(*event));
  if (step == Step::None) return QObject::eventFilter(watched, event);
  if (shortcut) {
    event->accept();  // the key press comes to the field, not to a window shortcut
  } else if (step == Step::Undo) {
    undo_();
  } else {
    redo_();
  }
  return true;
}
