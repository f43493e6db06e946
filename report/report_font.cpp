#include "report/report_font.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "calc/bitrate_measurement.h"
#include "report/windows1252.h"

namespace {

// Line feeds and the other control characters are laid out, never drawn: no font needs them.
bool IsDrawn(char32_t c) { return c >= 0x20 && c != 0x7F; }

std::set<char32_t> DrawnCharacters(std::string_view text) {
  std::set<char32_t> drawn;
  for (const char32_t c : Utf8CodePoints(text)) {
    if (IsDrawn(c)) drawn.insert(c);
  }
  return drawn;
}

// The report's own labels are ASCII: every font the report draws in shows them too, so that a
// text holding a label and a plan's text finds the font that the plan's text finds.
std::set<char32_t> LabelCharacters() {
  std::set<char32_t> characters;
  for (char32_t c = 0x20; c < 0x7F; ++c) characters.insert(c);
  return characters;
}

bool ShowsAll(const ReportFont& font, const std::set<char32_t>& characters) {
  return std::none_of(characters.begin(), characters.end(),
                      [&font](char32_t c) { return font.missing.count(c) != 0; });
}

bool ShowsAll(const std::vector<ReportFont>& fonts, const std::set<char32_t>& characters) {
  return std::any_of(fonts.begin(), fonts.end(),
                     [&characters](const ReportFont& font) { return ShowsAll(font, characters); });
}

}  // namespace

std::vector<ReportFont> ChooseReportFonts(const std::vector<std::u32string>& texts,
                                          const ReportFontOffer& offer) {
  std::set<char32_t> characters;
  std::set<std::set<char32_t>> unshown;
  for (const std::u32string& text : texts) {
    std::set<char32_t> drawn;
    for (const char32_t c : text) {
      if (IsDrawn(c)) drawn.insert(c);
    }
    characters.insert(drawn.begin(), drawn.end());
    // No font of the report writer draws beyond the Basic Multilingual Plane.
    if (drawn.empty() || *drawn.rbegin() > 0xFFFF) continue;
    unshown.insert(std::move(drawn));
  }
  std::vector<ReportFont> chosen;
  std::optional<ReportFont> first;
  offer(characters, [&](const ReportFont& font) {
    if (!first) first = font;
    const std::size_t before = unshown.size();
    std::erase_if(unshown,
                  [&font](const std::set<char32_t>& text) { return ShowsAll(font, text); });
    if (unshown.size() < before) chosen.push_back(font);
    return !unshown.empty();
  });
  if (chosen.empty() && first) chosen.push_back(*first);
  return chosen;
}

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
      texts.push_back({c->ConfigName, *text});
    }
    // Its recordings' file names.
    if (!c->Measurement.IsEmpty())
      texts.push_back({c->ConfigName, MeasurementSummaryText(c->Measurement)});
  }
  texts.push_back({"Unit", content.UnitText});
  return texts;
}

ReportTextStyle ReportTextStyleOf(const StorageReportContent& content,
                                  const ReportFontOffer& offer) {
  const std::vector<NamedText> texts = PlanTextsOf(content);
  const bool fits = std::all_of(texts.begin(), texts.end(),
                                [](const NamedText& text) { return FitsWindows1252(text.text); });
  if (fits) return {};
  const std::set<char32_t> labels = LabelCharacters();
  std::vector<std::u32string> wanted{std::u32string(labels.begin(), labels.end())};
  std::set<char32_t> characters = labels;
  for (const NamedText& text : texts) {
    std::set<char32_t> drawn = DrawnCharacters(text.text);
    characters.insert(drawn.begin(), drawn.end());
    drawn.insert(labels.begin(), labels.end());
    wanted.emplace_back(drawn.begin(), drawn.end());
  }
  ReportTextStyle style;
  style.unicodeFonts = ChooseReportFonts(wanted, offer);
  if (!style.unicodeFonts.empty()) {
    characters.insert(0x2026);  // the ellipsis of a chart label cut short
    style.characters = Utf8FromCodePoints(std::u32string(characters.begin(), characters.end()));
  }
  for (const NamedText& text : texts) {
    // Without a Unicode font, what does not fit is converted to "?".
    const bool shown = style.unicodeFonts.empty()
                           ? FitsWindows1252(text.text)
                           : ShowsAll(style.unicodeFonts, DrawnCharacters(text.text));
    const bool listed = !style.namesNotShown.empty() && style.namesNotShown.back() == text.name;
    if (!shown && !listed) style.namesNotShown.push_back(text.name);
  }
  return style;
}

std::string NamesNotShownText(const std::vector<std::string>& names) {
  std::string text = "No installed font shows every character of";
  const char* separator = " ";
  for (const std::string& name : names) {
    text += separator + ("\"" + name + "\"");
    separator = ", ";
  }
  return text + "; the report is written without those characters.";
}
