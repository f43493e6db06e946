#pragma once
// A scripted desktop for GUI tests: records every message, question and file choice, and
// answers from queues that the test fills beforehand.
#include <QString>
#include <deque>
#include <functional>
#include <optional>
#include <ostream>
#include <vector>

#include "ui/desktop.h"

// Readable QString values in GoogleTest messages.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

struct DesktopCall {
  enum class Kind {
    Inform, Warn, Ask, AskText, AskSaveChanges, ChooseSavePath, ChooseOpenPath, ChooseOpenPaths,
    OpenDocument
  };
  Kind kind = Kind::Inform;
  QWidget* owner = nullptr;
  QString title;
  QString text;  // the message, the open dialog's filters, the document's path, or the label
  QString proposedName;
  QString defaultExtension;
  QString detail;            // a question's informative text
  bool defaultIsNo = false;  // a question whose default button (Enter) is No
  QString folder;            // where a file choice starts
  QString typed;             // the text a typed answer starts from
};

class FakeDesktop final : public Desktop {
 public:
  // Answers are used in order. A question, save or open without a queued answer fails the
  // running test and is answered No or cancelled. Both Yes/No questions share one queue.
  void QueueAnswer(bool yes) { answers_.push_back(yes); }
  void QueueText(std::optional<QString> text) { texts_.push_back(std::move(text)); }
  void QueueSaveChoice(SaveChoice choice) { saveChoices_.push_back(choice); }
  void QueueSavePath(std::optional<QString> path) { savePaths_.push_back(std::move(path)); }
  void QueueOpenPath(std::optional<QString> path) { openPaths_.push_back(std::move(path)); }
  void QueueOpenPaths(QStringList paths) { openPathLists_.push_back(std::move(paths)); }
  void SetOpenDocumentResult(bool opened) { openDocumentResult_ = opened; }

  // Runs inside every call, while the modal box would be on screen.
  void WhileShown(std::function<void(const DesktopCall&)> hook) { whileShown_ = std::move(hook); }

  const std::vector<DesktopCall>& Calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }
  bool AllAnswersUsed() const {
    return answers_.empty() && texts_.empty() && saveChoices_.empty() && savePaths_.empty() &&
           openPaths_.empty() && openPathLists_.empty();
  }

  void Inform(QWidget* owner, const QString& title, const QString& text) override;
  void Warn(QWidget* owner, const QString& title, const QString& text) override;
  bool Ask(QWidget* owner, const QString& title, const QString& text, DefaultAnswer defaultAnswer,
           const QString& detail) override;
  std::optional<QString> AskText(QWidget* owner, const QString& title, const QString& label,
                                 const QString& text) override;
  SaveChoice AskSaveChanges(QWidget* owner, const QString& title, const QString& text) override;
  std::optional<QString> ChooseSavePath(QWidget* owner, const QString& title, const QString& folder,
                                        const QString& proposedName,
                                        const QString& defaultExtension) override;
  std::optional<QString> ChooseOpenPath(QWidget* owner, const QString& title, const QString& folder,
                                        const QString& filters) override;
  QStringList ChooseOpenPaths(QWidget* owner, const QString& title, const QString& folder,
                              const QString& filters) override;
  bool OpenDocument(const QString& path) override;

 private:
  void Record(DesktopCall call);

  std::vector<DesktopCall> calls_;
  std::deque<bool> answers_;
  std::deque<std::optional<QString>> texts_;
  std::deque<SaveChoice> saveChoices_;
  std::deque<std::optional<QString>> savePaths_;
  std::deque<std::optional<QString>> openPaths_;
  std::deque<QStringList> openPathLists_;
  bool openDocumentResult_ = true;
  std::function<void(const DesktopCall&)> whileShown_;
};
