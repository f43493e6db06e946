/*
 * Takes the title from the executable's path, the version from the build's constants and the icon
 * from a compiled-in resource.
 */
#include "ui/program_identity.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "ostrel_version.h"

QString ProgramTitle() {
  const QString name = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
  return name.isEmpty() ? QStringLiteral("OstrelStorageSpaceCalculator") : name;
}

QString ProgramVersionText() {
  return QStringLiteral("%1.%2.%3.%4")
      .arg(kOstrelVersionMajor)
      .arg(kOstrelVersionMinor)
      .arg(kOstrelVersionPatch)
      .arg(kOstrelVersionTweak);
}

QIcon ProgramIcon() {
  // Registers the resource explicitly, which is needed when it is linked from a static library.
  Q_INIT_RESOURCE(app_icon);
  return QIcon(QStringLiteral(":/app/icon.png"));
}
