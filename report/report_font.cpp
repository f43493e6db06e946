#include "report/report_font.h"

#include <fontconfig/fontconfig.h>

#include <memory>
#include <string_view>

#include "calc/bitrate_measurement.h"
#include "report/windows1252.h"

namespace {

template <class T, void (*Destroy)(T*)>
struct Deleter {
  void operator()(T* object) const { Destroy(object); }
};
using Pattern = std::unique_ptr<FcPattern, Deleter<FcPattern, FcPatternDestroy>>;
using CharSet = std::unique_ptr<FcCharSet, Deleter<FcCharSet, FcCharSetDestroy>>;
using FontSet = std::unique_ptr<FcFontSet, Deleter<FcFontSet, FcFontSetDestroy>>;

// Characters every report draws besides the plan's texts: its labels and the chart's ellipsis.
void AddOwnCharacters(std::set<char32_t>& characters) {
  for (char32_t c = 0x20; c < 0x7F; ++c) characters.insert(c);
  characters.insert(0x2026);
}

bool IsString(FcPattern* font, const char* object, std::string_view expected) {
  FcChar8* value = nullptr;
  return FcPatternGetString(font, object, 0, &value) == FcResultMatch &&
         expected == reinterpret_cast<const char*>(value);
}

}  // namespace

std::optional<ReportFont> FindReportFont(const std::set<char32_t>& characters) {
  if (FcInit() == FcFalse) return std::nullopt;
  CharSet needed(FcCharSetCreate());
  for (const char32_t c : characters) {
    if (c <= 0xFFFF) FcCharSetAddChar(needed.get(), c);
  }
  Pattern pattern(FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif")));
  FcPatternAddCharSet(pattern.get(), FC_CHARSET, needed.get());
  FcPatternAddString(pattern.get(), FC_FONTFORMAT, reinterpret_cast<const FcChar8*>("TrueType"));
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  // Sorted by how many of the characters each font lacks, then by the family's preference.
  FontSet sorted(FcFontSort(nullptr, pattern.get(), FcFalse, nullptr, &result));
  if (!sorted) return std::nullopt;

  std::optional<ReportFont> best;
  for (int i = 0; i < sorted->nfont; ++i) {
    FcPattern* font = sorted->fonts[i];
    FcChar8* file = nullptr;
    FcCharSet* shown = nullptr;
    int index = 0;
    FcBool variable = FcFalse;
    FcPatternGetBool(font, FC_VARIABLE, 0, &variable);
    if (!IsString(font, FC_FONTFORMAT, "TrueType") || variable == FcTrue ||
        FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch ||
        FcPatternGetCharSet(font, FC_CHARSET, 0, &shown) != FcResultMatch ||
        FcPatternGetInteger(font, FC_INDEX, 0, &index) != FcResultMatch || index < 0 ||
        index > 0xFFFF) {  // a named instance of a variable font
      continue;
    }
    ReportFont candidate{reinterpret_cast<const char*>(file), index, {}};
    for (const char32_t c : characters) {
      // The report writer draws the Basic Multilingual Plane only.
      if (c > 0xFFFF || FcCharSetHasChar(shown, c) == FcFalse) candidate.missing.insert(c);
    }
    if (!best || candidate.missing.size() < best->missing.size()) best = std::move(candidate);
    if (best->missing.empty()) break;
  }
  return best;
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

ReportTextStyle ReportTextStyleOf(const StorageReportContent& content) {
  const std::vector<NamedText> texts = PlanTextsOf(content);
  std::set<char32_t> characters;
  bool fits = true;
  for (const NamedText& text : texts) {
    fits = fits && FitsWindows1252(text.text);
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
