/*
 * Draws a horizontal bar chart onto the pages of a PdfDocument, as rows that share one scale. The
 * drawer takes the largest bar value, has ScaleFor turn it into round steps, and then works down
 * the page: a row with the caption and scale marks, then one row per bar. The cursor of the
 * PdfDocument is the shared state: each row reads it as its top edge and moves it down when
 * finished, so rows must be drawn in order. A negative result from the document ends the drawing
 * and is returned to the caller.
 */
#include "reportwriter/bar_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "reportwriter/font_runs.h"
#include "reportwriter/pdf_document.h"
#include "reportwriter/result_code.h"
#include "reportwriter/utf8_text.h"

namespace report_writer {

namespace {

constexpr std::string_view kEllipsis = "\x85";  // Windows-1252, drawn through WinAnsiEncoding
constexpr std::string_view kUtf8Ellipsis = "\xE2\x80\xA6";  // U+2026 in a Unicode font
constexpr HPDF_REAL kBarRed = 0.22F, kBarGreen = 0.42F, kBarBlue = 0.69F;
constexpr HPDF_REAL kGridGrey = 0.82F;
constexpr double kGridLine = 0.5;
constexpr double kTickLength = 4;
constexpr double kValueGap = 4;

HPDF_REAL Real(double value) { return static_cast<HPDF_REAL>(value); }

// NaN, infinite and negative values count as 0, so one bad number neither spoils the scale nor
// gives a bar a negative length. The scale and the bar lengths must both go through this.
double Shown(double value) { return std::isfinite(value) && value > 0 ? value : 0; }

void FillRectangle(HPDF_Page page, double x, double y, double width, double height) {
  // The rectangle only opens a path; libharu accepts no text or colour change until the fill has
  // ended it.
  HPDF_Page_Rectangle(page, Real(x), Real(y), Real(width), Real(height));
  HPDF_Page_Fill(page);
}

// The page's font is font's; a text in runs takes its other fonts on the way.
void Text(HPDF_Page page, const TextFont& font, double x, double y, const std::string& text) {
  HPDF_Page_BeginText(page);
  if (font.runs != nullptr) {
    font.runs->Draw(page, x, y, text);
  } else {
    HPDF_Page_TextOut(page, Real(x), Real(y), text.c_str());
  }
  HPDF_Page_EndText(page);
}

double TextWidth(const TextFont& font, double size, const std::string& text) {
  if (font.runs != nullptr) return font.runs->Width(text, size);
  // libharu gives widths in thousandths of the font size: 2500 at size 7 is 17.5 points.
  const HPDF_TextWidth width =
      HPDF_Font_TextWidth(font.font, reinterpret_cast<const HPDF_BYTE*>(text.data()),
                          static_cast<HPDF_UINT>(text.size()));
  return static_cast<double>(width.width) * size / 1000.0;
}

// Where the parts of a chart row go across the table.
struct ChartColumns {
  double left = 0;
  double barLeft = 0;
  double barArea = 0;  // the length of a bar at the end of the scale
  double labelRoom = 0;

  explicit ChartColumns(double tableWidth) {
    left = static_cast<double>(layout::kTableLeft);
    const auto labelWidth = static_cast<Points>(tableWidth * chart::kLabelShare);
    const auto valueWidth = static_cast<Points>(tableWidth * chart::kValueShare);
    barLeft = left + static_cast<double>(labelWidth);
    // The bars get what the two converted widths leave, so the three columns add up to the table
    // width. A width of 500 gives 125 for labels, 100 for values and 275 for bars.
    barArea = tableWidth - static_cast<double>(labelWidth + valueWidth);
    labelRoom = static_cast<double>(labelWidth - 2 * layout::kTextInset);
  }
  // Divides by scaleEnd, which ScaleFor keeps above zero even for an empty chart.
  double At(double value, double scaleEnd) const { return barLeft + value / scaleEnd * barArea; }
};

class ChartDrawer {
 public:
  ChartDrawer(PdfDocument& pdf, const std::string& caption, const std::vector<ChartBar>& bars)
      : pdf_(pdf),
        caption_(caption),
        bars_(bars),
        columns_(static_cast<double>(static_cast<Points>(pdf.Width() - layout::kTableMargins))) {
    // One scale over all bars, fixed before drawing, keeps lengths comparable when the chart runs
    // over several pages.
    double largest = 0;
    for (const ChartBar& bar : bars) largest = std::max(largest, Shown(bar.value));
    scale_ = ScaleFor(largest);
  }

