#pragma once
// Who a plan is for and by whom it was made, shown at the head of its report.
#include <cstddef>
#include <string>

struct ProjectDetails {
  std::string Name;  // project or site
  std::string Customer;
  std::string PreparedBy;
  std::string Notes;  // free text of several lines

  bool IsEmpty() const {
    return Name.empty() && Customer.empty() && PreparedBy.empty() && Notes.empty();
  }
  bool operator==(const ProjectDetails&) const = default;
};

// The longest texts the details take, in UTF-16 code units as text fields count a length.
inline constexpr size_t kMaxProjectLineLength = 200;
inline constexpr size_t kMaxProjectNotesLength = 4000;

// The details as typed, made what the plan keeps: the one-line fields cut to their length and
// without surrounding white space, the notes cut to theirs and without trailing line ends.
ProjectDetails EditedProjectDetails(const ProjectDetails& typed);
