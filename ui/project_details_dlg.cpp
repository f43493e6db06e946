/*
 * Edits a copy of the project details in a form; the caller's own details are never written, and
 * the edited ones are read back through Details(). The constructor fills the fields and then
 * records the form's state in opened_. Escape and the close box compare the form with that record
 * and may ask before dropping changes, while the Cancel button goes straight to reject.
 */
#include "ui/project_details_dlg.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "planner/texts.h"
#include "ui/desktop.h"
#include "ui/form_snapshot.h"

namespace {

std::string Utf8(const QString& text) { return text.toUtf8().toStdString(); }
QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

CProjectDetailsDlg::CProjectDetailsDlg(const ProjectDetails& details, QWidget* parent,
                                       Desktop* desktop)
    : QDialog(parent), desktop_(desktop) {
  setWindowTitle(QStringLiteral("Project Details"));
  setObjectName(QStringLiteral("projectDetailsDialog"));

  nameEdit_ = MakeLineEdit(details.Name, "projectNameEdit");
  customerEdit_ = MakeLineEdit(details.Customer, "projectCustomerEdit");
  preparedByEdit_ = MakeLineEdit(details.PreparedBy, "projectPreparedByEdit");
  notesEdit_ = new QPlainTextEdit(QString::fromStdString(details.Notes), this);
  notesEdit_->setObjectName(QStringLiteral("projectNotesEdit"));
  // Otherwise Tab would insert a tab character into the notes instead of moving on to the buttons.
  notesEdit_->setTabChangesFocus(true);
  notesEdit_->setToolTip(QStringLiteral("Printed under the title of the report, line by line."));

  auto* fields = new QFormLayout;
  fields->addRow(QStringLiteral("Project or Site:"), nameEdit_);
  fields->addRow(QStringLiteral("Customer:"), customerEdit_);
  fields->addRow(QStringLiteral("Prepared By:"), preparedByEdit_);
  fields->addRow(QStringLiteral("Notes:"), notesEdit_);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("projectOkButton"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("projectCancelButton"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addWidget(buttons);
  resize(480, 320);
  // Must come after the fields are filled; taken earlier, the untouched form would already count
  // as changed.
  opened_ = FormSnapshot(*this);
}

// Cancel is a choice to drop the changes; Escape and the close box may be a slip.
bool CProjectDetailsDlg::MayDropChanges() {
  // Without a desktop there is no way to ask, so the form closes as if unchanged.
  if (desktop_ == nullptr || FormSnapshot(*this) == opened_) return true;
  const planner::Question question = planner::texts::DiscardProjectDetailsQuestion();
  return desktop_->Ask(
      this, FromUtf8(question.title), FromUtf8(question.text),
      question.defaultYes ? Desktop::DefaultAnswer::Yes : Desktop::DefaultAnswer::No, {});
}

void CProjectDetailsDlg::keyPressEvent(QKeyEvent* event) {
  // Caught before QDialog, which would close the dialog on Escape. The question comes last in the
  // condition, so other keys never raise it. Accepting the event keeps the key from going on to
  // the parent.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && !MayDropChanges()) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void CProjectDetailsDlg::closeEvent(QCloseEvent* event) {
  if (!MayDropChanges()) {
    // An ignored close event leaves the dialog open with its texts intact.
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

QLineEdit* CProjectDetailsDlg::MakeLineEdit(const std::string& text, const char* objectName) {
  auto* edit = new QLineEdit(QString::fromStdString(text), this);
  edit->setObjectName(QString::fromLatin1(objectName));
  // The limit also applies to the text already set: a longer one is cut to kMaxLineLength. This
  // happens before opened_ is taken, so the cut does not count as a change by the user.
  edit->setMaxLength(kMaxLineLength);
  return edit;
}

ProjectDetails CProjectDetailsDlg::Details() const {
  // The values are matched by position, so their order must stay name, customer, prepared by,
  // notes.
  return EditedProjectDetails({Utf8(nameEdit_->text()), Utf8(customerEdit_->text()),
                               Utf8(preparedByEdit_->text()), Utf8(notesEdit_->toPlainText())});
}
