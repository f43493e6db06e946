/*
 * Answers the window's messages, questions and file dialogs from prepared data, so that GUI tests
 * run without a person. Each override first hands a DesktopCall to Record, which appends it to
 * calls_ and runs the whileShown_ hook, and the questions then take their reply through Next from
 * the queue of their kind. As Record comes first, even the hook can still queue the reply. Inform
 * and Warn have no reply, and OpenDocument returns a preset result that is not used up.
 */
#include "tests/ui/fake_desktop.h"

#include <gtest/gtest.h>

namespace {

// Takes the oldest answer off the queue. ADD_FAILURE marks the test as failed but does not leave
// the function, so with an empty queue the window still gets a reply, one that declines.
template <typename Answer>
Answer Next(std::deque<Answer>& queue, const QString& title, Answer unscripted) {
  if (queue.empty()) {
    ADD_FAILURE() << "no answer queued for \"" << title.toStdString() << '"';
    return unscripted;
  }
  // Copied before pop_front, which destroys the element that front refers to.
  const Answer answer = queue.front();
  queue.pop_front();
  return answer;
}

}  // namespace

void FakeDesktop::Record(DesktopCall call) {
  // Stored before the hook runs, so the hook already finds this call in Calls(). The hook gets the
  // parameter and not the stored element, which would move if a nested call made the vector grow.
  calls_.push_back(call);
  if (whileShown_) whileShown_(call);
}

void FakeDesktop::Inform(QWidget* owner, const QString& title, const QString& text) {
  Record({DesktopCall::Kind::Inform, owner, title, text, {}, {}, {}, false, {}, {}});
}

void FakeDesktop::Warn(QWidget* owner, const QString& title, const QString& text) {
  Record({DesktopCall::Kind::Warn, owner, title, text, {}, {}, {}, false, {}, {}});
}

bool FakeDesktop::Ask(QWidget* owner, const QString& title, const QString& text,
                      DefaultAnswer defaultAnswer, const QString& detail) {
  Record({DesktopCall::Kind::Ask,
          owner,
          title,
          text,
          {},
          {},
          detail,
          defaultAnswer == DefaultAnswer::No,
          {},
          {}});
  return Next(answers_, title, false);
}

std::optional<QString> FakeDesktop::AskText(QWidget* owner, const QString& title,
                                            const QString& label, const QString& text) {
  Record({DesktopCall::Kind::AskText, owner, title, label, {}, {}, {}, false, {}, text});
  return Next(texts_, title, std::optional<QString>());
}

Desktop::SaveChoice FakeDesktop::AskSaveChanges(QWidget* owner, const QString& title,
                                                const QString& text) {
  Record({DesktopCall::Kind::AskSaveChanges, owner, title, text, {}, {}, {}, false, {}, {}});
  return Next(saveChoices_, title, SaveChoice::Cancel);
}

std::optional<QString> FakeDesktop::ChooseSavePath(QWidget* owner, const QString& title,
                                                   const QString& folder,
                                                   const QString& proposedName,
                                                   const QString& defaultExtension) {
  // A save dialog has no message, so text stays empty; the proposed name and the extension have
  // fields of their own.
  Record({DesktopCall::Kind::ChooseSavePath,
          owner,
          title,
          {},
          proposedName,
          defaultExtension,
          {},
          false,
          folder,
          {}});
  return Next(savePaths_, title, std::optional<QString>());
}

std::optional<QString> FakeDesktop::ChooseOpenPath(QWidget* owner, const QString& title,
                                                   const QString& folder, const QString& filters) {
  Record({DesktopCall::Kind::ChooseOpenPath, owner, title, filters, {}, {}, {}, false, folder, {}});
  return Next(openPaths_, title, std::optional<QString>());
}

QStringList FakeDesktop::ChooseOpenPaths(QWidget* owner, const QString& title,
                                         const QString& folder, const QString& filters) {
  Record(
      {DesktopCall::Kind::ChooseOpenPaths, owner, title, filters, {}, {}, {}, false, folder, {}});
  return Next(openPathLists_, title, QStringList());
}

bool FakeDesktop::OpenDocument(const QString& path) {
  Record({DesktopCall::Kind::OpenDocument, nullptr, {}, path, {}, {}, {}, false, {}, {}});
  return openDocumentResult_;
}
