#pragma once
// A change of the project details as one undoable step.
#include <QUndoCommand>

#include "calc/project_details.h"

class ProjectDetailsCommand final : public QUndoCommand {
 public:
  // details is the plan's, kept by the window that owns the undo stack.
  ProjectDetailsCommand(ProjectDetails& details, ProjectDetails after)
      : QUndoCommand(QStringLiteral("Project Details")),
        details_(details),
        other_(std::move(after)) {}

  void redo() override { std::swap(details_, other_); }
  void undo() override { std::swap(details_, other_); }

 private:
  ProjectDetails& details_;
  ProjectDetails other_;  // the details not shown: after before redo, before after it
};
