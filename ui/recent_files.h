#pragma once
// The recently used plan files, kept between runs in the user's settings.
#include <QString>
#include <QStringList>

class RecentFiles {
 public:
  // Where the list is kept: an INI file in the user's settings folder.
  static constexpr const char* kOrganisation = "Ostrel";
  static constexpr const char* kApplication = "OstrelStorageSpaceCalculator";

  QStringList Files() const;
  void Add(const QString& path);  // the absolute path goes first
  void Remove(const QString& path);
};
