#pragma once
// The fonts of a report whose texts do not all fit Windows-1252: installed TrueType fonts (found
// through fontconfig, or given to the program), each text drawn in the first that shows it.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "report/storage_report.h"

struct ReportFont {
  std::string file;
  int faceIndex = 0;           // of a font collection
  std::set<char32_t> missing;  // of the characters asked for, those the font does not show
};

// Offers fonts that may show characters to take, in order of preference, until take returns
// false: TrueType fonts only (libharu reads no CFF outlines), those that lack fewer of the
// characters first. The program's own finder: the installed fonts, preferring the system's
// sans-serif, on the desktop; the files given to it in the browser page.
using ReportFontTaker = std::function<bool(const ReportFont&)>;
using ReportFontOffer = std::function<void(const std::set<char32_t>&, const ReportFontTaker&)>;
void OfferReportFonts(const std::set<char32_t>& characters, const ReportFontTaker& take);

// The fonts a report draws texts in (each text given by its characters), in the order in which
// a text looks for the first that shows all its characters: of the fonts offered, each one that
// shows some text whole that no font taken before it shows. So a report that one font shows
// whole keeps that one font. A text that no font offered shows whole (two scripts in one name)
// is drawn in runs, each in the first font that shows it: for its characters that the fonts
// taken do not show, each further font offered that shows some of them is taken too. The first
// font offered when none shows any text; none when none is offered.
std::vector<ReportFont> ChooseReportFonts(const std::vector<std::u32string>& texts,
                                          const ReportFontOffer& offer = OfferReportFonts);

// A text of the plan that the report shows, with the name the user knows it by: the
// configuration's name, or for a project detail its own text.
struct NamedText {
  std::string name;
  std::string text;
};
std::vector<NamedText> PlanTextsOf(const StorageReportContent& content);

// How a report draws its texts: the standard fonts while every text fits Windows-1252,
// otherwise the Unicode fonts, each text in the first that shows it whole, and a text that none
// shows whole in runs, each run in the first font that shows it.
struct ReportTextStyle {
  std::vector<ReportFont> unicodeFonts;  // none: Windows-1252 and the standard fonts
  // Names whose texts hold characters the report cannot show, in the report's order.
  std::vector<std::string> namesNotShown;
  // With the Unicode fonts: every character of the report's texts once (UTF-8), so that the
  // report reads only their glyphs from the fonts.
  std::string characters;
};
ReportTextStyle ReportTextStyleOf(const StorageReportContent& content,
                                  const ReportFontOffer& offer = OfferReportFonts);

// What the window, the page and the command line say before writing a report that cannot show
// every character of these names (one sentence, UTF-8): each name quoted on one line, a long one
// cut after 40 characters.
std::string NamesNotShownText(const std::vector<std::string>& names);
