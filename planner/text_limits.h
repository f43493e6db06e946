#pragma once
// The longest texts a plan keeps. A plan file is untrusted and may hold a name of any length;
// a longer text is cut where the plan is read, and the Load message says which, so that
// neither the window nor the page ever has to hold or draw it.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "calc/plan.h"

namespace planner {

// In UTF-16 code units, as text fields count a length (the project's lines and notes keep
// calc/project_details.h's limits).
inline constexpr size_t kMaxConfigNameLength = 200;

// text cut to at most units UTF-16 code units, at a character's boundary.
std::string CutToLength(std::string_view text, size_t units);

// One text that was cut: what it is ("the name of configuration 3") and how long it was.
struct CutText {
  std::string what;
  size_t length = 0;  // UTF-16 code units
  size_t kept = 0;
  bool operator==(const CutText&) const = default;
};

// Cuts every text of the plan that is longer than its limit; the texts cut, in list order.
std::vector<CutText> CutOverlongTexts(Plan& plan);
// The Load message's paragraph naming them; "" for none.
std::string CutTextsText(const std::vector<CutText>& cut);

}  // namespace planner
