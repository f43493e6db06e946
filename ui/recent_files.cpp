/*
 * Reads the stored list afresh at each call and keeps no copy in memory, so separate RecentFiles
 * objects work on the same list. Add and Remove read it, change it and write it back whole.
 */
#include "ui/recent_files.h"

#include <QFileInfo>
#include <QSettings>
#include <string>
#include <vector>

#include "calc/recent_file_list.h"

namespace {

const QString kKey = QStringLiteral("RecentFiles");

QSettings Settings() {
  // The object lives only for the calling expression; its destructor writes pending changes to the
  // file.
  return QSettings(QSettings::IniFormat, QSettings::UserScope,
                   QString::fromLatin1(RecentFiles::kOrganisation),
                   QString::fromLatin1(RecentFiles::kApplication));
}

std::vector<std::string> Stored() {
  std::vector<std::string> files;
  for (const QString& file : Settings().value(kKey).toStringList()) {
    files.push_back(file.toStdString());
  }
  return files;
}

void Store(const std::vector<std::string>& files) {
  QStringList list;
  for (const std::string& file : files) list << QString::fromStdString(file);
  Settings().setValue(kKey, list);
}

}  // namespace

QStringList RecentFiles::Files() const {
  QStringList list;
  for (const std::string& file : Stored()) list << QString::fromStdString(file);
  return list;
}

void RecentFiles::Add(const QString& path) {
  // Made absolute so that the entry still fits when the program starts in another folder.
  Store(WithRecentFile(Stored(), QFileInfo(path).absoluteFilePath().toStdString()));
}

// The path is passed on as given, so it should be an entry from Files().
void RecentFiles::Remove(const QString& path) { Store(WithoutFile(Stored(), path.toStdString())); }
