#pragma once
// The values of a plan that the window's inputs would not accept: a file can hold any number,
// and the calculation takes it as it is, so the user is told which ones lie outside the limits.
#include <cstddef>
#include <string>
#include <vector>

#include "calc/plan.h"

struct PlanValueProblem {
  std::string configuration;  // the configuration's name; empty for the plan's own inputs
  std::string field;          // as the input's tip names it: "Number of Cameras"
  std::string value;          // "4294967291"
  std::string allowed;        // "0 to 65000", "0.5 to 100 TB, one decimal"

  // "Lobby: Number of Cameras is 4294967291, allowed 0 to 65000"; without "Lobby: " for an
  // input of the plan.
  std::string Text() const;
  bool operator==(const PlanValueProblem&) const = default;
};

// The list in one message: a line that says what it is, then one line per value, at most
// kMostProblemsShown of them so that the message still fits a screen.
inline constexpr size_t kMostProblemsShown = 20;
std::string PlanValueProblemsText(const std::vector<PlanValueProblem>& problems);

// Every value outside its input's range, the configurations in list order first (each in the
// editor's order of inputs), then the planning inputs, then the disk inputs.
std::vector<PlanValueProblem> PlanValueProblems(const Plan& plan);
