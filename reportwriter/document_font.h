#ifndef REPORTWRITER_DOCUMENT_FONT_H
#define REPORTWRITER_DOCUMENT_FONT_H

#include <hpdf.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "reportwriter/page_layout.h"
#include "reportwriter/text_block.h"
#include "reportwriter/unicode_measure.h"

namespace report_writer {

// Readies a document for Unicode fonts, once, before the first is loaded; false when libharu
// cannot.
bool PrepareForUnicodeFonts(HPDF_Doc doc);

// The Unicode font of one document. Where the characters the document will draw are known, it
// starts with the font cut to them (and to the Latin ones the writer uses itself); a text with
// any other character moves the document on to the whole font, so that no character is lost
// to a cut that was too small. Both are the same typeface with the same widths, so the pages
// look alike whichever font a text ended up in.
class DocumentFont {
 public:
  // Null when libharu cannot read the font (also a font with CFF outlines).
  static std::unique_ptr<DocumentFont> Load(HPDF_Doc doc, const UnicodeFontFile& file);

  HPDF_Font Font() const { return font_; }
  TextFont Text() const { return {font_, measures_.back().get()}; }

  // Makes sure that the font drawn from now on holds the glyphs of text (valid UTF-8).
  void Cover(std::string_view text);
  // Whether the font drawn from now on has a glyph for c.
  bool Shows(char32_t c) const { return measures_.back()->Shows(c); }

  // Before the document is saved: every glyph a drawn glyph is made of is embedded too.
  void EmbedComponents() const;

 private:
  DocumentFont(HPDF_Doc doc, UnicodeFontFile file, HPDF_Font font, std::vector<std::uint8_t> cut,
               std::u32string cutCharacters);
  void MoveToWholeFont();

  HPDF_Doc doc_;
  UnicodeFontFile file_;
  HPDF_Font font_;
  HPDF_Font cutFont_ = nullptr;
  HPDF_Font wholeFont_ = nullptr;
  std::vector<std::uint8_t> cutBytes_;  // the cut font as loaded; empty without one
  std::vector<bool> inCut_;             // by character of the Basic Multilingual Plane
  bool triedWholeFont_ = false;
  // One per font used; a measure handed out stays valid until the document closes.
  std::vector<std::unique_ptr<UnicodeMeasure>> measures_;
};

}  // namespace report_writer

#endif
