#ifndef REPORTWRITER_UNICODE_TEXT_OUT_H
#define REPORTWRITER_UNICODE_TEXT_OUT_H

#include <hpdf.h>

#include <string_view>

#include "reportwriter/unicode_measure.h"

namespace report_writer {

// HPDF_Page_TextOut for a line of valid UTF-8 text (Basic Multilingual Plane) in the Unicode
// font that measure measures, which is the page's current font, inside a text object.
//
// libharu's own call measures the text again, character by character through the font's
// character map, and converts it through its encoder before it writes each character as the
// four hex digits of its code unit; for a report of CJK names that is most of its time. Here the
// widths come from the measure's table and the codes go straight into the page's content
// stream as a literal string, through the structures of libharu's installed headers
// (hpdf_pages.h, hpdf_gstate.h), which match the library they come with. The text shown, its
// position and the glyphs embedded are the ones libharu's call gives.
HPDF_STATUS UnicodeTextOut(HPDF_Page page, const UnicodeMeasure& measure, double x, double y,
                           std::string_view text);

// The same without moving: text goes on from where the last text shown ended, in the page's
// current font, which measure measures.
HPDF_STATUS UnicodeTextShow(HPDF_Page page, const UnicodeMeasure& measure, std::string_view text);

}  // namespace report_writer

#endif
