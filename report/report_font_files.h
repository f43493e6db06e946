#pragma once
// The report's font chosen among font files that the program was given rather than found
// installed: the browser page has no installed fonts, only those it ships or the user picks.
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "report/report_font.h"

// Of files (TrueType fonts, single or the first face of a collection), the one that shows
// every one of characters, else the one that shows the most; an earlier file wins a tie. Files
// that are not TrueType, or cannot be read, are passed over.
std::optional<ReportFont> FindReportFontIn(const std::vector<std::string>& files,
                                           const std::set<char32_t>& characters);
