#pragma once
// The paper of the printed report, remembered between runs.
#include <QComboBox>

#include "report/storage_report.h"

class PaperSizeList : public QComboBox {
  Q_OBJECT

 public:
  // Shows the paper chosen last time; the first time, US Letter where the locale measures in
  // US units and A4 elsewhere.
  explicit PaperSizeList(QWidget* parent = nullptr);

  PaperSize Chosen() const;
};
