// What the command-line program loads: FFmpeg's libraries only for a measurement, fontconfig,
// FreeType and HarfBuzz only for a report in a Unicode font; and what a measurement says
// where the media library is missing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <sstream>

#include "tests/cli/cli_fixture.h"
#include "tests/media/clips.h"

namespace {

namespace fs = std::filesystem;

// The file names of every object the dynamic loader loaded in a run, as LD_DEBUG=files lists
// them (needed by the program, by a library or dynamically loaded).
std::set<std::string> LoadedObjects(const std::string& loaderLog) {
  static const std::regex loaded(R"(file=(\S+) \[\d+\];\s+(needed|dynamically loaded) by)");
  std::set<std::string> names;
  for (std::sregex_iterator it(loaderLog.begin(), loaderLog.end(), loaded), end; it != end; ++it) {
    names.insert(fs::path((*it)[1].str()).filename().string());
  }
  return names;
}

bool HasObject(const std::set<std::string>& objects, const std::string& stem) {
  for (const std::string& name : objects) {
    if (name.rfind(stem, 0) == 0) return true;
  }
  return false;
}

ProgramResult RunWithLoaderLog(std::vector<std::string> arguments) {
  return RunProgram({kStorageProgram, std::move(arguments), {{"LD_DEBUG", "files"}}, {}, {}});
}

// The site plan with a configuration named in Chinese, which no standard font shows.
std::string ChinesePlan(const ScratchDirectory& folder) {
  std::ifstream in(SitePlan());
  std::stringstream text;
  text << in.rdbuf();
  const std::string plan = std::regex_replace(text.str(), std::regex("Car Park"), "停车场");
  const std::string path = folder.File("chinese.xml");
  std::ofstream(path) << plan;
  return path;
}

const std::vector<std::string> kMedia = {"libavformat", "libavcodec", "libostrel_media"};
const std::vector<std::string> kFonts = {"libfontconfig", "libfreetype", "libharfbuzz"};

TEST(LoadedLibraries, OnlyTheWorkThatNeedsThemLoadsFfmpegAndTheFontLibraries) {
  ScratchDirectory folder;
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    bool media;
    std::optional<bool> fonts;  // none: as FFmpeg's codec libraries bring them
  };
  std::vector<Case> cases = {
      {"summary", {"summary", SitePlan()}, false, false},
      {"summary as JSON", {"summary", SitePlan(), "--format", "json"}, false, false},
      {"check", {"check", SitePlan()}, false, false},
      {"estimate",
       {"estimate", "--resolution", "1920x1080", "--fps", "25", "--encoding", "H.264"},
       false,
       false},
      {"report in the standard fonts", {"report", SitePlan(), "-o", "-"}, false, false},
      {"report in a Unicode font", {"report", ChinesePlan(folder), "-o", "-"}, false, true},
  };
  if (media_test::HaveFfmpeg()) {
    cases.push_back({"measure", {"measure", media_test::H264Mp4()}, true, std::nullopt});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ProgramResult result = RunWithLoaderLog(c.arguments);
    ASSERT_EQ(result.status, 0) << result.err.substr(result.err.size() - 2000);
    const std::set<std::string> objects = LoadedObjects(result.err);
    ASSERT_TRUE(HasObject(objects, "libostrel_loader")) << "no loader log read";
    for (const std::string& stem : kMedia) EXPECT_EQ(HasObject(objects, stem), c.media) << stem;
    if (!c.fonts) continue;
    for (const std::string& stem : kFonts) EXPECT_EQ(HasObject(objects, stem), *c.fonts) << stem;
  }
}

// The program with its private folder copied into a folder of its own, as the package lays
// them out, with the media library missing or broken.
TEST(LoadedLibraries, AMeasurementWithoutAWorkingMediaLibrarySaysSoAndLosesNothingElse) {
  if (!media_test::HaveFfmpeg()) GTEST_SKIP() << "ffmpeg and ffprobe are not installed";
  const std::string clip = media_test::H264Mp4();
  struct Case {
    const char* name;
    const char* libraryContent;  // none: no file
    std::string reason;          // after the library's path
  };
  const Case cases[] = {
      {"missing", nullptr, " is missing (No such file or directory)"},
      {"not a library", "not a library", " cannot be loaded ("},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDirectory folder;
    const fs::path root = folder.File("usr");
    const fs::path program = root / "bin" / "ostrel-storage";
    const fs::path privateFolder = root / OSTREL_PRIVATE_LIBDIR;
    fs::create_directories(program.parent_path());
    fs::create_directories(privateFolder);
    fs::copy_file(kStorageProgram, program);
    for (const auto& entry : fs::directory_iterator(OSTREL_BUILT_PRIVATE_LIBDIR)) {
      if (entry.path().filename() != "libostrel_media.so") {
        fs::copy_file(entry.path(), privateFolder / entry.path().filename());
      }
    }
    const fs::path library = fs::weakly_canonical(privateFolder) / "libostrel_media.so";
    if (c.libraryContent != nullptr) std::ofstream(library) << c.libraryContent;

    const ProgramResult measured = RunProgram({program.string(), {"measure", clip}, {}, {}, {}});
    EXPECT_EQ(measured.status, 1);
    const std::string expected =
        clip + ": cannot measure: the media library " + library.string() + c.reason;
    EXPECT_EQ(measured.err.substr(0, expected.size()), expected) << measured.err;
    EXPECT_EQ(measured.out.find("Average bit-rate"), std::string::npos);
    const ProgramResult summary =
        RunProgram({program.string(), {"summary", SitePlan()}, {}, {}, {}});
    EXPECT_EQ(summary.status, 0) << summary.err;
  }
}

}  // namespace
