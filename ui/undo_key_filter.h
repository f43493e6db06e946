#pragma once
// Gives the undo and redo keys (Ctrl+Z, Ctrl+Shift+Z, Ctrl+Y) of an input field to the plan's
// history, so that they mean the same there as in the list. A line edit would otherwise
// undo its own text, which the document has already taken as a change of the plan.
#include <QObject>
#include <functional>

class QWidget;

class UndoKeyFilter : public QObject {
  Q_OBJECT

 public:
  // Installs itself on field and the line edits inside it (a spin box's); owned by field.
  UndoKeyFilter(QWidget* field, std::function<void()> undo, std::function<void()> redo);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void()> undo_;
  std::function<void()> redo_;
};
