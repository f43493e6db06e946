#include "report/report_font.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "calc/bitrate_measurement.h"
#include "report/windows1252.h"

namespace {

// Line feeds and the other control characters are laid out, never drawn: no font needs them.
bool IsDrawn(char32_t c) { return c >= 0x20 && c != 0x7F; }

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

template <class Items>
void SortUnique(Items& items) {
  std::sort(items.begin(), items.end());
  items.erase(std::unique(items.begin(), items.end()), items.end());
}

// The characters of a text that are drawn, sorted, each once. Most texts of a plan are ASCII and
// are taken byte by byte; sorted strings rather than sets, since a report has thousands of texts.
std::u32string DrawnCharacters(std::string_view text) {
  std::u32string drawn;
  if (IsAscii(text)) {
    for (const char c : text) {
      if (IsDrawn(static_cast<char32_t>(c))) drawn.push_back(static_cast<char32_t>(c));
    }
  } else {
    for (const char32_t c : Utf8CodePoints(text)) {
      if (IsDrawn(c)) drawn.push_back(c);
    }
  }
  SortUnique(drawn);
  return drawn;
}

// The report's own labels are ASCII: every font the report draws in shows them too, so that a
// text holding a label and a plan's text finds the font that the plan's text finds.
std::u32string LabelCharacters() {
  std::u32string characters;
  for (char32_t c = 0x20; c < 0x7F; ++c) characters.push_back(c);
  return characters;
}

bool ShowsAll(const ReportFont& font, std::u32string_view characters) {
  return std::none_of(characters.begin(), characters.end(),
                      [&font](char32_t c) { return font.missing.count(c) != 0; });
}

// The characters that none of fonts shows.
std::set<char32_t> ShownByNone(const std::vector<ReportFont>& fonts,
                               const std::set<char32_t>& characters) {
  std::set<char32_t> none;
  for (const char32_t c : characters) {
    if (std::all_of(fonts.begin(), fonts.end(),
                    [c](const ReportFont& font) { return font.missing.count(c) != 0; }))
      none.insert(c);
  }
  return none;
}

// For texts that no one font shows whole (two scripts in one name): of the fonts offered, in
// their order, each that shows a character of theirs that no font taken shows.
void TakeFontsForRuns(const std::vector<std::u32string>& texts, const std::vector<ReportFont>& offered,
                      std::vector<ReportFont>& chosen) {
  std::set<char32_t> needed;
  for (const std::u32string& text : texts) needed.insert(text.begin(), text.end());
  needed = ShownByNone(chosen, needed);
  for (const ReportFont& font : offered) {
    if (needed.empty()) return;
    const std::size_t before = needed.size();
    std::erase_if(needed, [&font](char32_t c) { return font.missing.count(c) == 0; });
    if (needed.size() < before) chosen.push_back(font);
  }
}

}  // namespace

std::vector<ReportFont> ChooseReportFonts(const std::vector<std::u32string>& texts,
                                          const ReportFontOffer& offer) {
  std::set<char32_t> characters;
  std::vector<std::u32string> unshown;  // each text's characters, sorted; each text once
  for (const std::u32string& text : texts) {
    std::u32string drawn;
    for (const char32_t c : text) {
      if (IsDrawn(c)) drawn.push_back(c);
    }
    SortUnique(drawn);
    characters.insert(drawn.begin(), drawn.end());
    // No font of the report writer draws beyond the Basic Multilingual Plane: the rest of the
    // text still needs its font.
    drawn.erase(std::lower_bound(drawn.begin(), drawn.end(), char32_t{0x10000}), drawn.end());
    if (!drawn.empty()) unshown.push_back(std::move(drawn));
  }
  SortUnique(unshown);
  std::vector<ReportFont> chosen;
  std::vector<ReportFont> offered;
  offer(characters, [&](const ReportFont& font) {
    offered.push_back(font);
    const std::size_t before = unshown.size();
    std::erase_if(unshown,
                  [&font](const std::u32string& text) { return ShowsAll(font, text); });
    if (unshown.size() < before) chosen.push_back(font);
    return !unshown.empty();
  });
  if (!unshown.empty()) {
    std::vector<ReportFont> others;
    for (const ReportFont& font : offered) {
      const auto same = [&font](const ReportFont& taken) {
        return taken.file == font.file && taken.faceIndex == font.faceIndex;
      };
      if (std::none_of(chosen.begin(), chosen.end(), same)) others.push_back(font);
    }
    TakeFontsForRuns(unshown, others, chosen);
  }
  if (chosen.empty() && !offered.empty()) chosen.push_back(offered.front());
  return chosen;
}

