/*
 * Decides whether a report can be drawn in the standard Windows-1252 fonts or needs one Unicode
 * font, and which names belong to texts that cannot be shown in full. PlanTextsOf gathers the
 * plan's texts with their names, and ReportTextStyleOf makes two passes over them. The first
 * collects the characters and tests the fit; the second, run only when some text does not fit,
 * compares each text with what the font found by FindReportFont lacks.
 */
#include "report/report_font.h"

#include <memory>
#include <string_view>

#include "calc/bitrate_measurement.h"
#include "report/windows1252.h"

namespace {

// Characters every report draws besides the plan's texts: its labels and the chart's ellipsis.
void AddOwnCharacters(std::set<char32_t>& characters) {
  for (char32_t c = 0x20; c < 0x7F; ++c) characters.insert(c);
  characters.insert(0x2026);
}

}  // namespace

std::vector<NamedText> PlanTextsOf(const StorageReportContent& content) {
  std::vector<NamedText> texts;
  const ProjectDetails& project = content.Project;
  for (const auto& [name, text] :
       {std::pair{"Project", &project.Name}, std::pair{"Customer", &project.Customer},
        std::pair{"Prepared By", &project.PreparedBy}, std::pair{"Notes", &project.Notes}}) {
    if (!text->empty()) texts.push_back({name, *text});
  }
  for (const ConfigData* c : content.configs) {
    for (const std::string* text :
         {&c->ConfigName, &c->VidResolution, &c->VidEncoding, &c->RecordingMode,
          &c->SaveAlarmImageEnabled, &c->MetaDataRecordingEnabled, &c->MotionRecordEnabled,
          &c->MotionRecordGridSize}) {
      // Texts of one configuration are added one after another under the same name;
      // ReportTextStyleOf relies on this to list a name once.
      texts.push_back({c->ConfigName, *text});
    }
    // Its recordings' file names.
    if (!c->Measurement.IsEmpty())
      texts.push_back({c->ConfigName, MeasurementSummaryText(c->Measurement)});
  }
  texts.push_back({"Unit", content.UnitText});
  return texts;
}

ReportTextStyle ReportTextStyleOf(const StorageReportContent& content) {
  const std::vector<NamedText> texts = PlanTextsOf(content);
  std::set<char32_t> characters;
  bool fits = true;
  for (const NamedText& text : texts) {
    fits = fits && FitsWindows1252(text.text);
    // Characters are collected even after fits has turned false, because the one font has to cover
    // the texts that fit as well.
    const std::u32string codes = Utf8CodePoints(text.text);
    characters.insert(codes.begin(), codes.end());
  }
  if (fits) return {};
  AddOwnCharacters(characters);
  ReportTextStyle style;
  style.unicodeFont = FindReportFont(characters);
  if (style.unicodeFont) {
    style.characters = Utf8FromCodePoints(std::u32string(characters.begin(), characters.end()));
  }
  const std::set<char32_t> none;
  const std::set<char32_t>& missing = style.unicodeFont ? style.unicodeFont->missing : none;
  for (const NamedText& text : texts) {
    bool shown = true;
    if (style.unicodeFont) {
      for (const char32_t c : Utf8CodePoints(text.text)) shown = shown && missing.count(c) == 0;
    } else {
      shown = FitsWindows1252(text.text);  // what does not fit is converted to "?"
    }
    // Comparing with the last entry is enough, as texts of one name are adjacent. A configuration
    // "Łódź" with two texts that cannot be shown is listed once.
    const bool listed = !style.namesNotShown.empty() && style.namesNotShown.back() == text.name;
    if (!shown && !listed) style.namesNotShown.push_back(text.name);
  }
  return style;
}

std::string NamesNotShownText(const std::vector<std::string>& names) {
  std::string text = "No installed font shows every character of";
  // The separator is a space before the first name and a comma afterwards, so A and B give: of
  // "A", "B".
  const char* separator = " ";
  for (const std::string& name : names) {
    text += separator + ("\"" + name + "\"");
    separator = ", ";
  }
  return text + "; the report is written without those characters.";
}
