/*
 * Fills and reads the form's lists and lays out its labelled rows; the selecting functions hold a
 * QSignalBlocker until they return, so a choice made through them does not run the list's
 * handlers.
 */
#include "ui/editor_form.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSignalBlocker>

QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string ListText(const QComboBox* list) {
  // currentIndex() is -1 with no selection; item 0 then stands in, and an empty list gives an
  // empty string.
  const int index = list->currentIndex() >= 0 ? list->currentIndex() : 0;
  return list->itemText(index).toStdString();
}

void SelectByPrefix(QComboBox* list, const std::string& text) {
  const QSignalBlocker blocker(list);
  list->setCurrentIndex(list->findText(QString::fromStdString(text), Qt::MatchStartsWith));
}

void SelectAsWritten(QComboBox* list, const std::string& text) {
  const QSignalBlocker blocker(list);
  const QString written = QString::fromStdString(text);
  int index = list->findText(written, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (index < 0) {
    list->addItem(written);
    index = list->count() - 1;
  }
  list->setCurrentIndex(index);
}

QGridLayout* FormGrid(QGroupBox* group) {
  auto* grid = new QGridLayout(group);
  grid->setColumnStretch(2, 1);
  return grid;
}

void AddRow(QGridLayout* grid, const QString& label, QWidget* field, QLayout* extra) {
  // Read once, before the caption is added, because adding it raises rowCount().
  const int row = grid->rowCount();
  auto* caption = new QLabel(label);
  caption->setBuddy(field);
  grid->addWidget(caption, row, 0);
  grid->addWidget(field, row, 1, Qt::AlignLeft);
  if (extra != nullptr) grid->addLayout(extra, row, 2);
}
