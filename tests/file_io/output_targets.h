#pragma once
// Every kind of thing a writer may find at its target, made in a scratch folder beside a
// plan: for tables of the writers against the targets.
#include <functional>
#include <string>
#include <vector>

#include "tests/config_file/scratch_folder.h"

struct OutputTarget {
  const char* name;
  // Makes the target in the folder, which holds the plan kPlanName already, and returns its
  // path.
  std::function<std::string(const ScratchFolder&)> make;
  // The error expected of a writer that is given the plan as the file it is made from; 0 when
  // the target is written. A writer without such a file (Save) refuses only the non-regular.
  int refusedFrom;
  bool isPlan;  // the target is the plan, under some name
};

inline constexpr const char* kPlanName = "plan.xml";
// Another user than the one running the tests, for the links and files of someone else (the
// rows that need one are in the table only when the tests run as root, who can make them).
inline constexpr unsigned kOtherUser = 65534;  // nobody
inline constexpr unsigned kOtherGroup = 65534;  // nogroup
inline constexpr const char* kPlanBytes = "<plan/>";

const std::vector<OutputTarget>& OutputTargets();

// What is at the path now, to see that a refused target is left as it was: its kind, and
// the bytes of a regular file.
std::string Snapshot(const std::string& path);
