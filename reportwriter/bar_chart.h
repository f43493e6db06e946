#ifndef REPORTWRITER_BAR_CHART_H
#define REPORTWRITER_BAR_CHART_H

#include <hpdf.h>

#include <string>
#include <vector>

#include "reportwriter/page_layout.h"
#include "reportwriter/text_block.h"

namespace report_writer {

class PdfDocument;

struct ChartBar {
  std::string label;
  double value = 0;
  std::string valueText;
};

namespace chart {
inline constexpr double kLabelShare = 0.25;  // of the table width
inline constexpr double kValueShare = 0.20;  // room right of the longest bar
inline constexpr Points kScaleRowHeight = 24;
inline constexpr Points kBarRowHeight = 14;
inline constexpr Points kBarHeight = 10;
inline constexpr Points kBarTopInset = 2;  // from the row top
inline constexpr double kScaleFontSize = 7;
inline constexpr int kScaleSteps = 5;  // about this many steps of round numbers
}  // namespace chart

// A round scale for values up to largest: its end and its step, both multiples of 1, 2 or 5
// times a power of ten; the end is 1 when largest is not above zero.
struct ChartScale {
  double end = 1;
  double step = 0.2;

  int Steps() const;             // marks after the one at 0
  double Mark(int index) const;  // the value of a mark; the last is the end itself
};
ChartScale ScaleFor(double largest);

// The text of a scale mark: as many decimals as the step needs.
std::string ScaleMarkText(double value, double step);

// Draws the chart below the cursor and moves the cursor below it.
long DrawBarChart(PdfDocument& pdf, const std::string& scaleCaption,
                  const std::vector<ChartBar>& bars);

// The longest start of label that fits width at the font's size with an ellipsis added;
// label itself when it fits whole.
std::string FittedLabel(const TextFont& font, double size, double width, const std::string& label);

}  // namespace report_writer

#endif
