/*
 * Offers two papers for the report and writes each change of the choice to the settings file, from
 * which the constructor restores it.
 */
#include "ui/paper_size_list.h"

#include <QLocale>
#include <QSettings>

#include "ui/recent_files.h"

namespace {

const QString kSettingKey = QStringLiteral("report/paperSize");
const QString kA4 = QStringLiteral("A4");
const QString kLetter = QStringLiteral("US Letter");

// The settings file of the recent files.
QSettings Settings() {
  return QSettings(QSettings::IniFormat, QSettings::UserScope, RecentFiles::kOrganisation,
                   RecentFiles::kApplication);
}

}  // namespace

PaperSizeList::PaperSizeList(QWidget* parent) : QComboBox(parent) {
  setObjectName(QStringLiteral("paperSizeList"));
  setToolTip(QStringLiteral("Paper size of the printed report."));
  addItems({kA4, kLetter});
  const bool usUnits = QLocale::system().measurementSystem() == QLocale::ImperialUSSystem;
  const QString saved = Settings().value(kSettingKey, usUnits ? kLetter : kA4).toString();
  // Row 0 is A4 and row 1 US Letter, as Chosen expects; an unknown saved text gives A4. The signal
  // is connected only afterwards, so showing the default does not save it.
  setCurrentIndex(saved == kLetter ? 1 : 0);
  connect(this, &QComboBox::currentIndexChanged, this,
          [this] { Settings().setValue(kSettingKey, currentText()); });
}

PaperSize PaperSizeList::Chosen() const {
  return currentIndex() == 1 ? PaperSize::USLetter : PaperSize::A4;
}
