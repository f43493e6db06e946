#pragma once
// The search of the installed fonts (fontconfig) is a library of its own, loaded by the first
// report that needs a Unicode font: other reports and the programs' start never load
// fontconfig. This is its table.
#include "report/report_font.h"

struct ReportFontFinder {
  void (*offerReportFonts)(const std::set<char32_t>& characters, const ReportFontTaker& take);
};

inline constexpr const char* kReportFontFinderLibrary = "libostrel_report_fonts.so";
inline constexpr const char* kReportFontFinderSymbol = "ostrel_report_font_finder";
