#include "ui/config_list_export_command.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSaveFile>
#include <string>

#include "calc/config_list_export.h"
#include "config_file/config_file_commands.h"
#include "ui/desktop.h"
#include "ui/program_identity.h"

namespace {

bool WriteWholeFile(const QString& path, const std::string& bytes) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  const auto size = static_cast<qint64>(bytes.size());
  return file.write(bytes.data(), size) == size && file.commit();
}

}  // namespace

void ExportConfigListCsv(QWidget* owner, Desktop& desktop, const CameraConfigs& configs) {
  if (configs.UsedCount() == 0) {
    desktop.Inform(
        owner, ProgramTitle(),
        QString::fromUtf8(kNoConfigurationsToSaveText.data(), kNoConfigurationsToSaveText.size()));
    return;
  }
  const auto chosen =
      desktop.ChooseSavePath(owner, QStringLiteral("Select path to export the configuration list"),
                             QStringLiteral("ConfigList.csv"), QStringLiteral("csv"));
  if (!chosen) return;
  if (!WriteWholeFile(*chosen, ComposeConfigListCsv(configs))) {
    desktop.Inform(owner, ProgramTitle(), QStringLiteral("Error in exporting configuration list."));
  }
}

void CopyConfigListRows(const CameraConfigs& configs, const std::vector<uint32_t>& rows) {
  const std::string text = ComposeConfigListRowsTsv(configs, rows);
  if (text.empty()) return;
  QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}
