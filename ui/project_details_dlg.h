#pragma once
// The project details of the plan: project or site, customer, who prepared it, and notes.
#include <QDialog>

#include "calc/project_details.h"

class QLineEdit;
class QPlainTextEdit;

class CProjectDetailsDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kMaxLineLength = 200;
  static constexpr int kMaxNotesLength = 4000;

  explicit CProjectDetailsDlg(const ProjectDetails& details, QWidget* parent = nullptr);

  // The details as edited: surrounding spaces of the one-line fields removed, the notes
  // without trailing line ends and cut to kMaxNotesLength characters.
  ProjectDetails Details() const;

 private:
  QLineEdit* MakeLineEdit(const std::string& text, const char* objectName);

  QLineEdit* nameEdit_ = nullptr;
  QLineEdit* customerEdit_ = nullptr;
  QLineEdit* preparedByEdit_ = nullptr;
  QPlainTextEdit* notesEdit_ = nullptr;
};
