#pragma once
// The font of a report whose texts do not all fit Windows-1252: one installed TrueType font for
// every text of the report, found through fontconfig, so that the pages look alike.
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "report/storage_report.h"

struct ReportFont {
  std::string file;
  int faceIndex = 0;           // of a font collection
  std::set<char32_t> missing;  // characters of the report the font does not show
};

// The installed TrueType font (libharu reads no CFF outlines) that shows every one of
// characters, preferring the system's sans-serif; where none shows all, the one that shows the
// most. None when no TrueType font is installed.
std::optional<ReportFont> FindReportFont(const std::set<char32_t>& characters);

// A text of the plan that the report shows, with the name the user knows it by: the
// configuration's name, or the label of the project detail.
struct NamedText {
  std::string name;
  std::string text;
};
std::vector<NamedText> PlanTextsOf(const StorageReportContent& content);

// How a report draws its texts: the standard fonts while every text fits Windows-1252,
// otherwise the Unicode font.
struct ReportTextStyle {
  std::optional<ReportFont> unicodeFont;  // none: Windows-1252 and the standard fonts
  // Names whose texts hold characters the report cannot show, in the report's order.
  std::vector<std::string> namesNotShown;
  // With the Unicode font: every character of the report's texts once (UTF-8), so that the
  // report reads only their glyphs from the font.
  std::string characters;
};
ReportTextStyle ReportTextStyleOf(const StorageReportContent& content);

// What the window and the command line say before writing a report that cannot show every
// character of these names (one sentence, UTF-8).
std::string NamesNotShownText(const std::vector<std::string>& names);