  long Draw() {
    pdf_.MoveDown(layout::kTableGap);
    const Points whole =
        chart::kScaleRowHeight + chart::kBarRowHeight * static_cast<Points>(bars_.size());
    // A chart that fits on a new page but not here moves there whole. One too tall for any page
    // starts here instead, provided the scale row and one bar (24 + 14 points) have room, and is
    // split between bars.
    const long room = pdf_.HasRoom(whole) || !pdf_.FitsOnNewPage(whole)
                          ? pdf_.EnsureRoom(chart::kScaleRowHeight + chart::kBarRowHeight)
                          : pdf_.NewPage();
    if (room < 0) return room;
    DrawScaleRow();
    for (const ChartBar& bar : bars_) {
      if (!pdf_.HasRoom(chart::kBarRowHeight)) {
        const long added = pdf_.NewPage();
        if (added < 0) return added;
        // The scale is repeated so that bars on the new page can be read without turning back.
        DrawScaleRow();
      }
      DrawBarRow(bar);
    }
    return kSuccess;
  }

 private:
  double Y() const { return static_cast<double>(pdf_.CursorY()); }

  // Vertical lines of the scale marks through a row, under its bar.
  void DrawGrid(HPDF_Page page, double top, double height) {
    HPDF_Page_SetRGBFill(page, kGridGrey, kGridGrey, kGridGrey);
    for (int i = 0; i <= scale_.Steps(); ++i) {
      FillRectangle(page, columns_.At(scale_.Mark(i), scale_.end) - kGridLine / 2, top - height,
                    kGridLine, height);
    }
    // The fill colour also paints text, so it goes back to black for the labels that follow.
    HPDF_Page_SetRGBFill(page, 0, 0, 0);
  }

  void DrawScaleRow() {
    HPDF_Page page = pdf_.CurrentPage();
    const double top = Y();
    const TextFont captionFont = pdf_.TextFor(caption_);
    HPDF_Page_SetFontAndSize(page, captionFont.font, Real(layout::kTextFontSize));
    Text(page, captionFont, columns_.left + static_cast<double>(layout::kTextInset),
         top - static_cast<double>(layout::kFirstBaseline),
         FittedLabel(captionFont, layout::kTextFontSize, columns_.labelRoom, caption_));
    const double axis = top - static_cast<double>(chart::kScaleRowHeight);
    // Null at first, so the first mark always sets the font: even when it shares the caption's
    // font, its size differs.
    HPDF_Font markFont = nullptr;
    for (int i = 0; i <= scale_.Steps(); ++i) {
      const double mark = scale_.Mark(i);
      const double x = columns_.At(mark, scale_.end);
      const std::string text = ScaleMarkText(mark, scale_.step);
      const TextFont font = pdf_.TextFor(text);
      if (font.font != markFont) {
        HPDF_Page_SetFontAndSize(page, font.font, Real(chart::kScaleFontSize));
      }
      markFont = font.font;
      Text(page, font, x - TextWidth(font, chart::kScaleFontSize, text) / 2, axis + 8, text);
    }
    // Ticks rise from the axis; the grid of the bar row below starts at the axis and continues
    // them.
    DrawGrid(page, axis + kTickLength, kTickLength);
    HPDF_Page_SetRGBFill(page, kGridGrey, kGridGrey, kGridGrey);
    FillRectangle(page, columns_.barLeft, axis - kGridLine / 2, columns_.barArea, kGridLine);
    HPDF_Page_SetRGBFill(page, 0, 0, 0);
    pdf_.MoveDown(chart::kScaleRowHeight);
  }

