/*
 * Gives the Desktop interface its form with real dialogs on the screen, so that code holding a
 * Desktop pointer can ask the user without naming a dialog class. The class has no fields of its
 * own: calls don't depend on one another and may come in any order.
 */
#pragma once
// The desktop services of the running program: Qt message boxes, file dialogs and the
// desktop's default applications (never a shell command line).
#include "ui/desktop.h"

class QtDesktop final : public Desktop {
 public:
  void Inform(QWidget* owner, const QString& title, const QString& text) override;
  void Warn(QWidget* owner, const QString& title, const QString& text) override;
  bool Ask(QWidget* owner, const QString& title, const QString& text, DefaultAnswer defaultAnswer,
           const QString& detail) override;
  std::optional<QString> AskText(QWidget* owner, const QString& title, const QString& label,
                                 const QString& text) override;
  // The caller does the saving or discarding; this only reports which was chosen.
  SaveChoice AskSaveChanges(QWidget* owner, const QString& title, const QString& text) override;
  std::optional<QString> ChooseSavePath(QWidget* owner, const QString& title, const QString& folder,
                                        const QString& proposedName,
                                        const QString& defaultExtension) override;
  std::optional<QString> ChooseOpenPath(QWidget* owner, const QString& title, const QString& folder,
                                        const QString& filters) override;
  // An empty list stands for a cancelled dialog, where the single-path choosers return nullopt.
  QStringList ChooseOpenPaths(QWidget* owner, const QString& title, const QString& folder,
                              const QString& filters) override;
  bool OpenDocument(const QString& path) override;
};
