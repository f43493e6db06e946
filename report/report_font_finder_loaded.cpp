// The installed fonts searched through the font finder library, loaded on the first search.
// Without it no installed font is offered, and the report names what it cannot show.
#include "loader/private_library.h"
#include "report/report_font_finder.h"

void OfferReportFonts(const std::set<char32_t>& characters, const ReportFontTaker& take) {
  static const loader::PrivateTable<ReportFontFinder> table(kReportFontFinderLibrary,
                                                            kReportFontFinderSymbol);
  auto finder = table.Get();
  auto* loaded = std::get_if<const ReportFontFinder*>(&finder);
  if (loaded != nullptr) (*loaded)->offerReportFonts(characters, take);
}
