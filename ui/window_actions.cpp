/*
 * Builds the window's commands as actions owned by the window, with their texts, keys and object
 * names, and lists them in its context menu. Callers reach them through the public pointers or
 * take the subset for a row from RowActions. What changes later comes in two ways: ShowSteps is
 * called with the new undo and redo state, while the recent files are asked for each time their
 * menu opens.
 */
#include "ui/window_actions.h"

#include <QAction>
#include <QDir>
#include <QKeySequence>
#include <QMenu>
#include <QWidget>

namespace {

QAction* MakeAction(QWidget* window, const QString& text, const char* objectName,
                    const QList<QKeySequence>& shortcuts = {}) {
  auto* action = new QAction(text, window);
  action->setObjectName(QString::fromLatin1(objectName));
  action->setShortcuts(shortcuts);
  return action;
}

// A new action for each call, because a widget holds an action just once in its list: a shared
// separator would appear in one place.
QAction* Separator(QWidget* window) {
  auto* line = new QAction(window);
  line->setSeparator(true);
  return line;
}

}  // namespace

// Enter and F2 on a list row are the list's own keys (Edit and Rename), since Enter elsewhere
// means Close.
WindowActions::WindowActions(QWidget* window) {
  undo = MakeAction(window, QStringLiteral("&Undo"), "undoAction",
                    {QKeySequence(Qt::CTRL | Qt::Key_Z)});
  redo = MakeAction(window, QStringLiteral("&Redo"), "redoAction",
                    {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                     QKeySequence(Qt::CTRL | Qt::Key_Y)});
  add = MakeAction(window, QStringLiteral("Add &Configuration"), "addAction",
                   {QKeySequence(Qt::Key_Insert)});
  edit = MakeAction(window, QStringLiteral("&Edit Configuration"), "editAction");
  rename = MakeAction(window, QStringLiteral("Rena&me Configuration"), "renameAction",
                      {QKeySequence(Qt::Key_F2)});
  // With this context F2 acts only while a widget that holds the action has the focus.
  rename->setShortcutContext(Qt::WidgetShortcut);  // the list's own key, shown in the menus
  duplicate = MakeAction(window, QStringLiteral("Dupl&icate Configuration"), "duplicateAction",
                         {QKeySequence(Qt::CTRL | Qt::Key_D)});
  remove = MakeAction(window, QStringLiteral("&Delete Configuration"), "deleteAction",
                      {QKeySequence::Delete});
  copy = MakeAction(window, QStringLiteral("&Copy"), "copyAction", {QKeySequence::Copy});
  copy->setShortcutContext(Qt::WidgetShortcut);  // shown in the row menu only
  newPlan = MakeAction(window, QStringLiteral("&New Plan"), "newPlanAction",
                       {QKeySequence(Qt::CTRL | Qt::Key_N)});
  save = MakeAction(window, QStringLiteral("&Save Configuration"), "saveAction",
                    {QKeySequence(Qt::CTRL | Qt::Key_S)});
  saveAs = MakeAction(window, QStringLiteral("Sa&ve As..."), "saveAsAction",
                      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)});
  load = MakeAction(window, QStringLiteral("&Load Configuration"), "loadAction",
                    {QKeySequence(Qt::CTRL | Qt::Key_O)});
  recentFiles = new QMenu(QStringLiteral("Recent &Files"), window);
  recentFiles->setObjectName(QStringLiteral("recentFilesMenu"));
  print = MakeAction(window, QStringLiteral("&Print Configuration"), "printAction",
                     {QKeySequence(Qt::CTRL | Qt::Key_P)});
  exportCsv = MakeAction(window, QStringLiteral("E&xport CSV..."), "exportCsvAction");
  projectDetails =
      MakeAction(window, QStringLiteral("Pro&ject Details..."), "projectDetailsAction");
  about = MakeAction(window, QStringLiteral("&About..."), "aboutAction",
                     {QKeySequence(QKeySequence::HelpContents)});
  close = MakeAction(window, QStringLiteral("Cl&ose"), "closeAction",
                     {QKeySequence(Qt::CTRL | Qt::Key_Q)});

  // An action answers to its keys only once a widget holds it. The order here is also the order of
  // the context menu, which Qt builds from this list. copy is left out and comes with RowActions.
  window->addActions({undo, redo, Separator(window), add, edit, duplicate, rename, remove,
                      Separator(window), newPlan, save, saveAs, load, recentFiles->menuAction(),
                      Separator(window), print, exportCsv, projectDetails, Separator(window),
                      about, close});
  window->setContextMenuPolicy(Qt::ActionsContextMenu);
}

// These are the same objects as in the window's menu, so a change of text or state shows in both.
QList<QAction*> WindowActions::RowActions() const {
  return {edit, duplicate, rename, remove, copy};
}

// The texts replace the whole label, mnemonic included; the keys are held apart from it and stay.
void WindowActions::ShowSteps(bool canUndo, const QString& undoText, bool canRedo,
                              const QString& redoText) {
  undo->setEnabled(canUndo);
  undo->setText(undoText);
  redo->setEnabled(canRedo);
  redo->setText(redoText);
}

void WindowActions::FillRecentFilesOnShow(std::function<QStringList()> files,
                                          std::function<void(const QString&)> open) const {
  QMenu* menu = recentFiles;
  // The callbacks are copied into the handler, so they outlive this call, and with menu as the
  // context the connection ends when the menu does.
  QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, files, open] {
    // Also deletes the entries of the last opening, and their connections with them.
    menu->clear();
    for (const QString& path : files()) {
      // Only the label gets native separators; open receives the path as files() gave it.
      QAction* entry = menu->addAction(QDir::toNativeSeparators(path));
      QObject::connect(entry, &QAction::triggered, menu, [open, path] { open(path); });
    }
    if (menu->isEmpty()) menu->addAction(QStringLiteral("(none)"))->setEnabled(false);
  });
}

QString WithKeys(const QString& text, const QList<QKeySequence>& keys) {
  QStringList names;
  for (const QKeySequence& key : keys) names << key.toString(QKeySequence::NativeText);
  // Redo with its two keys reads "Redo (Ctrl+Shift+Z, Ctrl+Y)" on Windows.
  return QStringLiteral("%1 (%2)").arg(text, names.join(QStringLiteral(", ")));
}
