/*
 * Draws storage bars in rows under a legend line, with a label on the left and the total after the
 * bar's end. SetBars replaces the data, and painting, hit tests and tooltips then read it through
 * the same row geometry, so the row BarAt reports is the row that was painted. Heights and column
 * widths follow the widget's font and the bars held, so they are worked out at each call and not
 * stored. Lengths share one scale, taken from the largest single configuration. A longer bar gets
 * a scale of its own and a gap as a sign of it.
 */
#include "ui/storage_chart.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>
#include <array>

#include "calc/text_format.h"

namespace {

struct Part {
  const char* name;
  // A pointer to member, so that the legend, the bars and the tooltips run over one table and keep
  // the same order, names and colours.
  double StorageBreakdown::*gigabytes;
  QColor color;
};

// Colours that stay apart for the common kinds of colour blindness.
const std::array<Part, 4> kParts = {{
    {"Video", &StorageBreakdown::VideoGB, QColor(0x4e, 0x79, 0xa7)},
    {"Alarm images and events", &StorageBreakdown::AlarmGB, QColor(0xf2, 0x8e, 0x2b)},
    {"Metadata", &StorageBreakdown::MetaDataGB, QColor(0x59, 0xa1, 0x4f)},
    {"Motion history", &StorageBreakdown::MotionHistoryGB, QColor(0xb0, 0x7a, 0xa1)},
}};

constexpr int kMargin = 6;

QString FromUtf8(const std::string& text) { return QString::fromStdString(text); }

// The formatter takes terabytes of 1024 GB: 512 GB is passed on as 0.5.
QString GigabytesText(double gigabytes) { return FromUtf8(FormatStorageTB(gigabytes / 1024)); }

}  // namespace

StorageChart::StorageChart(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("storageChart"));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
  setToolTip(QStringLiteral("Storage per day by configuration (1 GB = 2^30 bytes)."));
}

// Both the number of rows and the widest total enter the size hints, so the layout has to be told
// as well as the painting.
void StorageChart::SetBars(std::vector<StorageChartBar> bars) {
  bars_ = std::move(bars);
  updateGeometry();
  update();
}

int StorageChart::RowHeight() const { return fontMetrics().height() + 8; }
int StorageChart::HeaderHeight() const { return fontMetrics().height() + 2 * kMargin; }
int StorageChart::LabelWidth() const { return fontMetrics().averageCharWidth() * 28; }
// The widest total drawn, so that none is cut ("24337.770 TB"), and room for a usual one so
// that the bars keep their length as totals change.
int StorageChart::ValueWidth() const {
  int widest = fontMetrics().horizontalAdvance(QStringLiteral("0000.000 GB"));
  for (const StorageChartBar& bar : bars_) {
    widest = std::max(widest, fontMetrics().horizontalAdvance(ValueText(bar)));
  }
  return widest;
}

QString StorageChart::ValueText(const StorageChartBar& bar) {
  return FromUtf8(FormatStorageTB(bar.StoragePerDayTB));
}

QSize StorageChart::sizeHint() const {
  // An empty chart keeps the height of one row.
  const int rows = std::max<int>(1, static_cast<int>(bars_.size()));
  // With a font 16 pixels high a row takes 24 and the header 28, so three bars need 28 + 72 + 6 =
  // 106 pixels.
  return {LabelWidth() + ValueWidth() + 300, HeaderHeight() + rows * RowHeight() + kMargin};
}

// As tall as the bars need: the scroll area scrolls rather than squeezing them.
QSize StorageChart::minimumSizeHint() const {
  return {LabelWidth() + ValueWidth() + 60, sizeHint().height()};
}

QRect StorageChart::RowRect(int bar) const {
  return {0, HeaderHeight() + bar * RowHeight(), width(), RowHeight()};
}

int StorageChart::BarAt(const QPoint& point) const {
  // Tested before the division, which rounds towards zero: with a header of 28 and rows of 24, y =
  // 20 would give -8 / 24 = 0 and pass for the first bar.
  if (point.y() < HeaderHeight()) return -1;
  const int bar = (point.y() - HeaderHeight()) / RowHeight();
  return bar < static_cast<int>(bars_.size()) ? bar : -1;
}

void StorageChart::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().base());
  PaintLegend(painter);
  const double largestGB = LargestGB();
  for (int bar = 0; bar < static_cast<int>(bars_.size()); ++bar) PaintBar(painter, bar, largestGB);
}

// The scale is the largest configuration's: the bar of all the others would dwarf them.
double StorageChart::LargestGB() const {
  // Stays 0 when no bar stands for a single configuration; PaintBar and ValueRect then scale a bar
  // by its own total.
  double largestGB = 0;
  for (const StorageChartBar& bar : bars_) {
    if (bar.Configurations == 1) largestGB = std::max(largestGB, bar.StoragePerDay.TotalGB());
  }
  return largestGB;
}

QRect StorageChart::BarRowRect(int bar) const {
  // The inset leaves 4 pixels between neighbouring bars, while BarAt works on the full rows and so
  // has no dead strip there.
  return RowRect(bar).adjusted(kMargin, 2, -kMargin, -2);
}

int StorageChart::BarSpace(const QRect& row) const {
  // Zero in a widget too narrow for label and total, so that no bar gets a negative length.
  return std::max(0, row.right() - (row.left() + LabelWidth()) - ValueWidth());
}

