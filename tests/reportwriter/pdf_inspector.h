#ifndef TESTS_REPORTWRITER_PDF_INSPECTOR_H
#define TESTS_REPORTWRITER_PDF_INSPECTOR_H

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace report_writer_test {

struct Colour {
  double r = 0, g = 0, b = 0;
  // Spelled out: this header is also compiled as C++17 (see CMakeLists.txt).
  bool operator==(const Colour& other) const {
    return r == other.r && g == other.g && b == other.b;
  }
};

// One string shown on a page, at its baseline start in page coordinates.
struct TextRun {
  std::string text;  // raw bytes as written into the content stream
  double x = 0, y = 0;
  double fontSize = 0;
  Colour fill;
  std::string font;  // BaseFont of the font it is shown in, without "/"
};

struct Rectangle {
  double x = 0, y = 0, width = 0, height = 0;
  double lineWidth = 0;
  bool filled = false;  // painted with f rather than stroked
  Colour fill;          // the fill colour when it was painted
};

struct ImagePlacement {
  double x = 0, y = 0, width = 0, height = 0;
};

struct PageContent {
  double width = 0, height = 0;  // media box
  std::vector<TextRun> texts;
  std::vector<Rectangle> rectangles;
  std::vector<ImagePlacement> images;
  bool compressed = false;  // a content stream carries a filter

  const TextRun* FindText(const std::string& text) const;
};

struct PdfContent {
  std::vector<PageContent> pages;
  std::map<std::string, std::string> info;  // document information, keys without "/"
  int imageObjects = 0;
  std::vector<std::string> fontNames;  // BaseFont of every font dictionary, without "/"
  int embeddedFontFiles = 0;           // font programs (FontFile, FontFile2, FontFile3)
};

// Reads the page tree and replays every content stream through libqpdf.
PdfContent ReadPdf(const std::filesystem::path& file);

int CountPages(const std::filesystem::path& file);

// The text as poppler's pdftotext extracts it, in UTF-8.
std::string ExtractText(const std::filesystem::path& file);

// The words pdftotext finds, with their boxes (y grows downwards from the page top).
struct Word {
  std::string text;
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};
std::vector<Word> ExtractWords(const std::filesystem::path& file);

}  // namespace report_writer_test

#endif
