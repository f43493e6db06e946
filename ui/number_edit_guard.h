#pragma once
// Guards a number-only line edit. A refused character leaves the text as it was and shows a
// short tip at the edit until the next keystroke; the digits typed after a refused decimal
// point are refused with it, so "7.5" never becomes 75. A paste with white space around the
// number (a spreadsheet cell: " 60 ", "60\n") is taken as the number.
#include <QObject>
#include <QString>
#include <functional>

class QEvent;
class QKeyEvent;
class QLineEdit;

class NumberEditGuard : public QObject {
  Q_OBJECT

 public:
  enum class Accepts { WholeNumber, DecimalNumber };
  // The tip for a refused fraction: the digits before the separator and those typed after it.
  using FractionTip = std::function<QString(const QString& whole, const QString& fraction)>;

  // Installs itself and the edit's validator; owned by the edit.
  static NumberEditGuard* Install(QLineEdit* edit, Accepts accepts, FractionTip fractionTip = {});

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  NumberEditGuard(QLineEdit* edit, Accepts accepts, FractionTip fractionTip);

  bool OnKeyPress(const QKeyEvent& key);  // true when the key is refused
  bool IsAcceptedText(const QString& text) const;
  QString TextWith(const QString& typed) const;
  QString TextBeforeInsertion() const;
  void StartFraction(const QString& whole);
  QString RefusedTip() const;
  void ShowTip(const QString& tip);
  void HideTip();  // the next keystroke takes the tip away
  void EndFraction();

  QLineEdit* edit_;
  const Accepts accepts_;
  FractionTip fractionTip_;
  bool inFraction_ = false;
  QString fractionWhole_;
  QString fractionDigits_;
  bool tipShown_ = false;
};

// A focus loss that counts as leaving the edit: opening the edit's own context menu does not.
bool IsLeavingFocus(const QEvent* event);
