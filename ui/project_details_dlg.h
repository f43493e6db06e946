#pragma once
// The project details of the plan: project or site, customer, who prepared it, and notes.
#include <QDialog>
#include <QStringList>

#include "calc/project_details.h"

class Desktop;
class QLineEdit;
class QPlainTextEdit;

class CProjectDetailsDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kMaxLineLength = static_cast<int>(kMaxProjectLineLength);
  static constexpr int kMaxNotesLength = static_cast<int>(kMaxProjectNotesLength);

  // With a desktop, Escape and the close box ask before they drop changed text.
  explicit CProjectDetailsDlg(const ProjectDetails& details, QWidget* parent = nullptr,
                              Desktop* desktop = nullptr);

  // The details as edited (EditedProjectDetails).
  ProjectDetails Details() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  bool MayDropChanges();
  QLineEdit* MakeLineEdit(const std::string& text, const char* objectName);

  QLineEdit* nameEdit_ = nullptr;
  QLineEdit* customerEdit_ = nullptr;
  QLineEdit* preparedByEdit_ = nullptr;
  QPlainTextEdit* notesEdit_ = nullptr;
  Desktop* desktop_;
  QStringList opened_;  // the fields as the dialog opened
};
