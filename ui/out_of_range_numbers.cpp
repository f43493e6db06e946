/*
 * Marks edits whose record value lies outside its range and tracks which inputs stay open because
 * of it. IsOutside is the shared test for the mark and for the held-open flags. The mark itself
 * lives in the edit's "outOfRange" property, which ShowRangeMark writes and FocusFirstRangeMark
 * reads.
 */
#include "ui/out_of_range_numbers.h"

#include <QLineEdit>
#include <QPalette>

#include "calc/plan_validation.h"
#include "calc/text_format.h"

namespace {

const QColor kOutOfRangeTint(0xfd, 0xe2, 0xc8);

bool IsOutside(const ConfigData& record, NumericInput input) {
  const NumericInputLimit& limit = LimitOf(input);
  // The second test catches values that the record keeps in the file's own spelling, whatever the
  // stored number is.
  return record.*limit.field > limit.largest || record.NumberAsWritten(limit.field) != nullptr;
}

QString ProblemOf(const ConfigData& record, NumericInput input) {
  for (const NumberOutsideRange& number : NumbersOutsideRanges(record)) {
    if (number.input == input) return QString::fromStdString(number.problem.Text());
  }
  return {};
}

}  // namespace

QString NumberText(uint32_t value) { return QString::fromStdString(FormatCount(value)); }

void ShowRangeMark(QLineEdit* edit, const ConfigData& record, NumericInput input) {
  const bool outside = IsOutside(record, input);
  // An edit never marked has no such property, which reads as false, so it is left untouched while
  // in range.
  if (edit->property("outOfRange").toBool() == outside) return;
  edit->setProperty("outOfRange", outside);
  if (outside) {
    QPalette tinted = edit->palette();
    tinted.setColor(QPalette::Base, kOutOfRangeTint);
    edit->setPalette(tinted);
    edit->setToolTip(ProblemOf(record, input));
  } else {
    // A default palette drops the edit's own colours, so it inherits them again.
    edit->setPalette(QPalette());
    edit->setToolTip(QString());
  }
}

void FocusFirstRangeMark(QWidget& form) {
  for (QLineEdit* edit : form.findChildren<QLineEdit*>()) {
    if (!edit->property("outOfRange").toBool()) continue;
    edit->setFocus();
    edit->selectAll();
    return;
  }
}

QString OutOfRangeRefusal(const ConfigData& record) {
  return QString::fromStdString(NumbersOutsideRangesRefusal(record));
}

void OutOfRangeInputs::Open(const ConfigData& record) {
  for (const NumericInputLimit& limit : kNumericInputLimits)
    open_[static_cast<size_t>(limit.input)] = IsOutside(record, limit.input);
}

bool OutOfRangeInputs::Release(NumericInput input, const ConfigData& record) {
  // True at most once per Open: while the value is outside the flag stays, and once cleared later
  // calls return false.
  bool& open = open_[static_cast<size_t>(input)];
  if (!open || IsOutside(record, input)) return false;
  open = false;
  return true;
}