// Repeats PaintBar's scale, since the total has to start just after the painted bar. With 300 GB,
// a largest of 400 GB and 200 pixels of bar space, the share is 0.75 and the bar ends 150 pixels
// after the label column. An index out of range throws, by at().
QRect StorageChart::ValueRect(int index) const {
  const StorageChartBar& bar = bars_.at(static_cast<size_t>(index));
  const QRect row = BarRowRect(index);
  const double largestGB = LargestGB();
  const double scaleGB = std::max(largestGB, bar.StoragePerDay.TotalGB());
  // When the totals are all zero there is no scale to divide by, and the text goes to the start of
  // the bar.
  const double share = scaleGB > 0 ? bar.StoragePerDay.TotalGB() / scaleGB : 0;
  const int barEnd = row.left() + LabelWidth() + static_cast<int>(share * BarSpace(row));
  return {barEnd + kMargin, row.top(), ValueWidth(), row.height()};
}

void StorageChart::PaintLegend(QPainter& painter) const {
  const int box = fontMetrics().ascent();
  int x = kMargin;
  const int y = kMargin;
  painter.setPen(palette().text().color());
  double totalTB = 0;
  // Sums over the bars held, those that add up several configurations included.
  for (const StorageChartBar& bar : bars_) totalTB += bar.StoragePerDayTB;
  const QString title =
      QStringLiteral("Storage per day, %1 in all:").arg(FromUtf8(FormatStorageTB(totalTB)));
  painter.drawText(QRect(x, y, width(), fontMetrics().height()), Qt::AlignLeft | Qt::AlignVCenter,
                   title);
  x += fontMetrics().horizontalAdvance(title) + 2 * kMargin;
  for (const Part& part : kParts) {
    painter.fillRect(QRect(x, y + (fontMetrics().height() - box) / 2, box, box), part.color);
    x += box + kMargin / 2;
    const QString name = QString::fromLatin1(part.name);
    painter.drawText(QRect(x, y, width(), fontMetrics().height()), Qt::AlignLeft | Qt::AlignVCenter,
                     name);
    x += fontMetrics().horizontalAdvance(name) + 2 * kMargin;
  }
}

void StorageChart::PaintBar(QPainter& painter, int index, double largestGB) const {
  const StorageChartBar& bar = bars_[static_cast<size_t>(index)];
  const QRect row = BarRowRect(index);
  painter.setPen(palette().text().color());
  const QRect labelRect(row.left(), row.top(), LabelWidth() - kMargin, row.height());
  painter.drawText(
      labelRect, Qt::AlignLeft | Qt::AlignVCenter,
      fontMetrics().elidedText(FromUtf8(bar.Label), Qt::ElideRight, labelRect.width()));

  const int barLeft = row.left() + LabelWidth();
  const int barSpace = BarSpace(row);
  // A bar off the scale fills the width with its parts in proportion, and shows a break.
  const double scaleGB = std::max(largestGB, bar.StoragePerDay.TotalGB());
  // Kept as a double: rounding each part to whole pixels would let the errors add up along the
  // stack.
  double x = barLeft;
  for (const Part& part : kParts) {
    // For a bar of 400 GB where the largest single configuration has 100, the scale is 400, and
    // 300 GB of video take three quarters of the width.
    const double share = scaleGB > 0 ? bar.StoragePerDay.*part.gigabytes / scaleGB : 0;
    const double w = share * barSpace;
    painter.fillRect(QRectF(x, row.top(), w, row.height()), part.color);
    x += w;
  }
  if (scaleGB > largestGB) {
    // The break is a strip 3 pixels wide in the background colour, starting 18 pixels before the
    // end of the bar space. It is painted after the parts, which would otherwise cover it.
    painter.fillRect(QRectF(barLeft + barSpace - 3 * kMargin, row.top(), kMargin / 2, row.height()),
                     palette().base());
  }
  painter.setPen(palette().text().color());
  painter.drawText(ValueRect(index), Qt::AlignLeft | Qt::AlignVCenter, ValueText(bar));
}

QString StorageChart::ToolTipOf(int index) const {
  const StorageChartBar& bar = bars_[static_cast<size_t>(index)];
  // Both texts go into one arg() call, which fills the places in a single pass, so a "%2" inside a
  // label stays as it is.
  QString text = QStringLiteral("%1: %2 per day")
                     .arg(FromUtf8(bar.Label), FromUtf8(FormatStorageTB(bar.StoragePerDayTB)));
  for (const Part& part : kParts) {
    text +=
        QStringLiteral("\n%1: %2")
            .arg(QString::fromLatin1(part.name), GigabytesText(bar.StoragePerDay.*part.gigabytes));
  }
  return text;
}

bool StorageChart::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    const auto* help = static_cast<QHelpEvent*>(event);
    const int bar = BarAt(help->pos());
    if (bar >= 0) {
      // The row's rectangle makes Qt hide the tip once the mouse leaves the row, so another row
      // gets its own text.
      QToolTip::showText(help->globalPos(), ToolTipOf(bar), this, RowRect(bar));
      return true;
    }
  }
  // Away from the bars this shows the general tooltip set in the constructor.
  return QWidget::event(event);
}
