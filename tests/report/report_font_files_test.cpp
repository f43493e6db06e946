// The font of a report in a program without installed fonts: the given file that shows the
// most of the report's characters, the earlier one on a tie, and never a file libharu cannot draw.
#include "report/report_font_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The cases need both of these fonts installed at these paths.
const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::string kMicroHei = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

std::string NotAFont() {
  const std::string path = (std::filesystem::temp_directory_path() / "report-font-not-a-font.ttf").string();
  // The stream is a temporary, so the file is written and closed before the path is returned.
  std::ofstream(path) << "plain text, named like a font";
  return path;
}

TEST(FindReportFontIn, TheGivenFileThatShowsMostWinsTheEarlierOnATie) {
  const std::set<char32_t> greek{U'Ε', U'ί', U'σ'};
  const std::set<char32_t> chinese{U'停', U'车', U'场'};
  // The second font shows all six characters, while the first lacks the three Chinese ones; the
  // mixed case therefore picks the second although it comes later.
  std::set<char32_t> both = greek;
  both.insert(chinese.begin(), chinese.end());
  const struct {
    const char* name;
    std::vector<std::string> files;
    std::set<char32_t> characters;
    std::string chosen;  // empty: none
    size_t missing;
  } cases[] = {
      {"Greek in DejaVu", {kDejaVu, kMicroHei}, greek, kDejaVu, 0},
      {"Chinese in the CJK font, though given later", {kDejaVu, kMicroHei}, chinese, kMicroHei, 0},
      {"both: the one that lacks fewer", {kDejaVu, kMicroHei}, both, kMicroHei, 0},
      {"a tie keeps the earlier", {kDejaVu, kDejaVu + "-copy-missing", kDejaVu}, chinese, kDejaVu, 3},
      {"a text file named like a font is passed over", {NotAFont(), kDejaVu}, greek, kDejaVu, 0},
      {"nothing readable", {NotAFont(), "/nonexistent/font.ttf"}, greek, "", 0},
      {"none given", {}, greek, "", 0},
  };
  for (const auto& c : cases) {
    const std::optional<ReportFont> font = FindReportFontIn(c.files, c.characters);
    // An empty chosen path stands for no font, which is expected when no file can be read or none
    // is given. The tie case shows the difference: a font that lacks all 3 characters is still
    // returned.
    ASSERT_EQ(font.has_value(), !c.chosen.empty()) << c.name;
    if (!font) continue;
    EXPECT_EQ(font->file, c.chosen) << c.name;
    EXPECT_EQ(font->missing.size(), c.missing) << c.name;
  }
}

TEST(FindReportFontIn, CharactersBeyondTheBasicMultilingualPlaneAreMissing) {
  // U+1F697 lies above U+FFFF. The font is still found, because it shows the A, and only the other
  // character is listed as missing.
  const std::optional<ReportFont> font = FindReportFontIn({kDejaVu}, {U'A', U'\U0001F697'});
  ASSERT_TRUE(font);
  EXPECT_EQ(font->missing, (std::set<char32_t>{U'\U0001F697'}));
}

}  // namespace
