#pragma once
// The row of commands under the plan: Export CSV, Project Details, Save, Load, the paper of
// the report, Print and Close, left to right.
#include <QWidget>

class PaperSizeList;
class QPushButton;

class CommandRow : public QWidget {
  Q_OBJECT

 public:
  explicit CommandRow(QWidget* parent = nullptr);

  QPushButton* ExportCsvButton() const { return exportCsvButton_; }
  QPushButton* ProjectButton() const { return projectButton_; }
  QPushButton* SaveButton() const { return saveButton_; }
  QPushButton* LoadButton() const { return loadButton_; }
  PaperSizeList* PaperList() const { return paperList_; }
  QPushButton* PrintButton() const { return printButton_; }
  QPushButton* CloseButton() const { return closeButton_; }
  // Left to right, as Tab visits them.
  QList<QWidget*> InTabOrder() const;

 private:
  QPushButton* MakeButton(const QString& text, const char* objectName);

  // Owned by their Qt parents.
  QPushButton* exportCsvButton_ = nullptr;
  QPushButton* projectButton_ = nullptr;
  QPushButton* saveButton_ = nullptr;
  QPushButton* loadButton_ = nullptr;
  PaperSizeList* paperList_ = nullptr;
  QPushButton* printButton_ = nullptr;
  QPushButton* closeButton_ = nullptr;
};
