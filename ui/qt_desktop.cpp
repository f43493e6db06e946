/*
 * Puts notices, questions and file choices to the user in modal Qt dialogs and turns each outcome
 * into a plain value. The dialogs live on the stack and exec() blocks until the user answers, so
 * nothing is kept from one call to the next. A dismissed dialog comes back as nullopt, an empty
 * list, No or Cancel. The two single-path choosers differ only in their setup and share ChosenFile
 * for the rest.
 */
#include "ui/qt_desktop.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

namespace {

// Runs a dialog that the caller has already set up. Nullopt covers both a dismissed dialog and an
// accepted one without a name, so a path that is returned is not empty.
std::optional<QString> ChosenFile(QFileDialog& dialog) {
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList files = dialog.selectedFiles();
  if (files.isEmpty() || files.front().isEmpty()) return std::nullopt;
  return files.front();
}

}  // namespace

void QtDesktop::Inform(QWidget* owner, const QString& title, const QString& text) {
  QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, owner);
  box.exec();
}

void QtDesktop::Warn(QWidget* owner, const QString& title, const QString& text) {
  QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, owner);
  box.exec();
}

bool QtDesktop::Ask(QWidget* owner, const QString& title, const QString& text,
                    DefaultAnswer defaultAnswer, const QString& detail) {
  QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, owner);
  box.setInformativeText(detail);
  box.setDefaultButton(defaultAnswer == DefaultAnswer::No ? QMessageBox::No : QMessageBox::Yes);
  // Escape and the close box mean No even where Yes is the default: Enter then answers Yes and
  // Escape No.
  box.setEscapeButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

std::optional<QString> QtDesktop::AskText(QWidget* owner, const QString& title,
                                          const QString& label, const QString& text) {
  QInputDialog dialog(owner);
  dialog.setWindowTitle(title);
  dialog.setLabelText(label);
  dialog.setTextValue(text);
  // An accepted empty line returns an empty string, which callers can tell from the nullopt of a
  // cancelled dialog.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.textValue();
}

Desktop::SaveChoice QtDesktop::AskSaveChanges(QWidget* owner, const QString& title,
                                              const QString& text) {
  QMessageBox box(QMessageBox::Warning, title, text,
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, owner);
  box.setDefaultButton(QMessageBox::Save);
  box.setEscapeButton(QMessageBox::Cancel);
  // Alt and the underlined letter answer from the keyboard.
  box.button(QMessageBox::Save)->setText(QStringLiteral("&Save"));
  box.button(QMessageBox::Discard)->setText(QStringLiteral("&Discard"));
  box.button(QMessageBox::Cancel)->setText(QStringLiteral("&Cancel"));
  switch (box.exec()) {
    case QMessageBox::Save:
      return SaveChoice::Save;
    case QMessageBox::Discard:
      return SaveChoice::Discard;
    // Escape ends here as well, through the escape button set above, so dismissing the box never
    // counts as Discard.
    default:
      return SaveChoice::Cancel;
  }
}

std::optional<QString> QtDesktop::ChooseSavePath(QWidget* owner, const QString& title,
                                                 const QString& folder, const QString& proposedName,
                                                 const QString& defaultExtension) {
  QFileDialog dialog(owner, title, folder);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // Added only to a name without a suffix: with "pdf", "plan" becomes "plan.pdf" and "plan.txt"
  // stays as typed.
  dialog.setDefaultSuffix(defaultExtension);
  dialog.selectFile(proposedName);
  return ChosenFile(dialog);
}

std::optional<QString> QtDesktop::ChooseOpenPath(QWidget* owner, const QString& title,
                                                 const QString& folder, const QString& filters) {
  QFileDialog dialog(owner, title, folder, filters);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  return ChosenFile(dialog);
}

QStringList QtDesktop::ChooseOpenPaths(QWidget* owner, const QString& title, const QString& folder,
                                       const QString& filters) {
  QFileDialog dialog(owner, title, folder, filters);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFiles);
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.selectedFiles();
}

bool QtDesktop::OpenDocument(const QString& path) {
  // fromLocalFile keeps characters such as '#' part of the path instead of reading them as URL
  // syntax. True means the system took the request; the application may still fail to start.
  return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
