#pragma once
// A result label that keeps room for the longest forms of its text: at any width its height
// is that of the tallest of them (or of its own text, were it taller), so that a result that
// grows while one types moves nothing around it. Wraps its text; selectable with the mouse.
#include <QLabel>
#include <QStringList>

class SteadyLabel : public QLabel {
  Q_OBJECT

 public:
  SteadyLabel(const QStringList& longestForms, QWidget* parent = nullptr);

  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  QStringList longestForms_;
  // Lays out each form as the label would, in the label's font; never shown.
  mutable QLabel probe_;
};