  void DrawBarRow(const ChartBar& bar) {
    HPDF_Page page = pdf_.CurrentPage();
    const double top = Y();
    const double baseline = top - static_cast<double>(layout::kFirstBaseline);
    // The grid comes first because later fills cover earlier ones; the bar must lie on top.
    DrawGrid(page, top, static_cast<double>(chart::kBarRowHeight));
    const double length = Shown(bar.value) / scale_.end * columns_.barArea;
    HPDF_Page_SetRGBFill(page, kBarRed, kBarGreen, kBarBlue);
    FillRectangle(page, columns_.barLeft,
                  top - static_cast<double>(chart::kBarTopInset + chart::kBarHeight), length,
                  static_cast<double>(chart::kBarHeight));
    HPDF_Page_SetRGBFill(page, 0, 0, 0);
    const TextFont labelFont = pdf_.TextFor(bar.label);
    HPDF_Page_SetFontAndSize(page, labelFont.font, Real(layout::kTextFontSize));
    Text(page, labelFont, columns_.left + static_cast<double>(layout::kTextInset), baseline,
         FittedLabel(labelFont, layout::kTextFontSize, columns_.labelRoom, bar.label));
    const TextFont valueFont = pdf_.TextFor(bar.valueText);
    // Label and value have the same size, so only a different font needs setting.
    if (valueFont.font != labelFont.font) {
      HPDF_Page_SetFontAndSize(page, valueFont.font, Real(layout::kTextFontSize));
    }
    Text(page, valueFont, columns_.barLeft + length + kValueGap, baseline, bar.valueText);
    pdf_.MoveDown(chart::kBarRowHeight);
  }

  PdfDocument& pdf_;
  const std::string& caption_;
  const std::vector<ChartBar>& bars_;
  ChartColumns columns_;
  ChartScale scale_;
};

}  // namespace

// Rounded, not truncated: 0.6 / 0.2 comes out just below 3 in floating point and would lose a
// mark.
int ChartScale::Steps() const { return static_cast<int>(std::lround(end / step)); }

double ChartScale::Mark(int index) const {
  return index == Steps() ? end : static_cast<double>(index) * step;
}

ChartScale ScaleFor(double largest) {
  // Written as a negation so that NaN is caught too; the default scale runs from 0 to 1 in steps
  // of 0.2.
  if (!(largest > 0) || !std::isfinite(largest)) return {};
  const double rough = largest / chart::kScaleSteps;
  const double magnitude = std::pow(10.0, std::floor(std::log10(rough)));
  // Used when rough is above 5 times the magnitude. For largest 37, rough is 7.4 and magnitude 1,
  // so the step is 10 and the end 40; for 12, rough is 2.4, giving step 5 and end 15.
  double step = 10 * magnitude;
  for (const double factor : {1.0, 2.0, 5.0}) {
    if (rough <= factor * magnitude) {
      step = factor * magnitude;
      break;
    }
  }
  const ChartScale round{std::ceil(largest / step) * step, step};
  // The step can underflow to 0 and the end can overflow; both are tested before Steps() divides
  // and rounds them.
  if (round.step > 0 && std::isfinite(round.end) && round.Steps() <= 2 * chart::kScaleSteps) {
    return round;
  }
  // At the ends of the number range no round scale exists: the largest value ends it.
  return {largest, largest};
}

std::string ScaleMarkText(double value, double step) {
  constexpr int kMostDecimals = 12;
  // Step 0.2 gives one decimal, 5 or 20 none. The small addition keeps a logarithm that lands just
  // under a whole number, as may happen for 0.001, from adding a decimal.
  const int decimals =
      std::clamp(-static_cast<int>(std::floor(std::log10(step) + 1e-9)), 0, kMostDecimals);
  // Fits the largest double, 309 digits before the point, with 12 decimals.
  char text[400];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string FittedLabel(const TextFont& face, double size, double width, const std::string& label) {
  const TextFont& font = face;
  const bool utf8 = face.unicode != nullptr;
  const std::string ellipsis(utf8 ? kUtf8Ellipsis : kEllipsis);
  if (TextWidth(font, size, label) <= width) return label;
  std::string cut = label;
  while (!cut.empty()) {
    // UTF-8 text is cut at a character boundary, since a character may take several bytes.
    cut.resize(utf8 ? Utf8Boundary(cut, cut.size() - 1) : cut.size() - 1);
    // Spaces before the cut are dropped, so "Main gate" cut after the space becomes "Main" and the
    // ellipsis.
    const std::size_t kept = cut.find_last_not_of(' ');
    const std::string candidate =
        (kept == std::string::npos ? std::string() : cut.substr(0, kept + 1)) + ellipsis;
    if (TextWidth(font, size, candidate) <= width) return candidate;
  }
  // Returned even when the ellipsis alone is wider than width, so a label that was cut never
  // vanishes entirely.
  return ellipsis;
}

long DrawBarChart(PdfDocument& pdf, const std::string& scaleCaption,
                  const std::vector<ChartBar>& bars) {
  // The drawer holds references to the caption and bars, so it must not outlive this call.
  return ChartDrawer(pdf, scaleCaption, bars).Draw();
}

}  // namespace report_writer
