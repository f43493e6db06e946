#pragma once
// The storage per day of the configurations as horizontal bars, each stacked from the four
// parts of its storage, with its total at the end. Drawn with QPainter: only the bars the
// chart model keeps are laid out, so a refresh costs the same for 12 or 12,000 configurations.
#include <QWidget>
#include <vector>

#include "calc/storage_chart_bars.h"

class StorageChart : public QWidget {
  Q_OBJECT

 public:
  // Bars beyond this many are added up into one (see StorageChartBars).
  static constexpr size_t kMaxBars = 20;

  explicit StorageChart(QWidget* parent = nullptr);

  void SetBars(std::vector<StorageChartBar> bars);
  const std::vector<StorageChartBar>& Bars() const { return bars_; }
  // The bar drawn at a point of the widget, -1 for none.
  int BarAt(const QPoint& point) const;
  // The rectangle of the whole row of a bar.
  QRect RowRect(int bar) const;
  // Where a bar's total is drawn, in full.
  QRect ValueRect(int bar) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;

 private:
  int RowHeight() const;
  int HeaderHeight() const;
  int LabelWidth() const;
  int ValueWidth() const;
  double LargestGB() const;
  QRect BarRowRect(int bar) const;
  int BarSpace(const QRect& row) const;
  static QString ValueText(const StorageChartBar& bar);
  void PaintLegend(QPainter& painter) const;
  void PaintBar(QPainter& painter, int bar, double largestGB) const;
  QString ToolTipOf(int bar) const;

  std::vector<StorageChartBar> bars_;
};
