#pragma once
// The report's fonts chosen among font files that the program was given rather than found
// installed: the browser page has no installed fonts, only those it ships or the user picks.
#include <set>
#include <string>
#include <vector>

#include "report/report_font.h"

// Offers files (TrueType fonts, single or the first face of a collection) to take as
// OfferReportFonts does: those that lack fewer of characters first, an earlier file first on a
// tie. Files that are not TrueType, or cannot be read, are passed over.
void OfferReportFontsIn(const std::vector<std::string>& files, const std::set<char32_t>& characters,
                        const ReportFontTaker& take);

// Whether the file is a font that OfferReportFontsIn would offer: TrueType outlines that
// FreeType reads, with a Unicode character map.
bool IsReportFontFile(const std::string& path);
