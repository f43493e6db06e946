/*
 * Builds the sentences, questions, titles and undo step names that depend on a name, a count or a
 * state, by putting the caller's text between fixed words. The functions keep no state and return
 * new strings, so a result does not depend on the views passed in. Names go in as given:
 * shortening them is left to the caller. A Question is filled in order with caption, text, a flag
 * and, for a deletion, the names; the flag is true for the question about saving and false for
 * those where agreeing gives something up.
 */
#include "planner/texts.h"

namespace planner::texts {

namespace {

// Appends to a copy, because C++20 has no + between a std::string and a std::string_view.
std::string Joined(std::string_view a, std::string_view b) {
  std::string text(a);
  text += b;
  return text;
}

}  // namespace

std::string UnableToAdd(int where) {
  return "Unable to add config (" + std::to_string(where) + "). Please try again";
}

std::string RecentFileGone(std::string_view shownPath) {
  return "The file " + std::string(shownPath) + " no longer exists. It was removed from the recent files.";
}

std::string ReportNotOpened(std::string_view shownPath) {
  return "The report was saved to " + std::string(shownPath) +
         ", but no application to open it was found.";
}

std::string LoadingFile(std::string_view fileName) {
  return "Loading " + std::string(fileName.empty() ? std::string_view("the file") : fileName) +
         "\u2026";
}

std::string FontNotUsed(std::string_view fileName) {
  return std::string(fileName) + " is not a TrueType font that the report can draw with: it is not used.";
}

Question SaveChangesQuestion(std::string_view displayName, std::string_view beforeWhat) {
  return {std::string(kConfirmation),
          "Save changes to " + std::string(displayName) + " before " + std::string(beforeWhat) + "?",
          true};
}

// With "plan.xml" and "10:15" the first line ends in "plan.xml, 10:15."; without a time the comma
// goes too.
std::string RestoreOffer(std::string_view fileName, std::string_view keptAt) {
  std::string text = "This browser kept a copy of work that was not saved: ";
  text += fileName.empty() ? kUntitled : fileName;
  if (!keptAt.empty()) text += Joined(", ", keptAt);
  return text + ".\nRestore it?";
}

Question DeleteQuestion(const std::vector<std::string>& shownNames) {
  std::string detail;
  for (const std::string& name : shownNames) {
    // The line break goes in before a name once detail holds text, so the list does not end in
    // one.
    if (!detail.empty()) detail += '\n';
    detail += name;
  }
  const std::string text =
      shownNames.size() == 1
          ? std::string("Do you want to remove the selected configuration?")
          : "Do you want to remove the " + std::to_string(shownNames.size()) +
                " selected configurations?";
  return {std::string(kConfirmation), text, false, std::move(detail)};
}

Question CancelEditorQuestion(bool adding) {
  return {std::string(kConfirmation), std::string(adding ? kCancelAdd : kCancelEdit), false};
}

Question DiscardProjectDetailsQuestion() {
  return {std::string(kConfirmation), std::string(kDiscardProjectDetails), false};
}

Question DiscardMeasurementQuestion(std::string_view dialogCaption) {
  return {std::string(dialogCaption), std::string(kDiscardMeasurement), false};
}

Question CloseQuestion() {
  return {std::string(kConfirmation), std::string(kCloseApplication), false};
}

std::string WindowTitle(std::string_view displayName) {
  return std::string(displayName) + "[*] - " + std::string(kProductName);
}

// The star is part of the text here, so the title must be built again when modified changes;
// WindowTitle leaves a marker instead.
std::string PageTitle(std::string_view displayName, bool modified) {
  return std::string(displayName) + (modified ? "*" : "") + " - " + std::string(kProductName);
}

std::string AddStep(std::string_view name) { return Joined("Add ", name); }
std::string EditStep(std::string_view name) { return Joined("Edit ", name); }
std::string RenameStep(std::string_view before, std::string_view after) {
  return "Rename " + std::string(before) + " to " + std::string(after);
}

// One name gives "Delete Cam 1", three give "Delete 3 Configurations"; the size check also keeps
// front() off an empty list.
std::string DeleteStep(const std::vector<std::string>& shownNames) {
  if (shownNames.size() == 1) return Joined("Delete ", shownNames.front());
  return "Delete " + std::to_string(shownNames.size()) + " Configurations";
}

// The stem comes without its extension: "plan" and 2 give "plan (2).xml".
std::string OtherFileName(std::string_view stem, int copy) {
  return std::string(stem) + " (" + std::to_string(copy) + ").xml";
}

std::string LoadStep(std::string_view fileName) { return Joined("Load ", fileName); }
std::string ChangeStep(std::string_view inputName) { return Joined("Change ", inputName); }

std::string UndoTip(std::string_view step) {
  return step.empty() ? std::string("Undo") : Joined("Undo ", step);
}

std::string RedoTip(std::string_view step) {
  return step.empty() ? std::string("Redo") : Joined("Redo ", step);
}

// The & stands before the action's own word, so the mnemonic letter stays the same whatever the
// step is called.
std::string UndoActionText(std::string_view step) { return "&" + UndoTip(step); }
std::string RedoActionText(std::string_view step) { return "&" + RedoTip(step); }

}  // namespace planner::texts
