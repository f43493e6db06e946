/*
 * Turns a finished PDF into plain structs that a test can compare. ReadPdf opens the file with
 * libqpdf and passes each page's content to a ContentReplay, which tracks the drawing state and
 * appends what is shown to that page's PageContent; a scan of the document's objects then gathers
 * images and fonts. ExtractText and ExtractWords take a separate route: they run the pdftotext
 * program, which must be installed, and use what it prints.
 */
#include "tests/reportwriter/pdf_inspector.h"

#include <array>
#include <cstdio>
#include <memory>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <stdexcept>

namespace report_writer_test {

namespace {

// Follows the few operators the report writer uses: text positioning (BT, Td, TL, T*, '),
// font size, fill colour, line width, rectangles with how they are painted (re, f, S) and
// image placement (q, cm, Do, Q).
class ContentReplay : public QPDFObjectHandle::ParserCallbacks {
 public:
  // fonts: the page's font resources by name, each with its BaseFont.
  ContentReplay(PageContent& page, std::map<std::string, std::string> fonts)
      : page_(page), fonts_(std::move(fonts)) {}

  // In a content stream the operands precede their operator, so they are collected until it
  // arrives. They are cleared after operators that Apply ignores too, or Number would index into
  // leftovers.
  void handleObject(QPDFObjectHandle object) override {
    if (!object.isOperator()) {
      operands_.push_back(object);
      return;
    }
    Apply(object.getOperatorValue());
    operands_.clear();
  }
  void handleEOF() override {}

 private:
  // The part of the state that q saves and Q brings back. The initial values are PDF's own
  // defaults: black fill, line width 1, identity matrix.
  struct GraphicsState {
    Colour fill;
    double lineWidth = 1;
    std::array<double, 6> matrix{1, 0, 0, 1, 0, 0};
  };

  // Throws std::out_of_range if the operator came with too few operands.
  double Number(std::size_t i) { return operands_.at(i).getNumericValue(); }

  void Show(const std::string& text) {
    page_.texts.push_back({text, lineX_, lineY_, fontSize_, state_.fill, font_});
  }

  void Apply(const std::string& op) {
    if (op == "q") {
      saved_.push_back(state_);
    } else if (op == "Q") {
      state_ = saved_.back();
      saved_.pop_back();
    } else if (op == "rg") {
      state_.fill = {Number(0), Number(1), Number(2)};
    } else if (op == "w") {
      state_.lineWidth = Number(0);
    } else if (op == "re") {
      page_.rectangles.push_back(
          {Number(0), Number(1), Number(2), Number(3), state_.lineWidth, false, {}});
    } else if (op == "f" || op == "S") {
      // A path may hold several rectangles before one operator paints them all. With three
      // recorded and the first already painted, unpainted_ is 1, so f marks indexes 1 and 2 and
      // moves unpainted_ to 3.
      for (std::size_t i = unpainted_; i < page_.rectangles.size(); ++i) {
        page_.rectangles[i].filled = op == "f";
        page_.rectangles[i].fill = state_.fill;
      }
      unpainted_ = page_.rectangles.size();
    } else if (op == "cm") {
      state_.matrix = {Number(0), Number(1), Number(2), Number(3), Number(4), Number(5)};
    } else if (op == "Do") {
      // An image fills the unit square, so for an unrotated matrix the scale is its size: "120 0 0
      // 80 40 600 cm" gives x 40, y 600, width 120, height 80.
      const auto& m = state_.matrix;
      page_.images.push_back({m[4], m[5], m[0], m[3]});
    } else if (op == "BT") {
      lineX_ = lineY_ = 0;
    } else if (op == "Tf") {
      // getName keeps the leading "/", as do the keys from FontResources. A name missing there
      // yields an empty font.
      font_ = fonts_[operands_.at(0).getName()];
      fontSize_ = Number(1);
    } else if (op == "TL") {
      leading_ = Number(0);
    } else if (op == "Td") {
      // Td is relative to the start of the current line, so moves add up: after BT, "40 700 Td"
      // and "0 -12 Td" lead to 40, 688.
      lineX_ += Number(0);
      lineY_ += Number(1);
    } else if (op == "T*") {
      lineY_ -= leading_;
    } else if (op == "'") {
      // The ' operator steps down before it shows: from y 700 with leading 12, the string lands at
      // 688.
      lineY_ -= leading_;
      Show(operands_.at(0).getStringValue());
    } else if (op == "Tj") {
      Show(operands_.at(0).getStringValue());
    }
  }

