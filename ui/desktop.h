#pragma once
// The modal services that commands need from the desktop. Windows and dialogs ask through this
// seam only, so that tests can answer the questions and see exactly what was shown.
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

class Desktop {
 public:
  virtual ~Desktop() = default;

  // A message with one OK button, owned by the window that shows it.
  virtual void Inform(QWidget* owner, const QString& title, const QString& text) = 0;
  // The same with the warning icon: something the user asked for did not happen.
  virtual void Warn(QWidget* owner, const QString& title, const QString& text) = 0;
  // The answer of Enter. A question whose Yes gives up work defaults to No, so that a key
  // pressed in haste keeps it.
  enum class DefaultAnswer { Yes, No };
  // A question with Yes and No buttons; true for Yes, false for No and Escape. detail, when
  // not empty, is shown under the text.
  virtual bool Ask(QWidget* owner, const QString& title, const QString& text,
                   DefaultAnswer defaultAnswer, const QString& detail) = 0;

  // A line of text to type, starting as text; empty when the user cancels.
  virtual std::optional<QString> AskText(QWidget* owner, const QString& title,
                                         const QString& label, const QString& text) = 0;

  enum class SaveChoice { Save, Discard, Cancel };
  // Unsaved work: Save (the default), Discard, or Cancel (also Escape).
  virtual SaveChoice AskSaveChanges(QWidget* owner, const QString& title, const QString& text) = 0;
  // The file choices start in folder; an empty folder leaves the start to the desktop.
  // A path to write to, proposedName given as the file's name; the default extension is
  // appended to a name typed without one, and replacing an existing file must be confirmed.
  // Empty when the user cancels.
  virtual std::optional<QString> ChooseSavePath(QWidget* owner, const QString& title,
                                                const QString& folder, const QString& proposedName,
                                                const QString& defaultExtension) = 0;
  // An existing file to read; filters in Qt's form ("XML Files (*.xml);;All Files (*)").
  // Empty when the user cancels.
  virtual std::optional<QString> ChooseOpenPath(QWidget* owner, const QString& title,
                                                const QString& folder, const QString& filters) = 0;
  // Existing files to read, one or several; the same filters. Empty when the user cancels.
  virtual QStringList ChooseOpenPaths(QWidget* owner, const QString& title, const QString& folder,
                                      const QString& filters) = 0;
  // Opens the document with the desktop's default application; false when that failed.
  virtual bool OpenDocument(const QString& path) = 0;
};
