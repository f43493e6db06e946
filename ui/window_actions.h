#pragma once
// The window's commands as actions, with the keys and mnemonics desktop conventions give them;
// all of them are in the window's context menu, those on rows also in a row's menu.
#include <QList>
#include <QObject>
#include <QStringList>
#include <functional>

class QAction;
class QKeySequence;
class QMenu;
class QWidget;

struct WindowActions {
  // Creates the actions as children of window and adds them to it, so that their keys work
  // anywhere in it.
  explicit WindowActions(QWidget* window);

  // The texts and states of Undo and Redo: the names of the steps they would take, "" for none.
  void ShowSteps(bool canUndo, const QString& undoText, bool canRedo, const QString& redoText);

  // For the menu of a row.
  QList<QAction*> RowActions() const;
  // Fills the recent files menu each time it opens; open is called with the chosen path.
  void FillRecentFilesOnShow(std::function<QStringList()> files,
                             std::function<void(const QString&)> open) const;

  QAction* undo = nullptr;
  QAction* redo = nullptr;
  QAction* add = nullptr;
  QAction* edit = nullptr;
  QAction* duplicate = nullptr;
  QAction* rename = nullptr;
  QAction* remove = nullptr;
  // Ctrl+C belongs to the focused widget; in the list it copies the selected rows.
  QAction* copy = nullptr;
  QAction* newPlan = nullptr;
  QAction* save = nullptr;
  QAction* saveAs = nullptr;
  QAction* load = nullptr;
  QMenu* recentFiles = nullptr;
  QAction* print = nullptr;
  QAction* exportCsv = nullptr;
  QAction* projectDetails = nullptr;
  QAction* about = nullptr;
  QAction* close = nullptr;
};

// "Save Configuration (Ctrl+S)": a tooltip that names the keys of a command.
QString WithKeys(const QString& text, const QList<QKeySequence>& keys);
