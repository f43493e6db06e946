// The desktop finds the report's fonts among the installed fonts, through fontconfig.
#include <fontconfig/fontconfig.h>

#include <memory>
#include <string_view>

#include "report/report_font.h"

namespace {

// The destroy function is a template argument rather than a stored pointer, so the deleter has no
// state and each fontconfig type gets its own.
template <class T, void (*Destroy)(T*)>
struct Deleter {
  void operator()(T* object) const { Destroy(object); }
};
using Pattern = std::unique_ptr<FcPattern, Deleter<FcPattern, FcPatternDestroy>>;
using CharSet = std::unique_ptr<FcCharSet, Deleter<FcCharSet, FcCharSetDestroy>>;
using FontSet = std::unique_ptr<FcFontSet, Deleter<FcFontSet, FcFontSetDestroy>>;

// Looks at the property's first value only. The string still belongs to the pattern and is not
// freed here.
bool IsString(FcPattern* font, const char* object, std::string_view expected) {
  FcChar8* value = nullptr;
  return FcPatternGetString(font, object, 0, &value) == FcResultMatch &&
         expected == reinterpret_cast<const char*>(value);
}

}  // namespace

void OfferReportFonts(const std::set<char32_t>& characters, const ReportFontTaker& take) {
  if (FcInit() == FcFalse) return;
  CharSet needed(FcCharSetCreate());
  for (const char32_t c : characters) {
    // Characters beyond this range count as missing in each font below, so asking for them could
    // only distort the order.
    if (c <= 0xFFFF) FcCharSetAddChar(needed.get(), c);
  }
  Pattern pattern(FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif")));
  FcPatternAddCharSet(pattern.get(), FC_CHARSET, needed.get());
  FcPatternAddString(pattern.get(), FC_FONTFORMAT, reinterpret_cast<const FcChar8*>("TrueType"));
  // Both substitutions must come before the sort: the first applies the user's configuration, such
  // as what "sans-serif" stands for, and the second fills in properties still unset.
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  // Sorted by how many of the characters each font lacks, then by the family's preference.
  FontSet sorted(FcFontSort(nullptr, pattern.get(), FcFalse, nullptr, &result));
  // The sort was asked not to trim, so the list keeps fonts that add no character to those before
  // them but may still show one text whole.
  if (!sorted) return;

  for (int i = 0; i < sorted->nfont; ++i) {
    FcPattern* font = sorted->fonts[i];
    FcChar8* file = nullptr;
    FcCharSet* shown = nullptr;
    int index = 0;
    FcBool variable = FcFalse;
    FcPatternGetBool(font, FC_VARIABLE, 0, &variable);
    // The pattern only states preferences, so the list can hold other formats, which are dropped
    // here. The upper 16 bits of an index number the named instance: 0x10002 is instance 1 of face
    // 2.
    if (!IsString(font, FC_FONTFORMAT, "TrueType") || variable == FcTrue ||
        FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch ||
        FcPatternGetCharSet(font, FC_CHARSET, 0, &shown) != FcResultMatch ||
        FcPatternGetInteger(font, FC_INDEX, 0, &index) != FcResultMatch || index < 0 ||
        index > 0xFFFF) {  // a named instance of a variable font
      continue;
    }
    // Copies the path, since file, like shown, points into the sorted set, which is freed on
    // return.
    ReportFont candidate{reinterpret_cast<const char*>(file), index, {}};
    for (const char32_t c : characters) {
      // The report writer draws the Basic Multilingual Plane only.
      if (c > 0xFFFF || FcCharSetHasChar(shown, c) == FcFalse) candidate.missing.insert(c);
    }
    if (!take(candidate)) return;
  }
}
