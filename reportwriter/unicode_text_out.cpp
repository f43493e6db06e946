#include "reportwriter/unicode_text_out.h"

#include <hpdf_gstate.h>
#include <hpdf_pages.h>
#include <hpdf_streams.h>

#include <string>

#include "reportwriter/utf8_text.h"

namespace report_writer {

namespace {

// The start of the next line relative to the current line's, as HPDF_Page_TextOut finds it.
HPDF_Point RelativeToLine(const HPDF_TransMatrix& m, double x, double y) {
  if (m.a == 0) {
    return {static_cast<HPDF_REAL>((y - m.y - (x - m.x) * m.d / m.c) / m.b),
            static_cast<HPDF_REAL>((x - m.x) / m.c)};
  }
  const double relativeY = (y - m.y - (x - m.x) * m.b / m.a) / (m.d - m.c * m.b / m.a);
  return {static_cast<HPDF_REAL>((x - m.x - relativeY * m.c) / m.a),
          static_cast<HPDF_REAL>(relativeY)};
}

// "(...) Tj" with each character as the two bytes of its UTF-16 code unit, the character's
// identifier in libharu's UTF-8 fonts: half the bytes of libharu's four hex digits, which its
// streams copy byte by byte. The bytes that a literal string must escape are escaped (a raw
// carriage return would be read as a line feed); the width is in thousandths of the font size.
std::string ShowOperator(const UnicodeMeasure& measure, std::string_view text, double& width) {
  std::string shown;
  shown.reserve(text.size() * 2 + 8);
  shown += '(';
  width = 0;
  const auto put = [&shown](unsigned char byte) {
    switch (byte) {
      case '(':
      case ')':
      case '\\':
        shown += '\\';
        shown += static_cast<char>(byte);
        break;
      case '\r':
        shown += "\\r";
        break;
      default:
        shown += static_cast<char>(byte);
    }
  };
  for (std::size_t at = 0; at < text.size();) {
    const auto byte = static_cast<unsigned char>(text[at]);
    const Utf8Character c = byte < 0x80 ? Utf8Character{byte, 1} : Utf8CharacterAt(text, at);
    at += c.length;
    if (c.code < 0x20 || c.code == 0x7F) continue;  // a line feed is laid out, never drawn
    const char32_t code = c.code <= 0xFFFF ? c.code : kReplacementCharacter;
    width += measure.Advance(code);
    put(static_cast<unsigned char>(code >> 8));
    put(static_cast<unsigned char>(code & 0xFF));
  }
  shown += ") Tj\012";
  return shown;
}

}  // namespace

namespace {

HPDF_PageAttr TextObjectOf(HPDF_Page page) {
  auto* attr = page != nullptr ? static_cast<HPDF_PageAttr>(page->attr) : nullptr;
  if (attr == nullptr || attr->gmode != HPDF_GMODE_TEXT_OBJECT || attr->gstate == nullptr ||
      attr->gstate->font == nullptr || attr->stream == nullptr) {
    return nullptr;
  }
  return attr;
}

HPDF_STATUS Show(HPDF_PageAttr attr, const UnicodeMeasure& measure, std::string_view text) {
  double width = 0;
  const std::string shown = ShowOperator(measure, text, width);
  const HPDF_STATUS status =
      HPDF_Stream_Write(attr->stream, reinterpret_cast<const HPDF_BYTE*>(shown.data()),
                        static_cast<HPDF_UINT>(shown.size()));
  if (status != HPDF_OK) return status;
  // Where the text ends, as HPDF_Page_ShowText leaves it.
  const double advance = width * attr->gstate->font_size / 1000.0;
  attr->text_pos.x += static_cast<HPDF_REAL>(advance * attr->text_matrix.a);
  attr->text_pos.y += static_cast<HPDF_REAL>(advance * attr->text_matrix.b);
  return HPDF_OK;
}

}  // namespace

HPDF_STATUS UnicodeTextOut(HPDF_Page page, const UnicodeMeasure& measure, double x, double y,
                           std::string_view text) {
  const HPDF_PageAttr attr = TextObjectOf(page);
  if (attr == nullptr) {
    return HPDF_Page_TextOut(page, static_cast<HPDF_REAL>(x), static_cast<HPDF_REAL>(y),
                             std::string(text).c_str());
  }
  const HPDF_Point move = RelativeToLine(attr->text_matrix, x, y);
  const HPDF_STATUS status = HPDF_Page_MoveTextPos(page, move.x, move.y);
  if (status != HPDF_OK || text.empty()) return status;
  return Show(attr, measure, text);
}

HPDF_STATUS UnicodeTextShow(HPDF_Page page, const UnicodeMeasure& measure, std::string_view text) {
  const HPDF_PageAttr attr = TextObjectOf(page);
  if (attr == nullptr) return HPDF_Page_ShowText(page, std::string(text).c_str());
  return text.empty() ? HPDF_OK : Show(attr, measure, text);
}

}  // namespace report_writer
