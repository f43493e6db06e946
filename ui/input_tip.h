#pragma once
// The tip at a numeric input that says why a key was refused. It is a small window of its own
// that never takes a click or the focus: the pointer and the keys reach whatever is under it.
// It is placed where it covers no other input of the window (below the input, else above,
// right or left of it), and it goes when the focus moves on, when the window moves or closes,
// or after a while. One tip is shown at a time.
#include <QLabel>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <vector>

class InputTip : public QLabel {
  Q_OBJECT

 public:
  // Owned by input, beside which it is shown.
  explicit InputTip(QWidget* input);

  void ShowText(const QString& text);
  void Hide();

  // The text of the tip on screen; empty when none is.
  static QString ShownText();
  static void HideShown();

  // Where a tip of size goes beside input (global coordinates): the first place, in the order
  // below, above, right, left, that covers none of others and stays on screen; else the place
  // that covers least.
  static QRect Place(const QSize& size, const QRect& input, const std::vector<QRect>& others,
                     const QRect& screen);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::vector<QRect> OtherInputs() const;  // of the input's window, in global coordinates
  void OnFocusChanged(QWidget* now);

  QWidget* input_;
  QPointer<QWidget> focusAtShow_;  // the focus when the tip was shown; a move from it ends the tip
  QTimer expiry_;
  static QPointer<InputTip> shown_;
};
