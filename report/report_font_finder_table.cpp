// The font finder library's one exported symbol.
#include "loader/private_library.h"
#include "report/report_font_finder.h"

namespace {
constexpr ReportFontFinder kFinder{&OfferReportFonts};
}  // namespace

OSTREL_PRIVATE_LIBRARY_TABLE(ostrel_report_font_finder, kFinder)
