/*
 * Creates the command buttons and the paper list and lays them out in one row. It connects no
 * clicks itself; the accessors hand out the widgets for that. InTabOrder is the single list of
 * their order, and the constructor fills the layout from it.
 */
#include "ui/command_row.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "ui/paper_size_list.h"

CommandRow::CommandRow(QWidget* parent) : QWidget(parent) {
  exportCsvButton_ = MakeButton(QStringLiteral("Export CSV"), "exportCsvButton");
  exportCsvButton_->setToolTip(QStringLiteral("Write the list as a CSV file for spreadsheets."));
  // A button rather than a context-menu command only: the details are part of the plan and
  // its report, so they belong with the commands that save and print them.
  projectButton_ = MakeButton(QStringLiteral("Project Details..."), "projectButton");
  projectButton_->setToolTip(QStringLiteral(
      "Project, customer and author of the plan, printed under the report's title."));
  saveButton_ = MakeButton(QStringLiteral("Save Configuration"), "saveButton");
  loadButton_ = MakeButton(QStringLiteral("Load Configuration"), "loadButton");
  paperList_ = new PaperSizeList(this);
  printButton_ = MakeButton(QStringLiteral("Print Configuration"), "printButton");
  closeButton_ = MakeButton(QStringLiteral("Close"), "closeButton");
  // In a dialog, Enter presses this button unless another auto-default button has the focus.
  closeButton_->setDefault(true);

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addStretch(1);
  // Runs after every member is set, since InTabOrder returns the pointers as they are now. A new
  // widget has to be added to that list too, or it gets no place in the row.
  for (QWidget* widget : InTabOrder()) layout->addWidget(widget);
}

QPushButton* CommandRow::MakeButton(const QString& text, const char* objectName) {
  auto* button = new QPushButton(text, this);
  button->setObjectName(QString::fromLatin1(objectName));
  return button;
}

QList<QWidget*> CommandRow::InTabOrder() const {
  return {exportCsvButton_, projectButton_, saveButton_, loadButton_,
          paperList_,       printButton_,   closeButton_};
}
