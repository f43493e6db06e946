/*
 * Records the contents of a form's inputs as a list of texts, so that two snapshots can be
 * compared with ==.
 */
#include "ui/form_snapshot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

QStringList FormSnapshot(const QWidget& form) {
  QStringList values;
  // The search is recursive, so inputs inside nested group boxes count too; labels and buttons
  // match no branch.
  for (const QWidget* input : form.findChildren<QWidget*>()) {
    if (const auto* edit = qobject_cast<const QLineEdit*>(input)) {
      values << edit->text();
    } else if (const auto* text = qobject_cast<const QPlainTextEdit*>(input)) {
      values << text->toPlainText();
    } else if (const auto* list = qobject_cast<const QComboBox*>(input)) {
      values << list->currentText();
    } else if (const auto* box = qobject_cast<const QCheckBox*>(input)) {
      values << (box->isChecked() ? QStringLiteral("checked") : QStringLiteral("clear"));
    }
  }
  return values;
}
