#include "ui/steady_label.h"

#include <QEvent>
#include <algorithm>

SteadyLabel::SteadyLabel(const QStringList& longestForms, QWidget* parent)
    : QLabel(parent), longestForms_(longestForms) {
  setWordWrap(true);
  setTextInteractionFlags(Qt::TextSelectableByMouse);
  probe_.setWordWrap(true);
  probe_.setTextFormat(Qt::PlainText);
  setTextFormat(Qt::PlainText);
}

int SteadyLabel::heightForWidth(int width) const {
  int height = QLabel::heightForWidth(width);
  probe_.setFont(font());
  probe_.setContentsMargins(contentsMargins());
  probe_.setIndent(indent());
  probe_.setMargin(margin());
  for (const QString& form : longestForms_) {
    probe_.setText(form);
    height = std::max(height, probe_.heightForWidth(width));
  }
  return height;
}

// The hints are those of the longest forms, whatever the text: a wider hint would widen the
// label's column, and the results beside it would wrap anew.
QSize SteadyLabel::sizeHint() const {
  if (longestForms_.isEmpty()) return QLabel::sizeHint();
  int width = 0;
  probe_.setFont(font());
  for (const QString& form : longestForms_) {
    probe_.setText(form);
    width = std::max(width, probe_.sizeHint().width());
  }
  return {width, heightForWidth(width)};
}

QSize SteadyLabel::minimumSizeHint() const {
  if (longestForms_.isEmpty()) return QLabel::minimumSizeHint();
  QSize least;
  probe_.setFont(font());
  for (const QString& form : longestForms_) {
    probe_.setText(form);
    least = least.expandedTo(probe_.minimumSizeHint());
  }
  return least;
}

void SteadyLabel::changeEvent(QEvent* event) {
  // Another font lays the forms out anew.
  if (event->type() == QEvent::FontChange) updateGeometry();
  QLabel::changeEvent(event);
}
