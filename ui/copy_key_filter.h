#pragma once
// Gives the copy key (Ctrl+C) of a widget to a function of the window. Item views copy their
// current cell on that key themselves; the filter comes before them.
#include <QObject>
#include <functional>

class QWidget;

class CopyKeyFilter : public QObject {
  Q_OBJECT

 public:
  // Installs itself on watched, which owns it.
  CopyKeyFilter(QWidget* watched, std::function<void()> copy);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void()> copy_;
};
