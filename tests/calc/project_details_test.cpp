#include "calc/project_details.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// What the details dialog keeps of what was typed, for the desktop and the page alike.
TEST(EditedProjectDetails, TrimsTheLinesAndEndsTheNotesWithTheirLastLine) {
  const std::string ideographicSpace = "\xE3\x80\x80";
  const std::string noBreakSpace = "\xC2\xA0";
  const struct {
    const char* name;
    ProjectDetails typed;
    ProjectDetails kept;
  } cases[] = {
      {"as typed", {"  Harbour Depot  ", " Ostrel ", "\tJ. Lindqvist\r", "North gate\nSouth quay\n\n"},
       {"Harbour Depot", "Ostrel", "J. Lindqvist", "North gate\nSouth quay"}},
      {"Unicode spaces", {noBreakSpace + "Caf\xC3\xA9" + ideographicSpace, ideographicSpace, "", ""},
       {"Caf\xC3\xA9", "", "", ""}},
      {"spaces inside and before the notes' end stay", {"Dock  4", "", "", "  note  \n"},
       {"Dock  4", "", "", "  note  "}},
      {"only line ends", {"", "", "", "\n\n\n"}, {"", "", "", ""}},
      {"a line end that is not the last", {"", "", "", "one\r\n"}, {"", "", "", "one\r"}},
  };
  for (const auto& c : cases) EXPECT_EQ(EditedProjectDetails(c.typed), c.kept) << c.name;
}

// Lengths in UTF-16 units, as text fields count them: a character beyond the plane counts two,
// and one cut in half is written "?".
TEST(EditedProjectDetails, CutsTheTextsToTheirLengths) {
  const std::string clef = "\xF0\x9D\x84\x9E";  // U+1D11E
  ProjectDetails typed;
  typed.Name = std::string(kMaxProjectLineLength - 1, 'n') + clef;
  typed.Customer = std::string(kMaxProjectLineLength - 2, 'c') + clef + "tail";
  typed.Notes = std::string(kMaxProjectNotesLength - 1, 'x') + "\n\n" + "beyond";
  const ProjectDetails kept = EditedProjectDetails(typed);
  EXPECT_EQ(kept.Name, std::string(kMaxProjectLineLength - 1, 'n') + "?");
  EXPECT_EQ(kept.Customer, std::string(kMaxProjectLineLength - 2, 'c') + clef);
  EXPECT_EQ(kept.Notes, std::string(kMaxProjectNotesLength - 1, 'x'));
}

}  // namespace