std::vector<NamedText> PlanTextsOf(const StorageReportContent& content) {
  std::vector<NamedText> texts;
  const ProjectDetails& project = content.Project;
  // A project detail is known by its text: the label would not tell which one of several.
  for (const std::string* text :
       {&project.Name, &project.Customer, &project.PreparedBy, &project.Notes}) {
    if (!text->empty()) texts.push_back({*text, *text});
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
  // The recorder model's name heads each recorder's table.
  if (content.RecorderInputs) texts.push_back({content.RecorderInputs->Name, content.RecorderInputs->Name});
  return texts;
}

ReportTextStyle ReportTextStyleOf(const StorageReportContent& content,
                                  const ReportFontOffer& offer) {
  const std::vector<NamedText> texts = PlanTextsOf(content);
  const bool fits = std::all_of(texts.begin(), texts.end(),
                                [](const NamedText& text) { return FitsWindows1252(text.text); });
  if (fits) return {};
  // A text's ASCII is among the labels: the fonts are chosen for the labels, and for the labels
  // with the other characters of each text.
  const std::u32string labels = LabelCharacters();
  std::vector<std::u32string> others;
  for (const NamedText& text : texts) {
    if (IsAscii(text.text)) continue;
    std::u32string drawn = DrawnCharacters(text.text);
    drawn.erase(drawn.begin(), std::lower_bound(drawn.begin(), drawn.end(), char32_t{0x80}));
    others.push_back(std::move(drawn));
  }
  SortUnique(others);
  std::vector<std::u32string> wanted{labels};
  std::u32string characters = labels;
  for (const std::u32string& other : others) {
    wanted.push_back(labels + other);
    characters += other;
  }
  SortUnique(characters);
  ReportTextStyle style;
  style.unicodeFonts = ChooseReportFonts(wanted, offer);
  if (!style.unicodeFonts.empty()) {
    characters.push_back(0x2026);  // the ellipsis of a chart label cut short
    SortUnique(characters);
    style.characters = Utf8FromCodePoints(characters);
  }
  // A text prints whole where each of its characters is in one of the fonts: a text that no one
  // font shows whole is drawn in runs, each in the first font that shows it.
  const std::set<char32_t> shownByNone =
      ShownByNone(style.unicodeFonts, std::set<char32_t>(characters.begin(), characters.end()));
  for (const NamedText& text : texts) {
    // Without a Unicode font, what does not fit is converted to "?".
    bool shown = true;
    if (style.unicodeFonts.empty()) {
      shown = FitsWindows1252(text.text);
    } else if (!IsAscii(text.text) || !shownByNone.empty()) {
      const std::u32string drawn = DrawnCharacters(text.text);
      shown = std::none_of(drawn.begin(), drawn.end(), [&shownByNone](char32_t c) {
        return c > 0xFFFF || shownByNone.count(c) != 0;
      });
    }
    const bool listed = !style.namesNotShown.empty() && style.namesNotShown.back() == text.name;
    if (!shown && !listed) style.namesNotShown.push_back(text.name);
  }
  return style;
}

namespace {

// A name as the message quotes it: on one line, and cut where it is long.
std::string Quoted(const std::string& name) {
  constexpr std::size_t kMostCharacters = 40;
  // Four bytes at most to a character: the rest of a long name is not read.
  std::u32string characters =
      Utf8CodePoints(std::string_view(name).substr(0, 4 * (kMostCharacters + 1)));
  std::replace_if(characters.begin(), characters.end(), [](char32_t c) { return !IsDrawn(c); },
                  U' ');
  const bool cut = characters.size() > kMostCharacters;
  if (cut) characters.resize(kMostCharacters);
  return "\"" + Utf8FromCodePoints(characters) + (cut ? "\u2026" : "") + "\"";
}

}  // namespace

std::string NamesNotShownText(const std::vector<std::string>& names) {
  std::string text = "No installed font shows every character of";
  const char* separator = " ";
  for (const std::string& name : names) {
    text += separator + Quoted(name);
    separator = ", ";
  }
  return text + "; the report is written without those characters.";
}
