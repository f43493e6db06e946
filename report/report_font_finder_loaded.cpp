// The installed fonts searched through the font finder library, loaded on the first search.
// Without it no installed font is known, and the report names what it cannot show.
#include "loader/private_library.h"
#include "report/report_font_finder.h"

std::optional<ReportFont> FindReportFont(const std::set<char32_t>& characters) {
  static const loader::PrivateTable<ReportFontFinder> table(kReportFontFinderLibrary,
                                                            kReportFontFinderSymbol);
  auto finder = table.Get();
  auto* loaded = std::get_if<const ReportFontFinder*>(&finder);
  return loaded != nullptr ? (*loaded)->findReportFont(characters) : std::nullopt;
}
