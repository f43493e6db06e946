#pragma once
// The summary of a plan in the three formats of the summary command.
#include <ostream>

#include "calc/plan.h"

// An aligned table of the configuration list with each network load, then the totals, the
// planning results and the disks.
void WriteSummaryText(const Plan& plan, std::ostream& out);

// The configuration list as the window exports it.
void WriteSummaryCsv(const Plan& plan, std::ostream& out);

// One JSON document; its keys stay stable from release to release.
void WriteSummaryJson(const Plan& plan, std::ostream& out);
