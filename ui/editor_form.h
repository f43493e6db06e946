#pragma once
// The building blocks of the editor's form: labelled rows in a group's grid, and lists that
// show the vocabularies' texts and read back the chosen one.
#include <QComboBox>
#include <QString>
#include <array>
#include <string>
#include <string_view>

class QGridLayout;
class QGroupBox;
class QLayout;
class QWidget;

QString ToQString(std::string_view text);

template <size_t N>
void AddItems(QComboBox* list, const std::array<std::string_view, N>& texts) {
  for (std::string_view text : texts) list->addItem(ToQString(text));
}

// A selected item's text; the first item's when none is selected.
std::string ListText(const QComboBox* list);

// The first item that begins with the text, whatever its letter case; none when nothing does.
// The list does not signal the change.
void SelectByPrefix(QComboBox* list, const std::string& text);
// The item that is the text exactly; a text outside the list (a file's "MJPEG") is added as
// written, so that it is shown and kept rather than blank or another choice.
void SelectAsWritten(QComboBox* list, const std::string& text);

// A grid whose third column takes the spare width.
QGridLayout* FormGrid(QGroupBox* group);

// The label (the field's buddy), the field, and what goes right of it.
void AddRow(QGridLayout* grid, const QString& label, QWidget* field, QLayout* extra = nullptr);
