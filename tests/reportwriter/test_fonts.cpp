/*
 * Asks fontconfig for the best match to a family name and accepts it just when the names are
 * equal, because fontconfig falls back to another font instead of failing.
 */
#include "tests/reportwriter/test_fonts.h"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace report_writer_test {

std::string InstalledFontFile(const std::string& family) {
  std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(
      FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str())), FcPatternDestroy);
  // FcFontMatch expects a pattern that has been through both substitutions.
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> match(
      FcFontMatch(nullptr, pattern.get(), &result), FcPatternDestroy);
  FcChar8* matchedFamily = nullptr;
  FcChar8* file = nullptr;
  if (!match || FcPatternGetString(match.get(), FC_FAMILY, 0, &matchedFamily) != FcResultMatch ||
      family != reinterpret_cast<const char*>(matchedFamily) ||
      FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch) {
    return {};
  }
  // The string belongs to match, so it is copied before match is freed.
  return reinterpret_cast<const char*>(file);
}

}  // namespace report_writer_test
