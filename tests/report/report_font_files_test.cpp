// The fonts of a report in a program without installed fonts: of the given files, each one that
// shows a text whole that no file before it shows, those that show more of the report's
// characters first, the earlier one on a tie, and never a file libharu cannot draw.
#include "report/report_font_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The tests read these two installed fonts, so they need both at exactly these paths. Their
// coverage differs in the way the cases use: Arabic is found in the first, Chinese in the second
// and Greek in both.
const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::string kMicroHei = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

std::string NotAFont() {
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("report-font-not-a-font_" + std::to_string(getpid()) + ".ttf"))
                               .string();
  // The temporary stream closes at the end of this statement, so the file is complete before its
  // path is returned. Repeated calls write the same path again, and the process id keeps parallel
  // runs apart.
  std::ofstream(path) << "plain text, named like a font";
  return path;
}

std::vector<std::string> Files(const std::vector<ReportFont>& fonts) {
  std::vector<std::string> files;
  for (const ReportFont& font : fonts) files.push_back(font.file);
  return files;
}

TEST(ChooseReportFontsIn, EachTextFindsAGivenFileThatShowsIt) {
  // The texts are UTF-32, one element per character, so the car in the last one is a single
  // element although it lies above U+FFFF.
  const std::u32string greek = U"Είσοδος", chinese = U"停车场东门摄像机", arabic = U"بوابة",
                       emoji = U"Lobby \U0001F697";
  const struct {
    const char* name;
    std::vector<std::string> files;
    std::vector<std::u32string> texts;
    std::vector<std::string> chosen;
  } cases[] = {
      {"Greek in DejaVu", {kDejaVu, kMicroHei}, {greek}, {kDejaVu}},
      {"Chinese in the CJK font, though given later", {kDejaVu, kMicroHei}, {chinese}, {kMicroHei}},
      {"one file that shows every text is the only one", {kDejaVu, kMicroHei}, {greek, chinese},
       {kMicroHei}},
      {"Arabic beside Chinese: a file for each", {kDejaVu, kMicroHei}, {arabic, chinese, greek},
       {kMicroHei, kDejaVu}},
      {"Arabic and Chinese in one text: a file for each, in runs", {kDejaVu, kMicroHei},
       {arabic + U" " + chinese}, {kMicroHei, kDejaVu}},
      {"a tie keeps the earlier", {kDejaVu, kDejaVu + "-copy-missing", kDejaVu}, {chinese},
       {kDejaVu}},
      {"what no file shows whole takes the first", {kDejaVu, kMicroHei}, {emoji}, {kDejaVu}},
      {"a text file named like a font is passed over", {NotAFont(), kDejaVu}, {greek}, {kDejaVu}},
      {"nothing readable", {NotAFont(), "/nonexistent/font.ttf"}, {greek}, {}},
      {"none given", {}, {greek}, {}},
  };
  for (const auto& c : cases) {
    const std::vector<ReportFont> fonts = ChooseReportFonts(
        c.texts, [&c](const std::set<char32_t>& characters, const ReportFontTaker& take) {
          OfferReportFontsIn(c.files, characters, take);
        });
    EXPECT_EQ(Files(fonts), c.chosen) << c.name;
  }
}

// missing lists the characters asked for that the file cannot draw. The letter A is absent from
// it, so the file is still offered, with the gap stated.
TEST(OfferReportFontsIn, CharactersBeyondTheBasicMultilingualPlaneAreMissing) {
  std::vector<ReportFont> offered;
  OfferReportFontsIn({kDejaVu}, {U'A', U'\U0001F697'}, [&offered](const ReportFont& font) {
    offered.push_back(font);
    return true;
  });
  // Must stop the test when nothing was offered, since the next line reads the first element.
  ASSERT_EQ(offered.size(), 1U);
  EXPECT_EQ(offered[0].missing, (std::set<char32_t>{U'\U0001F697'}));
}

// Neither the ending of a name nor the mere existence of a path is enough: the text file ends in
// .ttf and the folder exists, yet both are refused.
TEST(IsReportFontFile, OnlyAFileTheReportWouldOfferCounts) {
  const struct {
    const char* name;
    std::string file;
    bool font;
  } cases[] = {
      {"TrueType", kDejaVu, true},
      {"a TrueType collection", kMicroHei, true},
      {"a text file named like a font", NotAFont(), false},
      {"a missing file", "/nonexistent/font.ttf", false},
      {"a folder", std::filesystem::temp_directory_path().string(), false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsReportFontFile(c.file), c.font) << c.name;
}

}  // namespace
