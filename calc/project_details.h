#pragma once
// Who a plan is for and by whom it was made, shown at the head of its report.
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
