// The browser's report finds its fonts among the files the page gave it.
#include "report/report_font_files.h"
#include "report/report_font_given.h"

namespace {

std::vector<std::string>& GivenFiles() {
  static std::vector<std::string> files;
  return files;
}

}  // namespace

void GiveReportFontFile(const std::string& path) {
  std::vector<std::string>& files = GivenFiles();
  // The font the user picks last is tried first: it is the one meant for the plan's names.
  std::erase(files, path);
  files.insert(files.begin(), path);
}

void OfferReportFonts(const std::set<char32_t>& characters, const ReportFontTaker& take) {
  OfferReportFontsIn(GivenFiles(), characters, take);
}