  PageContent& page_;
  std::map<std::string, std::string> fonts_;
  std::string font_;
  std::vector<QPDFObjectHandle> operands_;
  GraphicsState state_;
  std::vector<GraphicsState> saved_;
  double lineX_ = 0, lineY_ = 0, leading_ = 0, fontSize_ = 0;
  std::size_t unpainted_ = 0;  // the first rectangle not painted yet
};

// getAttribute also finds resources that the page inherits from its parents in the page tree.
std::map<std::string, std::string> FontResources(QPDFPageObjectHelper& page) {
  std::map<std::string, std::string> fonts;
  QPDFObjectHandle resources = page.getAttribute("/Resources", false);
  if (!resources.isDictionary() || !resources.getKey("/Font").isDictionary()) return fonts;
  QPDFObjectHandle dictionary = resources.getKey("/Font");
  for (const std::string& name : dictionary.getKeys()) {
    QPDFObjectHandle baseFont = dictionary.getKey(name).getKey("/BaseFont");
    if (baseFont.isName()) fonts[name] = baseFont.getName().substr(1);
  }
  return fonts;
}

}  // namespace

// Compares raw bytes and returns the first match. The pointer refers into texts, so it is valid
// only while that vector lives unchanged.
const TextRun* PageContent::FindText(const std::string& text) const {
  for (const TextRun& run : texts) {
    if (run.text == text) {
      return &run;
    }
  }
  return nullptr;
}

PdfContent ReadPdf(const std::filesystem::path& file) {
  QPDF pdf;
  pdf.processFile(file.c_str());
  PdfContent content;
  for (auto& page : QPDFPageDocumentHelper(pdf).getAllPages()) {
    PageContent pageContent;
    QPDFObjectHandle box = page.getMediaBox();
    // Items 2 and 3 are the upper right corner, which equals the size for a box starting at 0 0.
    pageContent.width = box.getArrayItem(2).getNumericValue();
    pageContent.height = box.getArrayItem(3).getNumericValue();
    for (QPDFObjectHandle& stream : page.getPageContents()) {
      pageContent.compressed |= stream.getDict().hasKey("/Filter");
    }
    // The replay writes into pageContent by reference, so parsing has to finish before the move
    // below.
    ContentReplay replay(pageContent, FontResources(page));
    page.parseContents(&replay);
    content.pages.push_back(std::move(pageContent));
  }
  QPDFObjectHandle info = pdf.getTrailer().getKey("/Info");
  if (info.isDictionary()) {
    for (const std::string& key : info.getKeys()) {
      content.info[key.substr(1)] = info.getKey(key).getStringValue();
    }
  }
  // These are the indirect objects, so an image drawn on several pages counts once.
  for (QPDFObjectHandle& object : pdf.getAllObjects()) {
    if (object.isStream() && object.getDict().getKey("/Subtype").isNameAndEquals("/Image")) {
      ++content.imageObjects;
    }
    // A composite font and its descendant are both font dictionaries, so one such font can add two
    // names.
    if (object.isDictionary() && object.getKey("/Type").isNameAndEquals("/Font") &&
        object.getKey("/BaseFont").isName()) {
      content.fontNames.push_back(object.getKey("/BaseFont").getName().substr(1));
    }
    if (object.isDictionary() && object.getKey("/Type").isNameAndEquals("/FontDescriptor")) {
      for (const char* key : {"/FontFile", "/FontFile2", "/FontFile3"}) {
        content.embeddedFontFiles += object.hasKey(key) ? 1 : 0;
      }
    }
  }
  return content;
}

int CountPages(const std::filesystem::path& file) {
  QPDF pdf;
  pdf.processFile(file.c_str());
  return static_cast<int>(QPDFPageDocumentHelper(pdf).getAllPages().size());
}

namespace {

std::string RunPdfToText(const std::string& options, const std::filesystem::path& file) {
  const std::string command = "pdftotext " + options + " -enc UTF-8 '" + file.string() + "' -";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) {
    throw std::runtime_error("cannot run pdftotext");
  }
  std::string text;
  std::array<char, 4096> chunk{};
  std::size_t read = 0;
  // Appends by the count read, since the chunk is not null-terminated.
  while ((read = std::fread(chunk.data(), 1, chunk.size(), pipe.get())) > 0) {
    text.append(chunk.data(), read);
  }
  return text;
}

// The leading space keeps the name from matching the end of a longer one. The 3 skips the space,
// "=" and opening quote; stod stops at the closing quote. A missing attribute gives 0.
double Attribute(const std::string& tag, const std::string& name) {
  const std::size_t at = tag.find(" " + name + "=\"");
  return at == std::string::npos ? 0 : std::stod(tag.substr(at + name.size() + 3));
}

}  // namespace

std::string ExtractText(const std::filesystem::path& file) { return RunPdfToText("", file); }

std::vector<Word> ExtractWords(const std::filesystem::path& file) {
  const std::string html = RunPdfToText("-bbox", file);
  std::vector<Word> words;
  for (std::size_t at = html.find("<word "); at != std::string::npos;
       at = html.find("<word ", at + 1)) {
    const std::size_t tagEnd = html.find('>', at);
    const std::size_t textEnd = html.find("</word>", tagEnd);
    const std::string tag = html.substr(at, tagEnd - at);
    // With ">" at 60 and "</word>" at 65, the text starts at 61 and is 65 - 60 - 1 = 4 characters
    // long.
    words.push_back({html.substr(tagEnd + 1, textEnd - tagEnd - 1), Attribute(tag, "xMin"),
                     Attribute(tag, "yMin"), Attribute(tag, "xMax"), Attribute(tag, "yMax")});
  }
  return words;
}

}  // namespace report_writer_test
